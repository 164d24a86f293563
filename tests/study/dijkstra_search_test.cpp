// DijkstraSearch::nearestTarget against distances from a Bellman-Ford pass:
// the target nearest to any source, the lowest node among equally near ones,
// and the path back to a source over viaArc at that distance.

#include <gtest/gtest.h>

#include <algorithm>
#include <limits>
#include <random>
#include <vector>

#include "study/dijkstra_search.h"
#include "study/link_graph.h"
#include "tests/study/study_test_support.h"

namespace {

TEST(DijkstraSearch, NearestTargetIsTheLowestOfTheNearestAndItsPathLeadsToASource)
{
    std::mt19937 random(5);
    for (int trial = 0; trial < 40; ++trial) {
        SCOPED_TRACE("trial " + std::to_string(trial));
        const int n = 12 + trial % 20;
        // Whole units from a small range: sums are exact and ties are common.
        const Topology topology = studytest::randomConnectedTopology(n, n, 100 + trial, 4);
        const LinkGraph graph = makeLinkGraph(topology);
        std::vector<int> nodes(n);
        for (int v = 0; v < n; ++v)
            nodes[v] = v;
        std::shuffle(nodes.begin(), nodes.end(), random);
        const std::vector<int> sources(nodes.begin(), nodes.begin() + 1 + trial % 3);
        const std::vector<int> targets(nodes.begin() + 4, nodes.begin() + 8);

        std::vector<double> nearest(n, std::numeric_limits<double>::infinity());
        for (int s : sources) {
            const std::vector<double> distance = studytest::referenceDistances(topology, s);
            for (int v = 0; v < n; ++v)
                nearest[v] = std::min(nearest[v], distance[v]);
        }
        int expected = targets[0];
        for (int t : targets) {
            if (nearest[t] < nearest[expected] || (nearest[t] == nearest[expected] && t < expected))
                expected = t;
        }

        DijkstraSearch search(graph);
        const int found = search.nearestTarget(sources, targets);
        ASSERT_EQ(found, expected);
        EXPECT_EQ(search.distance[found], nearest[found]);
        double cost = 0.0;
        int v = found;
        for (int steps = 0; search.viaArc[v] >= 0 && steps < n; ++steps) {
            cost += graph.arcs[search.viaArc[v]].weight;
            v = graph.arcs[search.viaArc[v]].from;
        }
        EXPECT_NE(std::find(sources.begin(), sources.end(), v), sources.end()) << "the path ends at node " << v;
        EXPECT_EQ(cost, nearest[found]);
    }
}

TEST(DijkstraSearch, NearestTargetIsNoneWhenTheSourcesReachNoTarget)
{
    // Two parts: 0 - 1 - 2 and 3 - 4.
    const Topology topology = studytest::topologyOf(5, {{0, 1, 1}, {1, 2, 1}, {3, 4, 1}});
    const LinkGraph graph = makeLinkGraph(topology);
    DijkstraSearch search(graph);
    EXPECT_EQ(search.nearestTarget(std::vector<int>{0}, std::vector<int>{3, 4}), -1);
    EXPECT_EQ(search.nearestTarget(std::vector<int>{0}, std::vector<int>{}), -1);
    EXPECT_EQ(search.nearestTarget(std::vector<int>{4}, std::vector<int>{2, 3}), 3);
    // The same search again: no target of the last call is left marked.
    EXPECT_EQ(search.nearestTarget(std::vector<int>{0}, std::vector<int>{2}), 2);
    EXPECT_EQ(search.distance[2], 2.0);
}

}  // namespace
