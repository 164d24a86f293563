// The hop tiles against one breadth-first search from each node: every
// count in its place, 0 past the last node and from a node to itself, and
// every node's weight the sum of d^-2 over its pairs, added nearest first
// as a search reaches them (the same bits).

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <utility>
#include <vector>

#include "layout/batch_hops.h"
#include "layout/hop_distances.h"
#include "layout/link_adjacency.h"
#include "layout/task_team.h"
#include "tests/layout/synthetic_network.h"

namespace {

// Takes the plain search from each node as the truth and reads BatchHops back against it, so the
// tile layout, the weights and the longest count are checked without relying on how the tiles were
// filled. The label names the network and the thread count in each message.
void expectTilesOfSearches(const LinkAdjacency& part, int threads, const std::string& what)
{
    TaskTeam team(threads);
    const BatchHops hops(part, team);
    const int n = part.nodeCount();
    constexpr int batch = BatchHops::batch;
    // Rounded up, so that a last batch that is only partly filled still counts as one.
    ASSERT_EQ(hops.batchCount(), (n + batch - 1) / batch) << what;
    std::vector<int> distances(n);
    std::vector<int> order;
    int longest = 0;
    int wrong = 0;
    for (int from = 0; from < n; ++from) {
        // The vector still holds the counts of the previous source, so it is reset before each
        // search.
        std::fill(distances.begin(), distances.end(), unreachable);
        breadthFirstSearch(part, from, distances, order);
        std::vector<int> sorted(distances);
        std::sort(sorted.begin(), sorted.end());
        double weight = 0.0;
        // Floating-point sums depend on their order, and the weights are compared exactly, so the
        // counts are added in ascending order. The node's own count of 0 is skipped, as it would
        // divide by zero. From the end of a path of three nodes the counts 0, 1, 2 give 1 + 0.25 =
        // 1.25.
        for (int d : sorted)
            if (d > 0)
                weight += 1.0 / (double(d) * double(d));
        EXPECT_EQ(hops.weightOf(from), weight) << what << ": weight of node " << from;
        longest = std::max(longest, sorted.back());
        const int a = from / batch;
        // Tiles are read with b not below a: a pair across two batches is compared from its node
        // in the lower batch, a pair within one batch from both ends.
        for (int b = a; b < hops.batchCount(); ++b)
            for (int j = 0; j < batch; ++j) {
                const int to = b * batch + j;
                const int expected = to < n && to != from ? distances[to] : 0;
                // The row is the place of the far node in batch b, the column the place of the
                // source in batch a. Were a batch 64 nodes, hops 70 - 130 would be in tile (1, 2)
                // at 2 * 64 + 6 = 134.
                const int got = hops.tile(a, b)[std::size_t(j) * batch + std::size_t(from - a * batch)];
                // The counter rises on each mismatch, but just the first five are printed.
                if (got != expected && wrong++ < 5)
                    ADD_FAILURE() << what << ": hops " << from << " - " << to << " are " << got << ", one search finds "
                                  << expected;
            }
    }
    EXPECT_EQ(wrong, 0) << what;
    EXPECT_EQ(hops.longest(), longest) << what;
}

// The shapes pull in different directions: the path has counts up to 149, the star has none above
// 2, and the pair of nodes leaves nearly a whole batch empty.
TEST(BatchHops, HoldTheCountsAndWeightsOfOneSearchFromEachNode)
{
    std::vector<std::pair<int, int>> path;
    for (int i = 1; i < 150; ++i)
        path.emplace_back(i, i + 1);
    std::vector<std::pair<int, int>> star;
    for (int i = 2; i <= 70; ++i)
        star.emplace_back(1, i);
    const std::vector<std::pair<std::string, LinkAdjacency>> parts = {
        {"a path of 150 nodes", layouttest::largestPartOf(layouttest::topologyOf(std::vector<TopologyNode>(150), path))},
        {"a star of 70 nodes", layouttest::largestPartOf(layouttest::topologyOf(std::vector<TopologyNode>(70), star))},
        {"a random geometric network", layouttest::largestPartOf(layouttest::randomGeometricNetwork(330, 6.0, 2))},
        {"two nodes", layouttest::largestPartOf(layouttest::topologyOf(std::vector<TopologyNode>(2), {{1, 2}}))},
    };
    for (const auto& [what, part] : parts)
        for (int threads : {1, 4})
            expectTilesOfSearches(part, threads, what + " on " + std::to_string(threads) + " threads");
}

}  // namespace
