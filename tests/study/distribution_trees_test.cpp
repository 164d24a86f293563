#include <gtest/gtest.h>

#include "study/exact_steiner_tree.h"
#include "study/group_study.h"
#include "tests/study/study_test_support.h"

namespace {

using studytest::isTreeOfGroup;
using studytest::randomConnectedTopology;

constexpr TreeSelection everyTree{true, true, true, true};

struct NetworkCase {
    const char* name;
    Topology topology;
};

std::vector<NetworkCase> networks()
{
    std::vector<NetworkCase> cases;
    cases.push_back({"bundled network", studytest::bundledNetwork()});
    for (std::uint64_t seed = 1; seed <= 6; ++seed) {
        cases.push_back({"sparse, 30 nodes", randomConnectedTopology(30, 12, seed, 50)});
        cases.push_back({"dense, 16 nodes", randomConnectedTopology(16, 40, seed + 100, 9, true)});
        cases.push_back({"a tree, 20 nodes", randomConnectedTopology(20, 0, seed + 200, 20)});
    }
    return cases;
}

double treeCost(const GroupTrees& trees, TreeKind kind) { return studytest::sumOfWeights(*trees.trees[treeIndex(kind)]); }

// On every network and for every size from 2 to 11: each tree is a tree of
// the group; no tree is cheaper than the exact Steiner tree; Mehlhorn's stays
// within 2 (1 - 1/k) of it; no tree reaches its farthest member sooner from
// the shared source than the shortest-path tree, which reaches every member
// at its shortest distance.
TEST(DistributionTrees, HoldTheirGuaranteesOnRandomGroups)
{
    for (const NetworkCase& c : networks()) {
        const StudyNetwork network(c.topology);
        DijkstraSearch search(network.graph);
        for (int size = 2; size <= std::min(exactSteinerMemberLimit, c.topology.nodeCount); ++size) {
            for (int group = 1; group <= 5; ++group) {
                const std::vector<int> members = network.drawGroup(17, size, group);
                const GroupTrees trees = network.buildTrees(members, everyTree, search);
                SCOPED_TRACE(std::string(c.name) + ", size " + std::to_string(size) + ", group " +
                             std::to_string(group));
                ASSERT_NE(std::find(members.begin(), members.end(), trees.source), members.end());
                for (TreeKind kind : allTreeKinds) {
                    SCOPED_TRACE(std::string(treeName(kind)));
                    ASSERT_TRUE(trees.trees[treeIndex(kind)].has_value());
                    EXPECT_TRUE(isTreeOfGroup(c.topology, *trees.trees[treeIndex(kind)], members));
                    EXPECT_LE(treeCost(trees, TreeKind::Steiner), treeCost(trees, kind));
                }
                EXPECT_LE(treeCost(trees, TreeKind::Approximate),
                          2.0 * (1.0 - 1.0 / size) * treeCost(trees, TreeKind::Steiner));

                std::array<TreeMeasure, 4> measures;
                for (TreeKind kind : allTreeKinds)
                    measures[treeIndex(kind)] =
                        measureTree(c.topology.nodeCount, *trees.trees[treeIndex(kind)], trees.source, members);
                for (TreeKind kind : allTreeKinds) {
                    EXPECT_LE(measures[treeIndex(TreeKind::ShortestPath)].maxDelay, measures[treeIndex(kind)].maxDelay)
                        << treeName(kind);
                    EXPECT_LE(measures[treeIndex(TreeKind::ShortestPath)].meanDelay,
                              measures[treeIndex(kind)].meanDelay)
                        << treeName(kind);
                    EXPECT_DOUBLE_EQ(measures[treeIndex(kind)].cost, treeCost(trees, kind)) << treeName(kind);
                }
                const std::vector<double> shortest = studytest::referenceDistances(c.topology, trees.source);
                double farthest = 0.0;
                for (int m : members)
                    farthest = std::max(farthest, shortest[m]);
                EXPECT_EQ(measures[treeIndex(TreeKind::ShortestPath)].maxDelay, farthest);
            }
        }
    }
}

TEST(DistributionTrees, SteinerIsLeftOutBeyondItsLimitAndOnlyTheAskedTreesAreBuilt)
{
    const StudyNetwork network(randomConnectedTopology(20, 10, 5));
    DijkstraSearch search(network.graph);
    const std::vector<int> members = network.drawGroup(1, exactSteinerMemberLimit + 1, 1);
    const GroupTrees trees = network.buildTrees(members, everyTree, search);
    EXPECT_FALSE(trees.trees[treeIndex(TreeKind::Steiner)].has_value());
    EXPECT_TRUE(trees.trees[treeIndex(TreeKind::Approximate)].has_value());

    const GroupTrees sharedOnly = network.buildTrees(members, {false, true, false, false}, search);
    EXPECT_EQ(sharedOnly.source, trees.source);
    EXPECT_FALSE(sharedOnly.trees[treeIndex(TreeKind::Shared)].has_value());
    EXPECT_TRUE(sharedOnly.trees[treeIndex(TreeKind::ShortestPath)].has_value());
    EXPECT_FALSE(sharedOnly.trees[treeIndex(TreeKind::Approximate)].has_value());
}

// A path 0 - 1 - 2 - 3 - 4 with weights 1, 2, 3, 4 and a shortcut 0 - 4 of 5.
TEST(TreeMeasure, CostLinksAndDelaysFromTheSource)
{
    const std::vector<TopologyLink> path{{0, 1, 1.0}, {1, 2, 2.0}, {2, 3, 3.0}, {3, 4, 4.0}};
    const std::vector<int> group{2, 0, 4};
    const TreeMeasure fromMiddle = measureTree(5, path, 2, group);
    EXPECT_EQ(fromMiddle.cost, 10.0);
    EXPECT_EQ(fromMiddle.links, 4);
    EXPECT_EQ(fromMiddle.maxDelay, 7.0);             // 2 -> 4
    EXPECT_EQ(fromMiddle.meanDelay, (3.0 + 7.0) / 2);  // the source itself is not a receiver
    const TreeMeasure fromEnd = measureTree(5, path, 0, group);
    EXPECT_EQ(fromEnd.maxDelay, 10.0);
    EXPECT_EQ(fromEnd.meanDelay, (3.0 + 10.0) / 2);

    const std::vector<TopologyLink> broken{{0, 1, 1.0}, {3, 4, 4.0}};
    EXPECT_THROW(measureTree(5, broken, 0, group), std::invalid_argument);
}

}  // namespace
