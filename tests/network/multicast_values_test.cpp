// The engine's multicast runs called with values only: a forest and a
// scripted random source, no file and no global generator in between.

#include <gtest/gtest.h>

#include <cstddef>
#include <stdexcept>
#include <vector>

#include "network/multicast_run.h"
#include "network/spanning_forest.h"

namespace {

// Hands out the given raw draws in order, counting them; running out is a fault.
struct ScriptedDraws {
    std::vector<int> draws;
    std::size_t taken = 0;

    RandomSource source(std::uint64_t max)
    {
        return {[this] {
                    if (taken >= draws.size())
                        throw std::out_of_range("no draw left");
                    return draws[taken++];
                },
                max};
    }
};

// A path 0 - 1 - ... - 9 whose link i - (i + 1) weighs 10 - i: the forest
// accepts 8 - 9 first and 0 - 1 last.
SpanningForest weightedPath()
{
    std::vector<TopologyLink> links;
    for (int i = 0; i < 9; ++i)
        links.push_back({i, i + 1, 10.0 - i});
    return spanningForest(10, rankLinks(links));
}

TEST(MulticastValues, GroupSourceTreeAndReportFollowFromTheDrawsAlone)
{
    // Size 0 % 6 + 6 = 6; then 3, 3 again (drawn anew), 5, 7, 0, 9 and 11 % 10 = 1.
    ScriptedDraws draws{{0, 3, 3, 5, 7, 0, 9, 11}};
    const SpanningForest forest = weightedPath();
    const MulticastOutcome outcome = runMulticast(forest, draws.source(32767));

    EXPECT_EQ(draws.taken, draws.draws.size());
    EXPECT_EQ(outcome.drawnSize, 6);
    EXPECT_EQ(outcome.group, (std::vector<int>{3, 5, 7, 0, 9, 1}));
    EXPECT_EQ(outcome.failure, "");
    EXPECT_EQ(outcome.partsSpanned, 1);
    // Members 0 and 9 are the ends: the whole path stays. Distances from 0:
    // 0, 10, 19, 27, ... 54; node 3 is 27 from either end, the least eccentric.
    EXPECT_EQ(outcome.source, 3);
    EXPECT_EQ(outcome.kept, std::vector<char>(9, 1));
    EXPECT_EQ(multicastReportText(forest, outcome),
              "6  nodes are selected for multicast group:\n4 6 8 1 10 2 \nSourceNode: 4\n"
              "1 - 2 : 10\n2 - 3 : 9\n3 - 4 : 8\n4 - 5 : 7\n5 - 6 : 6\n6 - 7 : 5\n7 - 8 : 4\n8 - 9 : 3\n9 - 10 : 2\n");
}

TEST(MulticastValues, GroupTooLargeForTheNetworkTakesOneDrawOnly)
{
    ScriptedDraws draws{{5, 0, 1, 2}};  // size 11 from 10 nodes
    const MulticastOutcome outcome = runMulticast(weightedPath(), draws.source(32767));
    EXPECT_EQ(draws.taken, 1u);
    EXPECT_TRUE(outcome.group.empty());
    EXPECT_EQ(outcome.failure, "a group of 11 nodes cannot be drawn from 10");
}

TEST(MulticastValues, RunsOfANetworkTakeTheirDrawsInTurn)
{
    Topology topology;
    topology.nodeCount = 7;
    topology.nodes.resize(7);
    for (int i = 0; i < 6; ++i)
        topology.links.push_back({i, i + 1, 1.0 + i});
    // Run 1: size 6 (0), nodes 0 .. 5; run 2: size 11 (5), too many; run 3:
    // size 6 (6 % 6), nodes 6, 5, 4, 3, 2, 1.
    ScriptedDraws draws{{0, 0, 1, 2, 3, 4, 5, 5, 6, 6, 5, 4, 3, 2, 1}};
    const NetworkRun run = runNetwork(topology, draws.source(32767));
    EXPECT_EQ(draws.taken, draws.draws.size());
    ASSERT_EQ(run.multicast.size(), 3u);
    EXPECT_EQ(run.multicast[0].group, (std::vector<int>{0, 1, 2, 3, 4, 5}));
    EXPECT_EQ(run.multicast[1].failure, "a group of 11 nodes cannot be drawn from 7");
    EXPECT_EQ(run.multicast[2].group, (std::vector<int>{6, 5, 4, 3, 2, 1}));
    EXPECT_EQ(run.forest.edges.size(), 6u);
}

TEST(MulticastValues, LargeNetworksCombineDrawsOfTheSourceGiven)
{
    // 300 nodes from draws of 0 .. 15: two draws make one number of 0 .. 255,
    // too few, so three: 0 .. 4095, below 3900 (13 x 300) kept.
    std::vector<TopologyLink> links;
    for (int i = 0; i < 299; ++i)
        links.push_back({i, i + 1, 1.0});
    const SpanningForest forest = spanningForest(300, rankLinks(links));
    // Size 6 % 6 + 6 = 6; then six nodes of three draws each: 1*256+2*16+3 = 291, ...
    ScriptedDraws draws{{6, 1, 2, 3, 0, 0, 7, 0, 1, 0, 15, 15, 15, 0, 0, 9, 0, 0, 8, 0, 0, 10}};
    const MulticastOutcome outcome = runMulticast(forest, draws.source(15));
    // 4095 is at or above 3900: drawn again (0, 0, 9) = 9.
    EXPECT_EQ(outcome.group, (std::vector<int>{291, 7, 16, 9, 8, 10}));
    EXPECT_EQ(draws.taken, draws.draws.size());
}

}  // namespace
