#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <set>
#include <utility>

#include "tests/reference/graph.h"
#include "study/shared_tree.h"
#include "study/tree_measure.h"
#include "tests/study/study_test_support.h"
#include "tests/support/test_files.h"

namespace {

using LinkEnds = std::set<std::pair<int, int>>;

// The window's multicast run on the same network: the reference model
// draws its group from std::rand, builds the tree and picks the source;
// the study's shared tree for that very group must be the same tree with
// the same source.
class SharedTreeAgainstTheWindows : public testing::Test {
protected:
    void load(const Topology& topology)
    {
        std::vector<testsupport::Link> links;
        for (const TopologyLink& link : topology.links)
            links.push_back({link.from, link.to, link.weight});
        const std::string file = scratch.file("network.txt");
        testsupport::writeTopology(file, topology.nodeCount, links);
        graph.emplace(file);
        std::vector<int> from(topology.nodeCount), to(topology.nodeCount);
        graph->spanningTree(from, to);
        forest = minimumSpanningForest(topology);
    }

    testsupport::ScratchDirectory scratch;
    std::optional<Graph> graph;
    SpanningForest forest;
};

TEST_F(SharedTreeAgainstTheWindows, SameSpanningTreeSameTreesSameSources)
{
    struct NetworkCase {
        int nodes;
        int extraLinks;
        int largestWeight;
        bool halfUnits;
    };
    for (const NetworkCase c : {NetworkCase{12, 6, 20, false}, NetworkCase{14, 10, 4, false},
                                NetworkCase{20, 15, 30, true}, NetworkCase{40, 30, 50, false}}) {
        for (std::uint64_t seed = 1; seed <= 5; ++seed) {
            const Topology topology =
                studytest::randomConnectedTopology(c.nodes, c.extraLinks, seed, c.largestWeight, c.halfUnits);
            load(topology);
            ASSERT_EQ(forest.edges.size(), static_cast<std::size_t>(c.nodes - 1));
            for (int e = 0; e < c.nodes - 1; ++e) {
                EXPECT_EQ(forest.edges[e].from, graph->treeEdges[e].getFrom());
                EXPECT_EQ(forest.edges[e].to, graph->treeEdges[e].getTo());
            }
            for (unsigned draws = 1; draws <= 20; ++draws) {
                std::srand(draws);
                GroupResult result{};
                std::vector<int> slotFrom(c.nodes - 1, -1), slotTo(c.nodes - 1, -1);
                graph->buildMulticastTree(result, slotFrom, slotTo);
                const std::vector<int> group(result.members, result.members + result.memberCount);
                LinkEnds windows;
                for (int r = 0; r < c.nodes - 1; ++r)
                    if (slotFrom[r] >= 0)
                        windows.insert({slotFrom[r], slotTo[r]});

                const SharedTree shared = sharedTree(forest, group);
                LinkEnds study;
                for (const TopologyLink& link : shared.links)
                    study.insert({link.from, link.to});
                SCOPED_TRACE(std::to_string(c.nodes) + " nodes, network " + std::to_string(seed) + ", draws " +
                             std::to_string(draws));
                EXPECT_EQ(study, windows);
                EXPECT_EQ(shared.links.size(), windows.size());
                EXPECT_EQ(shared.source, result.source);
            }
        }
    }
}

// A path of six members with links of 4: the two middle members are equally
// central, and the one drawn first is the source, as in the window.
TEST(SharedTree, TiesGoToTheMemberDrawnFirst)
{
    std::vector<TopologyLink> path;
    for (int i = 0; i + 1 < 6; ++i)
        path.push_back({i, i + 1, 4.0});
    const SpanningForest forest = minimumSpanningForest(studytest::topologyOf(6, path));
    EXPECT_EQ(sharedTree(forest, std::vector<int>{0, 5, 3, 1, 2, 4}).source, 3);
    EXPECT_EQ(sharedTree(forest, std::vector<int>{0, 5, 2, 1, 3, 4}).source, 2);
    EXPECT_EQ(sharedTree(forest, std::vector<int>{1, 4}).links.size(), 3u);
}

// Fractional links count in full: in a row of seven nodes with links of
// 0.9 the middle one is the source, 2.7 from both ends, whichever member
// was drawn first (summed in whole units after every step, every distance
// was 0 and the first drawn won, 4.5 or 5.4 from the farthest).
TEST(SharedTree, FractionalLinksCountInFull)
{
    std::vector<TopologyLink> row;
    for (int i = 0; i + 1 < 7; ++i)
        row.push_back({i, i + 1, 0.9});
    const SpanningForest forest = minimumSpanningForest(studytest::topologyOf(7, row));
    for (const std::vector<int>& group : {std::vector<int>{0, 1, 2, 3, 4, 5, 6}, std::vector<int>{6, 5, 4, 3, 2, 1, 0},
                                          std::vector<int>{1, 0, 6, 3}}) {
        SCOPED_TRACE(testing::PrintToString(group));
        const SharedTree shared = sharedTree(forest, group);
        EXPECT_EQ(shared.source, 3);
        EXPECT_NEAR(measureTree(7, shared.links, shared.source, group).maxDelay, 2.7, 1e-12);
    }
}

}  // namespace
