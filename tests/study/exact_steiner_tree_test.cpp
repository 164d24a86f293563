#include <gtest/gtest.h>

#include <limits>
#include <stdexcept>

#include "study/approximate_steiner_tree.h"
#include "study/exact_steiner_tree.h"
#include "study/group_study.h"
#include "study/steiner_reduction.h"
#include "tests/study/dreyfus_wagner_steiner_tree.h"
#include "tests/study/study_test_support.h"
#include "topology/load_topology.h"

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
    const Topology line = randomConnectedTopology(20, 0, 3);
    const LinkGraph graph = makeLinkGraph(line);
    DijkstraSearch search(graph);
    EXPECT_THROW(exactSteinerTree(search, randomGroup(20, exactSteinerLargestGroup + 1, 1)), std::invalid_argument);
    EXPECT_NO_THROW(exactSteinerTree(search, randomGroup(20, exactSteinerLargestGroup, 1)));
    EXPECT_THROW(exactSteinerTree(search, std::vector<int>{}), std::invalid_argument);
    EXPECT_THROW(exactSteinerTree(search, std::vector<int>{3, 5, 3}), std::invalid_argument);
    EXPECT_THROW(exactSteinerTree(search, std::vector<int>{3, 20}), std::invalid_argument);
    EXPECT_THROW(exactSteinerTree(search, std::vector<int>{-1, 3}), std::invalid_argument);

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
    bool chains = false;  // every link of the network made a chain of one to three links
};

// The network's links split into chains: link i gets i % 3 nodes in it, its
// weight spread over the chain's links in whole units where it allows.
Topology withChains(const Topology& topology)
{
    std::vector<TopologyLink> links;
    int nodes = topology.nodeCount;
    for (std::size_t i = 0; i < topology.links.size(); ++i) {
        const TopologyLink& link = topology.links[i];
        const int inner = static_cast<int>(i % 3);
        int at = link.from;
        double left = link.weight;
        for (int j = 0; j < inner && left > 1.0; ++j) {
            links.push_back({at, nodes, 1.0});
            at = nodes++;
            left -= 1.0;
        }
        links.push_back({at, link.to, left});
    }
    return topologyOf(nodes, links);
}

Topology caseNetwork(const struct BruteForceCase& c, std::uint64_t seed);

void PrintTo(const BruteForceCase& c, std::ostream* out)
{
    *out << c.nodes << " nodes, " << c.extraLinks << " links beyond a tree, weights up to " << c.largestWeight
         << (c.halfUnits ? " in half units" : "") << (c.chains ? ", links made chains" : "");
}

Topology caseNetwork(const BruteForceCase& c, std::uint64_t seed)
{
    const Topology topology = randomConnectedTopology(c.nodes, c.extraLinks, seed, c.largestWeight, c.halfUnits);
    return c.chains ? withChains(topology) : topology;
}

class ExactSteinerAgainstBruteForce : public testing::TestWithParam<BruteForceCase> {};

// The ways the exact tree can be found: as it chooses, each method forced,
// and the merges with rows that keep only their finite entries (as on
// large networks).
struct ForcedMethod {
    const char* name;
    ExactSteinerMethod method;
    bool compact;
};
constexpr ForcedMethod forcedMethods[] = {{"chosen", ExactSteinerMethod::Cheaper, false},
                                          {"merges", ExactSteinerMethod::Merges, false},
                                          {"merges, compact rows", ExactSteinerMethod::Merges, true},
                                          {"spanning trees", ExactSteinerMethod::SpanningTrees, false}};

std::vector<ExactSteinerTables> tablesPerMethod()
{
    std::vector<ExactSteinerTables> tables(std::size(forcedMethods));
    for (std::size_t i = 0; i < tables.size(); ++i) {
        tables[i].method = forcedMethods[i].method;
        if (forcedMethods[i].compact)
            tables[i].denseEntries = 0;
    }
    return tables;
}

// Every group size from 2 to the limit (as far as the network holds it),
// on many random networks: the exact tree, found in each way, costs what
// the search over every set of non-members finds, and is a tree of the
// group.
TEST_P(ExactSteinerAgainstBruteForce, SameCostAsEveryChoiceOfOtherNodes)
{
    const BruteForceCase c = GetParam();
    for (std::uint64_t seed = 1; seed <= 12; ++seed) {
        const Topology topology = caseNetwork(c, seed * 7919 + c.nodes);
        const LinkGraph graph = makeLinkGraph(topology);
        DijkstraSearch search(graph);
        std::vector<ExactSteinerTables> tables = tablesPerMethod();
        for (int k = 2; k <= std::min(topology.nodeCount, 13); ++k) {  // 3^k work: larger groups below
            const std::vector<int> group = randomGroup(topology.nodeCount, k, seed * 31 + k);
            SCOPED_TRACE("seed " + std::to_string(seed) + ", " + std::to_string(k) + " members");
            const double bruteForce = bruteForceSteinerCost(topology, group);
            for (std::size_t i = 0; i < tables.size(); ++i) {
                const auto tree = exactSteinerTree(search, group, tables[i]);
                EXPECT_TRUE(isTreeOfGroup(topology, tree, group)) << forcedMethods[i].name;
                EXPECT_EQ(sumOfWeights(tree), bruteForce) << forcedMethods[i].name;
            }
            if (k <= 10) {  // the reference's work grows with 3^k
                EXPECT_EQ(sumOfWeights(dreyfusWagnerSteinerTree(search, group)), bruteForce);
            }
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
                                         BruteForceCase{16, 30, 4, true},
                                         BruteForceCase{8, 3, 6, false, true},  // chains and leaves
                                         BruteForceCase{7, 4, 5, false, true}),
                         [](const testing::TestParamInfo<BruteForceCase>& info) {
                             return std::to_string(info.param.nodes) + "Nodes" + (info.param.chains ? "InChains" : "");
                         });

// Fractional weights (km) may sum to costs that differ in the last bits
// when two trees of one cost hold their links in another order.
constexpr double lastBits = 1e-12;

Topology zooNetwork(const std::string& name) { return loadTopology(std::string(NODVAREL_TOPOLOGIES) + "/" + name); }

// Every network of the tests, groups drawn as the study draws them: the
// tree costs what the Dreyfus-Wagner tree over the whole network costs (in
// each way it can be found; spanning trees where few non-members are left),
// and the
// Dreyfus-Wagner tree over the reduced network costs the same again.
TEST(ExactSteinerTree, SameCostAsDreyfusWagnerOnTheFullAndTheReducedNetwork)
{
    for (const char* name :
         {"Abilene.gml", "Airtel.gml", "Arpanet196912.gml", "Bandcon.gml", "Basnet.gml", "BtLatinAmerica.gml",
          "Cogentco.gml", "Colt.gml", "DialtelecomCz.gml", "Garr201201.gml", "Geant2012.gml", "GtsCe.gml",
          "IntNetworkmap.gml", "Internet2.gml", "Interoute.gml", "Janetbackbone.gml", "Kdl.gml", "Nsfcnet.gml",
          "Pern.gml", "Renater2010.gml", "Sprint.gml", "Surfnet.gml", "Uninett2011.gml", "UsCarrier.gml"}) {
        const Topology topology = zooNetwork(name);
        const StudyNetwork network(topology);
        const LinkGraph& graph = network.graph;
        DijkstraSearch search(graph);
        std::vector<ExactSteinerTables> tables = tablesPerMethod();
        SteinerReducer reducer;
        SteinerReduction reduced;
        const int largest = std::min(network.largestPart(), topology.nodeCount > 200 ? 9 : 11);
        for (int size = 2; size <= largest; ++size) {
            for (int group = 1; group <= 2; ++group) {
                const std::vector<int> members = network.drawGroup(5, size, group);
                SCOPED_TRACE(std::string(name) + ", size " + std::to_string(size) + ", group " +
                             std::to_string(group));
                const double reference = sumOfWeights(dreyfusWagnerSteinerTree(search, members));
                for (std::size_t i = 0; i < tables.size(); ++i) {
                    const auto tree = exactSteinerTree(search, members, tables[i]);
                    EXPECT_TRUE(isTreeOfGroup(topology, tree, members)) << forcedMethods[i].name;
                    EXPECT_NEAR(sumOfWeights(tree), reference, reference * lastBits) << forcedMethods[i].name;
                }

                reducer.reduce(graph, members, reduced);
                DijkstraSearch reducedSearch(reduced.graph);
                const double onReduced = sumOfWeights(dreyfusWagnerSteinerTree(reducedSearch, reduced.member));
                EXPECT_NEAR(onReduced, reference, reference * lastBits);
                EXPECT_LE(reduced.graph.nodeCount, topology.nodeCount);
            }
        }
    }
}

// Groups of 12 to 16 members, past what the study builds by default.
TEST(ExactSteinerTree, LargeGroupsCostWhatDreyfusWagnerFinds)
{
    const Topology surfnet = zooNetwork("Surfnet.gml");
    const StudyNetwork network(surfnet);
    DijkstraSearch search(network.graph);
    for (int size = 12; size <= 14; ++size) {
        const std::vector<int> members = network.drawGroup(3, size, 1);
        SCOPED_TRACE("Surfnet, size " + std::to_string(size));
        const auto tree = exactSteinerTree(search, members);
        EXPECT_TRUE(isTreeOfGroup(surfnet, tree, members));
        const double reference = sumOfWeights(dreyfusWagnerSteinerTree(search, members));
        EXPECT_NEAR(sumOfWeights(tree), reference, reference * lastBits);
    }
    const Topology random = randomConnectedTopology(22, 14, 77, 30);
    const LinkGraph randomGraph = makeLinkGraph(random);
    DijkstraSearch randomSearch(randomGraph);
    for (int size : {15, 16}) {
        const std::vector<int> members = randomGroup(22, size, size);
        const auto tree = exactSteinerTree(randomSearch, members);
        EXPECT_TRUE(isTreeOfGroup(random, tree, members));
        EXPECT_EQ(sumOfWeights(tree), sumOfWeights(dreyfusWagnerSteinerTree(randomSearch, members)));
    }
}

// A member with a pendant path, a chain between two hubs next to a dearer
// direct link, a loop of degree-two nodes, parallel links and a link that a
// cheaper path replaces: the reduced network keeps the members and node 1
// only, and each of its links expands to a path of the network of the same
// weight.
TEST(SteinerReduction, RemovesLeavesChainsAndDetouredLinks)
{
    //   5 - 6 (leaf chain off 0)     0 = member, 3 = member
    //   0 - 7 - 8 - 1 (chain 3), 0 - 1 (4): the direct link has a cheaper path
    //   1 - 2 (1), 1 - 2 (2, parallel and dearer), 0 - 2 (6: 0 .. 1 - 2 is 4)
    //   2 - 9 - 10 - 2 (a loop), 2 - 3 (1), 1 - 4 - 3 (chain 1 + 1, as cheap as 1 - 2 - 3)
    // Without the detoured links, 2 has two links left and joins 1 to 3.
    const Topology topology =
        topologyOf(11, {{0, 5, 1.0}, {5, 6, 1.0}, {0, 7, 1.0}, {7, 8, 1.0}, {8, 1, 1.0}, {0, 1, 4.0},
                        {1, 2, 1.0}, {1, 2, 2.0}, {2, 9, 1.0}, {9, 10, 1.0}, {10, 2, 1.0}, {2, 3, 1.0},
                        {1, 4, 1.0}, {4, 3, 1.0}, {0, 2, 6.0}});
    const LinkGraph graph = makeLinkGraph(topology);
    SteinerReducer reducer;
    SteinerReduction reduced;
    const std::vector<int> members{0, 3};
    reducer.reduce(graph, members, reduced);
    std::vector<int> kept = reduced.fullNode;
    std::sort(kept.begin(), kept.end());
    EXPECT_EQ(kept, (std::vector<int>{0, 1, 3}));
    EXPECT_EQ(reduced.fullNode[reduced.member[0]], 0);
    EXPECT_EQ(reduced.fullNode[reduced.member[1]], 3);
    // 0 .. 1 (3), 1 - 4 - 3 (2), 1 - 2 - 3 (2).
    ASSERT_EQ(reduced.graph.links.size(), 3u);
    for (std::size_t i = 0; i < reduced.graph.links.size(); ++i) {
        const TopologyLink& link = reduced.graph.links[i];
        int at = reduced.fullNode[link.from];
        double weight = 0.0;
        for (int c = reduced.chainStart[i]; c < reduced.chainStart[i + 1]; ++c) {
            const TopologyLink& step = topology.links[reduced.chainLinks[c]];
            ASSERT_TRUE(step.from == at || step.to == at) << "reduced link " << i;
            at = step.from == at ? step.to : step.from;
            weight += step.weight;
        }
        EXPECT_EQ(at, reduced.fullNode[link.to]) << "reduced link " << i;
        EXPECT_EQ(weight, link.weight) << "reduced link " << i;
    }
    DijkstraSearch search(graph);
    const auto tree = exactSteinerTree(search, members);
    EXPECT_TRUE(isTreeOfGroup(topology, tree, members));
    EXPECT_EQ(sumOfWeights(tree), 5.0);  // 0 - 7 - 8 - 1 - 4 - 3; through 0 - 1 or 0 - 2 it costs 6 or more
}

// A link that neither leaves, chains nor a cheaper path remove, but every
// path around it passes a member after a stretch cheaper than it:
//   members 0, 1, 2; 0 - 1 (4), 1 - 2 (4); non-members 3, 4:
//   0 - 3 (2), 3 - 4 (5), 4 - 1 (2), 3 - 2 (3), 4 - 2 (3).
// Around 3 - 4 the cheapest path is 3 - 2 - 4 (6), but 3 - 0 (2), 0 - 1 (4),
// 1 - 4 (2) has no stretch between members of 5 or more. Without 3 - 4, nodes
// 3 and 4 are chains: only the members stay.
TEST(SteinerReduction, RemovesALinkDearerThanItsEndsBottleneckDistance)
{
    const Topology topology = topologyOf(
        5, {{0, 1, 4.0}, {1, 2, 4.0}, {0, 3, 2.0}, {3, 4, 5.0}, {4, 1, 2.0}, {3, 2, 3.0}, {4, 2, 3.0}});
    const LinkGraph graph = makeLinkGraph(topology);
    SteinerReducer reducer;
    SteinerReduction reduced;
    const std::vector<int> members{0, 1, 2};
    reducer.reduce(graph, members, reduced);
    std::vector<int> kept = reduced.fullNode;
    std::sort(kept.begin(), kept.end());
    EXPECT_EQ(kept, members);
    for (int link : reduced.chainLinks)
        EXPECT_NE(topology.links[link].from + topology.links[link].to, 7) << "the link 3 - 4 stays";
    DijkstraSearch search(graph);
    const auto tree = exactSteinerTree(search, members);
    EXPECT_TRUE(isTreeOfGroup(topology, tree, members));
    EXPECT_EQ(sumOfWeights(tree), bruteForceSteinerCost(topology, members));
}

}  // namespace

namespace {

// A worker's tables grow with the network and 2^(members - 1); no more
// workers start than three quarters of the available memory holds, never
// none, and all of them when the available memory is not known.
TEST(ExactSteinerThreads, AsManyAsTheAvailableMemoryHolds)
{
    const std::size_t available = std::size_t{8} << 30;
    const ExactSteinerThreads small = exactSteinerThreads(50, 80, 11, 4, available);
    const ExactSteinerThreads large = exactSteinerThreads(100000, 186000, 11, 1024, available);
    const ExactSteinerThreads larger = exactSteinerThreads(100000, 186000, 16, 1024, available);
    EXPECT_EQ(small.threads, 4);
    EXPECT_LT(small.bytesPerThread, large.bytesPerThread);
    EXPECT_LT(large.bytesPerThread, larger.bytesPerThread);
    EXPECT_GE(large.bytesPerThread, (std::size_t{100000} << 10) * sizeof(double));
    EXPECT_LT(exactSteinerThreads(100000, 100000, 11, 1, available).bytesPerThread, large.bytesPerThread)
        << "the reducer's networks grow with the links";
    for (const ExactSteinerThreads& fit : {large, larger}) {
        EXPECT_EQ(fit.available, available);
        EXPECT_EQ(static_cast<std::size_t>(fit.threads),
                  std::max<std::size_t>(1, std::min<std::size_t>(1024, available / 4 * 3 / fit.bytesPerThread)));
    }
    EXPECT_LT(large.threads, 1024);
    EXPECT_EQ(larger.threads, 1) << "a table larger than the memory still gets one worker, which then refuses it";
    EXPECT_EQ(exactSteinerThreads(100000, 186000, 16, 1024, 0).threads, 1024) << "memory not known";
    EXPECT_EQ(exactSteinerThreads(100000, 186000, 1, 7, available).threads, 7);  // no table for one member
}

// What a worker's tables hold after trees of up to 11 members, with rows
// of a place per node or of finite entries only, stays within the bound
// for its network and 11 members.
TEST(ExactSteinerThreads, TheBoundCoversWhatTheTablesHold)
{
    for (const char* name : {"Kdl.gml", "Cogentco.gml", "Surfnet.gml"}) {
        const Topology topology = zooNetwork(name);
        const StudyNetwork network(topology);
        DijkstraSearch search(network.graph);
        std::vector<ExactSteinerTables> tables(2);
        tables[1].denseEntries = 0;
        const std::size_t bound = ExactSteinerTables::workerBytes(topology.nodeCount, topology.links.size(), 11);
        for (int size = 2; size <= 11; ++size) {
            for (ExactSteinerTables& t : tables) {
                exactSteinerTree(search, network.drawGroup(9, size, 1), t);
                EXPECT_LE(t.bytesHeld(), bound) << name << ", size " << size;
            }
        }
    }
}

}  // namespace
