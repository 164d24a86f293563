#include <gtest/gtest.h>

#include "study/exact_steiner_tree.h"
#include "study/group_study.h"
#include "topology/load_topology.h"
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
    for (const char* zoo : {"Abilene.gml", "Geant2012.gml", "Surfnet.gml"})
        cases.push_back({zoo, loadTopology(std::string(NODVAREL_TOPOLOGIES) + "/" + zoo)});
    for (std::uint64_t seed = 1; seed <= 6; ++seed) {
        cases.push_back({"sparse, 30 nodes", randomConnectedTopology(30, 12, seed, 50)});
        cases.push_back({"dense, 16 nodes", randomConnectedTopology(16, 40, seed + 100, 9, true)});
        cases.push_back({"a tree, 20 nodes", randomConnectedTopology(20, 0, seed + 200, 20)});
    }
    return cases;
}

// Fractional weights (km) may sum to costs that differ in the last bit when
// two trees hold the same links in another order.
constexpr double lastBits = 1.0 + 1e-12;

// On the bundled network, three of the Topology Zoo (km, or hops where nodes
// lack coordinates) and random
// ones, for every size from 2 to 11: each tree is a tree of
// the group; no tree is cheaper than the exact Steiner tree; Mehlhorn's stays
// within 2 (1 - 1/k) of it; no tree reaches its farthest member sooner from
// the shared source than the shortest-path tree, which reaches every member
// at its shortest distance.
TEST(DistributionTrees, HoldTheirGuaranteesOnRandomGroups)
{
    for (const NetworkCase& c : networks()) {
        const StudyNetwork network(c.topology);
        TreeWorkspace workspace(network.graph);
        for (int size = 2; size <= std::min(exactSteinerMemberLimit, c.topology.nodeCount); ++size) {
            for (int group = 1; group <= 5; ++group) {
                const std::vector<int> members = network.drawGroup(17, size, group);
                const GroupTrees trees = network.buildTrees(members, everyTree, workspace);
                SCOPED_TRACE(std::string(c.name) + ", size " + std::to_string(size) + ", group " +
                             std::to_string(group));
                ASSERT_NE(std::find(members.begin(), members.end(), trees.source), members.end());
                std::array<TreeMeasure, 4> measures;
                for (TreeKind kind : allTreeKinds) {
                    SCOPED_TRACE(std::string(treeName(kind)));
                    const auto& links = trees.trees[treeIndex(kind)];
                    ASSERT_TRUE(links.has_value());
                    EXPECT_TRUE(isTreeOfGroup(c.topology, *links, members));
                    measures[treeIndex(kind)] = measureTree(c.topology.nodeCount, *links, trees.source, members);
                    EXPECT_EQ(measures[treeIndex(kind)].links, static_cast<int>(links->size()));
                }
                const TreeMeasure& steiner = measures[treeIndex(TreeKind::Steiner)];
                const TreeMeasure& spt = measures[treeIndex(TreeKind::ShortestPath)];
                for (TreeKind kind : allTreeKinds) {
                    const TreeMeasure& tree = measures[treeIndex(kind)];
                    EXPECT_LE(steiner.cost, tree.cost * lastBits) << treeName(kind);
                    EXPECT_LE(spt.maxDelay, tree.maxDelay * lastBits) << treeName(kind);
                    EXPECT_LE(spt.meanDelay, tree.meanDelay * lastBits) << treeName(kind);
                }
                EXPECT_LE(measures[treeIndex(TreeKind::Approximate)].cost,
                          2.0 * (1.0 - 1.0 / size) * steiner.cost * lastBits);
                const std::vector<double> shortest = studytest::referenceDistances(c.topology, trees.source);
                double farthest = 0.0;
                for (int m : members)
                    farthest = std::max(farthest, shortest[m]);
                EXPECT_DOUBLE_EQ(spt.maxDelay, farthest);
            }
        }
    }
}

TEST(DistributionTrees, SteinerIsLeftOutBeyondItsLimitAndOnlyTheAskedTreesAreBuilt)
{
    const StudyNetwork network(randomConnectedTopology(20, 10, 5));
    TreeWorkspace workspace(network.graph);
    const std::vector<int> members = network.drawGroup(1, exactSteinerMemberLimit + 1, 1);
    const GroupTrees trees = network.buildTrees(members, everyTree, workspace);
    EXPECT_FALSE(trees.trees[treeIndex(TreeKind::Steiner)].has_value());
    EXPECT_TRUE(trees.trees[treeIndex(TreeKind::Approximate)].has_value());

    const GroupTrees sharedOnly = network.buildTrees(members, {false, true, false, false}, workspace);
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
