#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <random>

#include "network/multicast_run.h"
#include "network/spanning_forest.h"
#include "network/tree_distances.h"
#include "network_test_support.h"
#include "tests/support/c_library_random.h"

// The engine's steps on small forests built by hand.

namespace {

SpanningForest forestOf(int nodeCount, std::vector<TopologyLink> links)
{
    return spanningForest(nodeCount, rankLinks(links));
}

TEST(EngineSpanningForest, RanksStablyAndNumbersItsTreesByTheirLowestNode)
{
    // Ties keep the given (row-major) order; 0 - 1 closes no cycle, 1 - 2 does not either; 0 - 2 would.
    const SpanningForest forest = forestOf(6, {{0, 1, 3}, {0, 2, 3}, {1, 2, 1}, {3, 5, 2.5}, {4, 5, 3}});
    ASSERT_EQ(forest.edges.size(), 4u);
    const std::pair<int, int> accepted[] = {{1, 2}, {3, 5}, {0, 1}, {4, 5}};
    for (std::size_t e = 0; e < 4; ++e) {
        EXPECT_EQ(forest.edges[e].from, accepted[e].first) << e;
        EXPECT_EQ(forest.edges[e].to, accepted[e].second) << e;
    }
    EXPECT_EQ(forest.totalCost, 9.5);
    EXPECT_EQ(forest.partCount, 2);
    EXPECT_EQ(forest.part, (std::vector<int>{0, 0, 0, 1, 1, 1}));
    // Node 5 holds edges 1 (3 - 5) and 3 (4 - 5).
    std::vector<int> atFive(forest.adjacentEdges.begin() + forest.adjacencyStart[5],
                            forest.adjacentEdges.begin() + forest.adjacencyStart[6]);
    std::sort(atFive.begin(), atFive.end());
    EXPECT_EQ(atFive, (std::vector<int>{1, 3}));
    EXPECT_EQ(forest.otherEnd(3, 5), 4);
}

// Large lists take another sort than small ones: both must be the stable sort by weight.
TEST(EngineLinkRanking, EveryListSizeGivesTheStableSortByWeight)
{
    for (const std::size_t size : {std::size_t(10), std::size_t(5000), std::size_t(70000)}) {
        for (const bool fractional : {false, true}) {
            SCOPED_TRACE(std::to_string(size) + (fractional ? " fractional" : " whole, many ties"));
            std::mt19937 random(static_cast<unsigned>(size));
            std::vector<TopologyLink> links;
            for (std::size_t i = 0; i < size; ++i) {
                const double weight = fractional ? 0.5 + (random() % 99999850) / 100.0 : 1.0 + random() % 40;
                links.push_back({static_cast<int>(i), static_cast<int>(i + 1), weight});
            }
            links.push_back({0, 2, 0.5});
            links.push_back({0, 3, 999998.99});
            std::vector<TopologyLink> expected = links;
            std::stable_sort(expected.begin(), expected.end(),
                             [](const TopologyLink& a, const TopologyLink& b) { return a.weight < b.weight; });
            const std::vector<TopologyLink> ranked = rankLinks(links);
            ASSERT_EQ(ranked.size(), expected.size());
            for (std::size_t i = 0; i < ranked.size(); ++i) {
                ASSERT_EQ(ranked[i].from, expected[i].from) << i;
                ASSERT_EQ(ranked[i].weight, expected[i].weight) << i;
            }
        }
    }
}

TEST(EngineSpanningForest, SingleNodeAndLinklessNetworks)
{
    const SpanningForest single = forestOf(1, {});
    EXPECT_TRUE(single.edges.empty());
    EXPECT_EQ(single.partCount, 1);
    const SpanningForest apart = forestOf(4, {});
    EXPECT_EQ(apart.partCount, 4);
    EXPECT_EQ(apart.adjacencyStart, (std::vector<int>(5, 0)));
}

TEST(EngineGroupTree, EachTreeKeepsWhatItsOwnMembersNeed)
{
    // Tree A: the path 0 - 1 - 2 - 3 - 4; tree B: the star 5 - 6, 5 - 7, 5 - 8; node 9 alone.
    const SpanningForest forest =
        forestOf(10, {{0, 1, 1}, {1, 2, 2}, {2, 3, 3}, {3, 4, 4}, {5, 6, 5}, {5, 7, 6}, {5, 8, 7}});
    struct Case {
        std::vector<int> group;
        std::vector<char> kept;  // per forest edge: 0-1, 1-2, 2-3, 3-4, 5-6, 5-7, 5-8
        int parts;
    };
    const Case cases[] = {
        {{1, 3, 6, 8}, {0, 1, 1, 0, 1, 0, 1}, 2},
        {{0, 4}, {1, 1, 1, 1, 0, 0, 0}, 1},
        {{2, 7, 9}, {0, 0, 0, 0, 0, 0, 0}, 3},  // one member per tree: nothing to join
        {{6, 7, 8}, {0, 0, 0, 0, 1, 1, 1}, 1},  // a non-member centre stays
        {{5, 9}, {0, 0, 0, 0, 0, 0, 0}, 2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::PrintToString(c.group));
        EXPECT_EQ(connectGroup(forest, c.group), c.kept);
        EXPECT_EQ(partsSpanned(forest, c.group), c.parts);
    }
}

TEST(EngineSourceChoice, MostMembersReachedThenLeastEccentricThenFirstDrawn)
{
    // Path 0 - 1 - 2 - 3 (weights 4, 4, 4) and the pair 4 - 5.
    const SpanningForest forest = forestOf(6, {{0, 1, 4}, {1, 2, 4}, {2, 3, 4}, {4, 5, 1}});
    struct Case {
        std::vector<int> group;
        int source;
    };
    const Case cases[] = {
        {{4, 5, 0, 3}, 4},        // each reaches one: 4 and 5 at 1, 0 and 3 at 12; 4 was drawn first
        {{4, 0, 1, 3}, 1},        // 4 reaches nobody (eccentricity 0); 1 reaches two at 8, 0 and 3 two at 12
        {{3, 0, 2, 1}, 2},        // 2 and 1 both at 8: 2 was drawn first
        {{5, 0}, 5},              // nobody reaches anybody: the first drawn
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::PrintToString(c.group));
        const std::vector<char> kept = connectGroup(forest, c.group);
        EXPECT_EQ(chooseSource(forest, kept, c.group), c.source);
    }
}

// Every distance counts, however long.
TEST(EngineSourceChoice, LongLinksCountInTheEccentricity)
{
    // Six members on a path with links of 60000 km: the middle two are 180000 from the far end.
    const SpanningForest forest =
        forestOf(6, {{0, 1, 60000}, {1, 2, 60000}, {2, 3, 60000}, {3, 4, 60000}, {4, 5, 60000.75}});
    const std::vector<int> group{0, 5, 3, 1, 2, 4};
    const std::vector<char> kept = connectGroup(forest, group);
    EXPECT_EQ(chooseSource(forest, kept, group), 3);
    // Distances beyond 32 bits: ten links of 900000 from end to end, the middle node wins.
    std::vector<TopologyLink> chain;
    for (int v = 0; v < 10; ++v)
        chain.push_back({v, v + 1, 900000.5});
    const SpanningForest longChain = forestOf(11, chain);
    const std::vector<int> ends{0, 10, 4, 5, 6, 1};
    EXPECT_EQ(chooseSource(longChain, connectGroup(longChain, ends), ends), 5);
}

// Exact sums of fractional links; summed in whole units after every step,
// the first drawn member won each of these.
TEST(EngineSourceChoice, FractionalLinksCountInFull)
{
    struct Case {
        const char* title;
        int nodeCount;
        std::vector<TopologyLink> links;
        std::vector<int> group;
        int source;
    };
    std::vector<TopologyLink> row;
    for (int v = 0; v < 6; ++v)
        row.push_back({v, v + 1, 0.9});
    const Case cases[] = {
        {"seven in a row, links of 0.9: the middle one", 7, row, {0, 6, 1, 5, 2, 4, 3}, 3},
        {"the middle one of five members", 7, row, {6, 0, 5, 1, 3}, 3},
        // 2 -1.9- 1 -1.9- 0 -1.1- 3: node 1 is 3 from node 3 and node 0 3.8
        // from node 2; in whole units each was 2 from its farthest.
        {"1.9 + 1.9 counts 3.8", 4, {{2, 1, 1.9}, {1, 0, 1.9}, {0, 3, 1.1}}, {0, 1, 2, 3}, 1},
        // 0 -(1 + d)- 1 -1- 2 -1- 3: nodes 1 (2) and 2 (2 + d) tie for small d.
        {"within a relative 1e-9: the first drawn", 4, {{0, 1, 1 + 1e-12}, {1, 2, 1}, {2, 3, 1}}, {2, 1, 0, 3}, 2},
        {"beyond it: the nearer", 4, {{0, 1, 1 + 1e-6}, {1, 2, 1}, {2, 3, 1}}, {2, 1, 0, 3}, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.title);
        const SpanningForest forest = forestOf(c.nodeCount, c.links);
        EXPECT_EQ(chooseSource(forest, connectGroup(forest, c.group), c.group), c.source);
    }
}

// Random trees with fractional weights against a brute force: exact
// distances between all nodes, then the rule itself.
TEST(EngineSourceChoice, AgreesWithABruteForceOnFractionalTrees)
{
    std::mt19937 random(17);
    for (int trial = 0; trial < 300; ++trial) {
        const int n = 2 + static_cast<int>(random() % 30);
        std::vector<TopologyLink> links;
        for (int v = 1; v < n; ++v)
            links.push_back({static_cast<int>(random() % v), v, 0.5 + static_cast<int>(random() % 300) / 100.0});
        std::vector<int> group;
        const int size = 1 + static_cast<int>(random() % std::min(n, 11));
        while (static_cast<int>(group.size()) < size) {
            const int node = static_cast<int>(random() % n);
            if (std::find(group.begin(), group.end(), node) == group.end())
                group.push_back(node);
        }
        // Distances over the tree from every node (Floyd-Warshall on n <= 31).
        std::vector<std::vector<double>> distance(n, std::vector<double>(n, 1e300));
        for (int v = 0; v < n; ++v)
            distance[v][v] = 0;
        for (const TopologyLink& link : links)
            distance[link.from][link.to] = distance[link.to][link.from] = link.weight;
        for (int via = 0; via < n; ++via)
            for (int a = 0; a < n; ++a)
                for (int b = 0; b < n; ++b)
                    distance[a][b] = std::min(distance[a][b], distance[a][via] + distance[via][b]);
        int expected = -1;
        double best = 0;
        for (int g : group) {
            double eccentricity = 0;
            for (int h : group)
                eccentricity = std::max(eccentricity, distance[g][h]);
            if (expected < 0 || best - eccentricity > 1e-9 * best) {
                expected = g;
                best = eccentricity;
            }
        }
        const SpanningForest forest = forestOf(n, links);
        ASSERT_EQ(chooseSource(forest, connectGroup(forest, group), group), expected)
            << "trial " << trial << ", " << n << " nodes, group " << testing::PrintToString(group);
    }
}

TEST(EngineTreeDistances, SumFromTheStartOutwardAndLeaveOtherTreesUnreached)
{
    // Path 0 - 1 - 2 - 3 of 0.1, 0.2, 0.3, and 4 - 5 apart; rows in link order.
    const std::vector<int> rowStart{0, 1, 3, 5, 6, 7, 8};
    const std::vector<TreeNeighbour> neighbours{{1, 0.1}, {0, 0.1}, {2, 0.2}, {1, 0.2},
                                                {3, 0.3}, {2, 0.3}, {5, 4.0}, {4, 4.0}};
    std::vector<double> distance;
    std::vector<int> pending;
    walkTreeDistances(rowStart, neighbours, 0, distance, pending);
    // (0.1 + 0.2) + 0.3 is 0.6000000000000001; summed from the far end it would be 0.6.
    EXPECT_EQ(distance, (std::vector<double>{0.0, 0.1, 0.1 + 0.2, (0.1 + 0.2) + 0.3, unreachedDistance,
                                             unreachedDistance}));
    walkTreeDistances(rowStart, neighbours, 3, distance, pending);
    EXPECT_EQ(distance, (std::vector<double>{(0.3 + 0.2) + 0.1, 0.3 + 0.2, 0.3, 0.0, unreachedDistance,
                                             unreachedDistance}));
    walkTreeDistances(rowStart, neighbours, 5, distance, pending);
    EXPECT_EQ(distance, (std::vector<double>{unreachedDistance, unreachedDistance, unreachedDistance,
                                             unreachedDistance, 4.0, 0.0}));
}

TEST(EngineMulticastRun, SlotsFollowTheWorkListAndTheReportItsOrder)
{
    // Path 0 - 1 - ... - 7 (weights 1 .. 7); a 7-node run in a 8-node network.
    std::vector<TopologyLink> links;
    for (int v = 0; v < 7; ++v)
        links.push_back({v, v + 1, static_cast<double>(v + 1)});
    const SpanningForest forest = forestOf(8, links);
    for (unsigned seed = 1; seed <= 30; ++seed) {
        std::srand(seed);
        const MulticastOutcome run = runMulticast(forest, cLibraryRandom());
        if (run.group.empty()) {
            EXPECT_GT(run.drawnSize, 8);
            EXPECT_EQ(run.failure, "a group of " + std::to_string(run.drawnSize) + " nodes cannot be drawn from 8");
            EXPECT_TRUE(run.slotFrom.empty());
            continue;
        }
        ASSERT_EQ(run.slotFrom.size(), 7u);
        const int low = *std::min_element(run.group.begin(), run.group.end());
        const int high = *std::max_element(run.group.begin(), run.group.end());
        for (int e = 0; e < 7; ++e) {
            const int slot = workListSlot(forest, e);
            EXPECT_EQ(slot, 6 - e);
            const bool kept = low <= e && e + 1 <= high;
            EXPECT_EQ(run.kept[e], kept) << e;
            EXPECT_EQ(run.slotFrom[slot], kept ? e : 0) << e;
            EXPECT_EQ(run.slotTo[slot], kept ? e + 1 : 0) << e;
        }
    }
}

// The spanning tree's report is a text made from the forest alone.
TEST(EngineReports, SpanningTreeReportListsTheEdgesInAcceptanceOrderAndTheirSum)
{
    EXPECT_EQ(spanningTreeReportText(forestOf(3, {{0, 1, 5}, {1, 2, 2}})), "2 - 3 : 2\n1 - 2 : 5\nTotal Cost : 7\n");
    EXPECT_EQ(spanningTreeReportText(forestOf(1, {})), "Total Cost : 0\n");
}

}  // namespace
