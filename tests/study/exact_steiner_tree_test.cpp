#include <gtest/gtest.h>

#include <limits>
#include <stdexcept>

#include "study/approximate_steiner_tree.h"
#include "study/exact_steiner_tree.h"
#include "tests/study/study_test_support.h"

namespace {

using studytest::bruteForceSteinerCost;
using studytest::isTreeOfGroup;
using studytest::randomConnectedTopology;
using studytest::randomGroup;
using studytest::sumOfWeights;
using studytest::topologyOf;

// Three members around a hub: the cheapest tree goes through the hub (3),
// while the members' own links cost 1.9 each.
Topology hubAndTriangle()
{
    return topologyOf(4, {{0, 1, 1.9}, {1, 2, 1.9}, {0, 2, 1.9}, {0, 3, 1.0}, {1, 3, 1.0}, {2, 3, 1.0}});
}

TEST(ExactSteinerTree, UsesANodeOutsideTheGroupWhenThatIsCheaper)
{
    const Topology topology = hubAndTriangle();
    const LinkGraph graph = makeLinkGraph(topology);
    DijkstraSearch search(graph);
    const std::vector<int> group{0, 1, 2};
    const auto tree = exactSteinerTree(search, group);
    EXPECT_TRUE(isTreeOfGroup(topology, tree, group));
    EXPECT_DOUBLE_EQ(sumOfWeights(tree), 3.0);
    EXPECT_EQ(tree.size(), 3u);
    // Mehlhorn's heuristic joins the members directly: 3.8, within 2 (1 - 1/3) of 3.
    EXPECT_DOUBLE_EQ(sumOfWeights(approximateSteinerTree(search, group)), 3.8);
}

TEST(ExactSteinerTree, OneOrTwoMembers)
{
    const Topology topology = hubAndTriangle();
    const LinkGraph graph = makeLinkGraph(topology);
    DijkstraSearch search(graph);
    EXPECT_TRUE(exactSteinerTree(search, std::vector<int>{2}).empty());
    const std::vector<int> pair{0, 1};
    const auto tree = exactSteinerTree(search, pair);
    EXPECT_DOUBLE_EQ(sumOfWeights(tree), 1.9);
    EXPECT_TRUE(isTreeOfGroup(topology, tree, pair));
}

TEST(ExactSteinerTree, RefusesMoreMembersThanItsLimitAndMembersApart)
{
    const Topology line = randomConnectedTopology(14, 0, 3);
    const LinkGraph graph = makeLinkGraph(line);
    DijkstraSearch search(graph);
    EXPECT_THROW(exactSteinerTree(search, randomGroup(14, exactSteinerMemberLimit + 1, 1)), std::invalid_argument);
    EXPECT_NO_THROW(exactSteinerTree(search, randomGroup(14, exactSteinerMemberLimit, 1)));

    const Topology apart = topologyOf(4, {{0, 1, 1.0}, {2, 3, 1.0}});
    const LinkGraph apartGraph = makeLinkGraph(apart);
    DijkstraSearch apartSearch(apartGraph);
    EXPECT_THROW(exactSteinerTree(apartSearch, std::vector<int>{0, 2}), std::invalid_argument);
}

struct BruteForceCase {
    int nodes;
    int extraLinks;
    int largestWeight;
    bool halfUnits;
};

void PrintTo(const BruteForceCase& c, std::ostream* out)
{
    *out << c.nodes << " nodes, " << c.extraLinks << " links beyond a tree, weights up to " << c.largestWeight
         << (c.halfUnits ? " in half units" : "");
}

class ExactSteinerAgainstBruteForce : public testing::TestWithParam<BruteForceCase> {};

// Every group size from 2 to the limit (as far as the network holds it),
// on many random networks: the exact tree costs what the search over every
// set of non-members finds, and is a tree of the group.
TEST_P(ExactSteinerAgainstBruteForce, SameCostAsEveryChoiceOfOtherNodes)
{
    const BruteForceCase c = GetParam();
    for (std::uint64_t seed = 1; seed <= 12; ++seed) {
        const Topology topology =
            randomConnectedTopology(c.nodes, c.extraLinks, seed * 7919 + c.nodes, c.largestWeight, c.halfUnits);
        const LinkGraph graph = makeLinkGraph(topology);
        DijkstraSearch search(graph);
        for (int k = 2; k <= std::min(c.nodes, exactSteinerMemberLimit); ++k) {
            const std::vector<int> group = randomGroup(c.nodes, k, seed * 31 + k);
            const auto tree = exactSteinerTree(search, group);
            SCOPED_TRACE("seed " + std::to_string(seed) + ", " + std::to_string(k) + " members");
            EXPECT_TRUE(isTreeOfGroup(topology, tree, group));
            EXPECT_EQ(sumOfWeights(tree), bruteForceSteinerCost(topology, group));
        }
    }
}

// Kou, Markowsky and Berman's bound, which Mehlhorn's tree meets as well:
// no dearer than a minimum spanning tree of the members over their shortest
// distances (the paths it joins are such a tree's edges, and may share links).
TEST_P(ExactSteinerAgainstBruteForce, MehlhornNoDearerThanTheMembersDistanceTree)
{
    const BruteForceCase c = GetParam();
    for (std::uint64_t seed = 1; seed <= 12; ++seed) {
        const Topology topology =
            randomConnectedTopology(c.nodes, c.extraLinks, seed * 104729 + c.nodes, c.largestWeight, c.halfUnits);
        const LinkGraph graph = makeLinkGraph(topology);
        DijkstraSearch search(graph);
        for (int k = 2; k <= c.nodes; ++k) {
            const std::vector<int> group = randomGroup(c.nodes, k, seed * 131 + k);
            // Prim over the members' shortest distances.
            std::vector<std::vector<double>> distance;
            for (int m : group)
                distance.push_back(studytest::referenceDistances(topology, m));
            std::vector<char> joined(k, 0);
            std::vector<double> nearest(k, std::numeric_limits<double>::infinity());
            nearest[0] = 0.0;
            double distanceTree = 0.0;
            for (int step = 0; step < k; ++step) {
                int next = -1;
                for (int i = 0; i < k; ++i)
                    if (!joined[i] && (next < 0 || nearest[i] < nearest[next]))
                        next = i;
                joined[next] = 1;
                distanceTree += nearest[next];
                for (int i = 0; i < k; ++i)
                    nearest[i] = std::min(nearest[i], distance[next][group[i]]);
            }
            const auto tree = approximateSteinerTree(search, group);
            SCOPED_TRACE("seed " + std::to_string(seed) + ", " + std::to_string(k) + " members");
            EXPECT_TRUE(isTreeOfGroup(topology, tree, group));
            EXPECT_LE(sumOfWeights(tree), distanceTree);
        }
    }
}

INSTANTIATE_TEST_SUITE_P(SmallNetworks, ExactSteinerAgainstBruteForce,
                         testing::Values(BruteForceCase{6, 4, 9, false},     // dense, few nodes
                                         BruteForceCase{9, 3, 20, false},    // nearly a tree
                                         BruteForceCase{10, 12, 5, false},   // many equal weights
                                         BruteForceCase{12, 10, 20, true},   // half units
                                         BruteForceCase{14, 16, 30, false},  // up to 11 members
                                         BruteForceCase{16, 30, 4, true}),
                         [](const testing::TestParamInfo<BruteForceCase>& info) {
                             return std::to_string(info.param.nodes) + "Nodes";
                         });

}  // namespace
