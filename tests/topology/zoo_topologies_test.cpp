// The 24 Topology Zoo networks: each loads with hops, and with km where
// every linked node has coordinates, into the counts that networkx gives
// for them (nodes, edges as written, links once self loops are left out and
// parallel edges merged, self loops, connected parts). compare_with_networkx.py
// checks every node and link against networkx itself.

#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "tests/support/node_parts.h"
#include "tests/topology/topology_test_support.h"
#include "topology/link_weights.h"
#include "topology/load_topology.h"

namespace {

using namespace topologytest;

struct ZooNetwork {
    const char* file;
    int nodes;
    int edgesWritten;
    int links;
    int selfLoops;
    bool linkedNodesLocated;
    int parts;
};

// Counted with networkx 2.8 (python3-networkx), the file read as a multigraph.
const ZooNetwork zoo[] = {
    {"Abilene.gml", 11, 14, 14, 0, true, 1},
    {"Airtel.gml", 16, 37, 26, 0, false, 1},
    {"Arpanet196912.gml", 4, 4, 4, 0, true, 1},
    {"Bandcon.gml", 22, 28, 28, 0, true, 2},
    {"Basnet.gml", 7, 6, 6, 0, false, 1},
    {"BtLatinAmerica.gml", 51, 50, 50, 0, false, 7},
    {"Cogentco.gml", 197, 245, 243, 0, false, 1},
    {"Colt.gml", 153, 191, 177, 0, false, 1},
    {"DialtelecomCz.gml", 193, 151, 151, 0, false, 56},
    {"Garr201201.gml", 61, 89, 75, 0, false, 1},
    {"Geant2012.gml", 40, 61, 61, 0, false, 1},
    {"GtsCe.gml", 149, 193, 193, 0, false, 1},
    {"IntNetworkmap.gml", 89, 92, 92, 0, false, 2},
    {"Internet2.gml", 20, 26, 26, 0, false, 1},
    {"Interoute.gml", 110, 158, 146, 2, false, 1},
    {"Janetbackbone.gml", 29, 45, 45, 0, false, 1},
    {"Kdl.gml", 754, 899, 895, 0, false, 1},
    {"Nsfcnet.gml", 10, 10, 10, 0, false, 2},
    {"Pern.gml", 127, 129, 129, 0, false, 1},
    {"Renater2010.gml", 43, 56, 56, 0, false, 1},
    {"Sprint.gml", 11, 18, 18, 0, true, 1},
    {"Surfnet.gml", 50, 73, 68, 0, true, 1},
    {"Uninett2011.gml", 69, 98, 96, 0, false, 1},
    {"UsCarrier.gml", 158, 189, 189, 0, false, 1},
};

int partCount(const Topology& topology)
{
    NodeParts parts(topology.nodeCount);
    int count = topology.nodeCount;
    for (const TopologyLink& link : topology.links)
        count -= parts.join(link.from, link.to);
    return count;
}

// The warnings say how many self loops and parallel edges were dropped.
int countIn(const std::vector<std::string>& warnings, const std::string& kind)
{
    for (const std::string& warning : warnings) {
        if (warning.find(kind) != std::string::npos)
            return std::stoi(warning);
    }
    return 0;
}

void expectAWellFormedTopology(const Topology& topology, const ZooNetwork& network)
{
    EXPECT_EQ(topology.format, TopologyFormat::Gml);
    EXPECT_EQ(topology.nodeCount, network.nodes);
    EXPECT_EQ(topology.nodes.size(), static_cast<std::size_t>(network.nodes));
    EXPECT_EQ(static_cast<int>(topology.links.size()), network.links);
    EXPECT_EQ(partCount(topology), network.parts);
    EXPECT_EQ(countIn(describeWarnings(topology.warnings), "self loop"), network.selfLoops);
    EXPECT_EQ(countIn(describeWarnings(topology.warnings), "parallel link"), network.edgesWritten - network.selfLoops - network.links);
    for (std::size_t i = 0; i < topology.links.size(); ++i) {
        const TopologyLink& link = topology.links[i];
        ASSERT_LT(link.from, link.to);
        ASSERT_LT(link.to, topology.nodeCount);
        ASSERT_GE(link.from, 0);
        if (i > 0) {
            const TopologyLink& before = topology.links[i - 1];
            ASSERT_TRUE(before.from < link.from || (before.from == link.from && before.to < link.to)) << "link " << i;
        }
    }
    const std::string file = network.file;
    EXPECT_EQ(topology.reportBase, zooFile(file.substr(0, file.size() - 4)));
}

class ZooTopology : public testing::TestWithParam<ZooNetwork> {};

TEST_P(ZooTopology, LoadsWithHopsIntoTheCountsOfNetworkx)
{
    const Topology topology = loadTopology(zooFile(GetParam().file), "hops");
    expectAWellFormedTopology(topology, GetParam());
    EXPECT_EQ(topology.weightRule, "hops");
    for (const TopologyLink& link : topology.links)
        EXPECT_EQ(link.weight, 1.0);
}

TEST_P(ZooTopology, LoadsWithKmWhereEveryLinkedNodeHasCoordinates)
{
    const ZooNetwork& network = GetParam();
    const Topology byDefault = loadTopology(zooFile(network.file));
    EXPECT_EQ(byDefault.weightRule, network.linkedNodesLocated ? "km" : "hops");
    if (!network.linkedNodesLocated) {
        EXPECT_THROW(loadTopology(zooFile(network.file), "km"), std::runtime_error);
        return;
    }
    const Topology topology = loadTopology(zooFile(network.file), "km");
    expectAWellFormedTopology(topology, network);
    EXPECT_EQ(linkTexts(topology), linkTexts(byDefault));
    for (const TopologyLink& link : topology.links) {
        EXPECT_EQ(link.weight, greatCircleKilometres(topology.nodes[static_cast<std::size_t>(link.from)],
                                                     topology.nodes[static_cast<std::size_t>(link.to)]));
        EXPECT_GE(link.weight, 1.0);
        EXPECT_LE(link.weight, 20015.0);
    }
}

std::string caseName(const testing::TestParamInfo<ZooNetwork>& info)
{
    const std::string file = info.param.file;
    return file.substr(0, file.size() - 4);
}

INSTANTIATE_TEST_SUITE_P(Files, ZooTopology, testing::ValuesIn(zoo), caseName);

// The distances of Abilene's 14 links, worked out with the Vincenty form of
// the great-circle distance on a sphere of 6371 km and rounded by hand.
TEST(ZooKilometres, AbileneLinksHaveTheirHandComputedLengths)
{
    const Topology topology = loadTopology(zooFile("Abilene.gml"), "km");
    EXPECT_EQ(topology.nodes[0].label, "New York");
    EXPECT_EQ(topology.nodes[10].label, "Indianapolis");
    EXPECT_EQ(linkTexts(topology), (std::vector<std::string>{
        "1-2:1146",   // New York - Chicago 1145.837
        "1-3:328",    // New York - Washington DC 328.491
        "2-11:263",   // Chicago - Indianapolis 263.325
        "3-10:872",   // Washington DC - Atlanta 871.926
        "4-5:1139",   // Seattle - Sunnyvale 1138.601
        "4-7:1641",   // Seattle - Denver 1641.116
        "5-6:503",    // Sunnyvale - Los Angeles 503.156
        "5-7:1504",   // Sunnyvale - Denver 1503.594
        "6-9:2207",   // Los Angeles - Houston 2206.760
        "7-8:892",    // Denver - Kansas City 891.805
        "8-9:1042",   // Kansas City - Houston 1041.947
        "8-11:731",   // Kansas City - Indianapolis 730.647
        "9-10:1128",  // Houston - Atlanta 1127.558
        "10-11:688",  // Atlanta - Indianapolis 687.603
    }));
}

TEST(ZooKilometres, KdlNamesItsFirstLinkedNodeWithoutCoordinates)
{
    try {
        loadTopology(zooFile("Kdl.gml"), "km");
        FAIL() << "Kdl.gml loaded with km";
    } catch (const std::runtime_error& failure) {
        const std::string message = failure.what();
        EXPECT_NE(message.find(": --weight km: node "), std::string::npos) << message;
        EXPECT_NE(message.find(" has no coordinates (Latitude and Longitude), nor have "), std::string::npos) << message;
    }
}

// The examples: the bundled copies are the Zoo's files, and the edge list
// made from Abilene holds its km links between the same places.
TEST(Examples, TheZooCopiesAndTheAbileneEdgeListLoadAsTheirSources)
{
    for (const char* name : {"Abilene.gml", "Geant2012.gml", "Kdl.gml"}) {
        SCOPED_TRACE(name);
        EXPECT_EQ(linkTexts(loadTopology(std::string(NODVAREL_EXAMPLES_DIR) + "/" + name)),
                  linkTexts(loadTopology(zooFile(name))));
    }
    const Topology gml = loadTopology(zooFile("Abilene.gml"), "km");
    const Topology edges = loadTopology(std::string(NODVAREL_EXAMPLES_DIR) + "/Abilene.edges");
    ASSERT_EQ(edges.nodeCount, gml.nodeCount);
    const auto named = [](const Topology& topology) {
        std::vector<std::string> links;
        for (const TopologyLink& link : topology.links) {
            std::string a = topology.nodes[static_cast<std::size_t>(link.from)].label;
            std::string b = topology.nodes[static_cast<std::size_t>(link.to)].label;
            a.erase(std::remove(a.begin(), a.end(), ' '), a.end());
            b.erase(std::remove(b.begin(), b.end(), ' '), b.end());
            links.push_back(std::min(a, b) + " " + std::max(a, b) + " " + std::to_string(link.weight));
        }
        std::sort(links.begin(), links.end());
        return links;
    };
    EXPECT_EQ(named(edges), named(gml));
}

}  // namespace
