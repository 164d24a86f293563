// Every reader has a writer: a topology written as GML or as an edge list
// reads back to the same network, for the Zoo files and for random networks
// with awkward labels, coordinates and fractional weights.

#include <gtest/gtest.h>

#include <map>
#include <random>
#include <string>

#include "tests/topology/topology_test_support.h"
#include "topology/edge_list_file.h"
#include "topology/gml_file.h"
#include "topology/load_topology.h"

namespace {

using namespace topologytest;

// Coordinates are compared exactly, without a tolerance, so the written text must hold each number
// in full, and a missing coordinate must stay missing. The ASSERT on the count leaves only this
// helper; the caller goes on to its link checks.
void expectSameNodes(const Topology& read, const Topology& written)
{
    ASSERT_EQ(read.nodeCount, written.nodeCount);
    for (std::size_t i = 0; i < written.nodes.size(); ++i) {
        EXPECT_EQ(read.nodes[i].label, written.nodes[i].label) << "node " << i + 1;
        EXPECT_EQ(read.nodes[i].latitude, written.nodes[i].latitude) << "node " << i + 1;
        EXPECT_EQ(read.nodes[i].longitude, written.nodes[i].longitude) << "node " << i + 1;
    }
}

// The links as pairs of names with their weights: an edge list numbers its
// nodes anew, in order of first appearance.
std::map<std::pair<std::string, std::string>, double> linksByName(const Topology& topology,
                                                                  const std::vector<std::string>& names)
{
    std::map<std::pair<std::string, std::string>, double> links;
    for (const TopologyLink& link : topology.links) {
        std::string a = names[static_cast<std::size_t>(link.from)];
        std::string b = names[static_cast<std::size_t>(link.to)];
        // Renumbering can turn a link round. When the links 1-3 and 2-3 are read in that order,
        // the nodes become "1", "3", "2", and the second link may run from "3" to "2". Sorting the
        // two names gives both directions one key.
        if (b < a)
            std::swap(a, b);
        // Names must be distinct here: two links between equally named nodes would share a key,
        // and the later weight would replace the earlier.
        links[{a, b}] = link.weight;
    }
    return links;
}

// Names "1" to "N" by position. They sort as text, "10" before "2", which does no harm because
// both sides of a comparison sort alike.
std::vector<std::string> numbersOf(const Topology& topology)
{
    std::vector<std::string> names;
    for (int i = 1; i <= topology.nodeCount; ++i)
        names.push_back(std::to_string(i));
    return names;
}

void expectGmlRoundTrip(const Topology& original)
{
    testsupport::ScratchDirectory directory;
    const std::string file = directory.file("copy.gml");
    writeGml(original, file);
    // Asking for "weight" makes the loader take the weights from the copy, whatever rule the
    // original was loaded with. linkTexts then compares them exactly and in link order.
    const Topology read = loadTopology(file, "weight");
    expectSameNodes(read, original);
    EXPECT_EQ(linkTexts(read), linkTexts(original));
    EXPECT_TRUE(read.warnings.empty());
}

// Names are the labels when they are distinct tokens, else the numbers 1..N.
void expectEdgeListRoundTrip(const Topology& original, bool byLabel)
{
    testsupport::ScratchDirectory directory;
    const std::string file = directory.file("copy.edges");
    writeEdgeList(original, file);
    const Topology read = loadTopology(file);
    // With no links there is no weight to read, so the loader reports "hops" for such a file.
    EXPECT_EQ(read.weightRule, original.links.empty() ? "hops" : "weight");
    // The reader's labels are the names found in the file, so only the original's side depends on
    // byLabel. Nodes without links are not compared.
    EXPECT_EQ(linksByName(read, labelsOf(read)), linksByName(original, byLabel ? labelsOf(original) : numbersOf(original)));
}

struct ZooCopy {
    const char* file;
    bool labelsAreNames;  // distinct and without blanks (Geant2012's country codes); most hold blanks or repeat
};

class ZooRoundTrip : public testing::TestWithParam<ZooCopy> {};

TEST_P(ZooRoundTrip, GmlAndEdgeListReadBackToTheSameNetwork)
{
    const Topology hops = loadTopology(zooFile(GetParam().file), "hops");
    expectGmlRoundTrip(hops);
    expectEdgeListRoundTrip(hops, GetParam().labelsAreNames);
    const Topology byDefault = loadTopology(zooFile(GetParam().file));
    expectGmlRoundTrip(byDefault);

    // Written with its km weights and read with the default again, a located
    // network gives the same kilometres once more.
    if (byDefault.weightRule == "km") {
        // Here the loader picks the rule itself, whereas expectGmlRoundTrip names it.
        testsupport::ScratchDirectory directory;
        writeGml(byDefault, directory.file("again.gml"));
        EXPECT_EQ(linkTexts(loadTopology(directory.file("again.gml"))), linkTexts(byDefault));
    }
}

INSTANTIATE_TEST_SUITE_P(Files, ZooRoundTrip,
                         testing::Values(ZooCopy{"Abilene.gml", false}, ZooCopy{"Geant2012.gml", true},
                                         ZooCopy{"Interoute.gml", false}, ZooCopy{"Cogentco.gml", false},
                                         ZooCopy{"Kdl.gml", false}, ZooCopy{"DialtelecomCz.gml", false},
                                         ZooCopy{"IntNetworkmap.gml", false}, ZooCopy{"Surfnet.gml", false}),
                         [](const testing::TestParamInfo<ZooCopy>& info) {
                             const std::string file = info.param.file;
                             // Cuts ".gml", so "Abilene.gml" gives "Abilene". GoogleTest allows
                             // only letters, digits and underscores in these names, so the dot has
                             // to go.
                             return file.substr(0, file.size() - 4);
                         });

Topology randomTopology(std::mt19937& random, bool tokenLabels)
{
    // Pieces that clash with GML's own syntax: quotes, brackets, the comment sign and entities.
    // "&amp;" and "&#65;" are meant literally and must not come back as "&" and "A".
    static const char* const pieces[] = {"a", "Z\xC3\xBCrich", "AT&T", "&amp;", "\"q\"", "x-1", "[", "]", "#", "&#65;", " "};
    Topology topology;
    topology.format = TopologyFormat::Gml;
    topology.nodeCount = 1 + static_cast<int>(random() % 30);
    for (int i = 0; i < topology.nodeCount; ++i) {
        TopologyNode node;
        if (tokenLabels) {
            // The index keeps these labels distinct and neither ending holds a blank, so an edge
            // list can use them as names.
            node.label = "n" + std::to_string(i) + (random() % 2 ? "\xC3\xA9" : "-x");
        } else {
            // Zero to three pieces, so a label can be empty, hold blanks or repeat another.
            const int pieceCount = static_cast<int>(random() % 4);
            for (int p = 0; p < pieceCount; ++p)
                node.label += pieces[random() % std::size(pieces)];
        }
        // About two nodes in three get coordinates, both or neither.
        if (random() % 3 != 0) {
            node.latitude = std::uniform_real_distribution<double>(-90, 90)(random);
            node.longitude = std::uniform_real_distribution<double>(-180, 180)(random);
        }
        topology.nodes.push_back(node);
    }
    // Each pair comes up once with from below to, so there are no self loops or parallel links for
    // the loader to drop. The order, by from and then by to, is the one loaded links have, which
    // the linkTexts comparison relies on.
    for (int from = 0; from < topology.nodeCount; ++from) {
        for (int to = from + 1; to < topology.nodeCount; ++to) {
            if (random() % 5 == 0)
                topology.links.push_back({from, to, std::uniform_real_distribution<double>(0.5, 999998)(random)});
        }
    }
    return topology;
}

TEST(RandomRoundTrip, AwkwardLabelsCoordinatesAndFractionalWeightsSurviveGml)
{
    // One generator with a fixed seed runs through all rounds, so a failing round can be repeated
    // only by running those before it as well.
    std::mt19937 random(1222);
    for (int round = 0; round < 100; ++round) {
        SCOPED_TRACE("round " + std::to_string(round));
        expectGmlRoundTrip(randomTopology(random, false));
    }
}

TEST(RandomRoundTrip, EdgeListsKeepTokenLabelsAndFallBackToNumbers)
{
    std::mt19937 random(2212);
    for (int round = 0; round < 100; ++round) {
        SCOPED_TRACE("round " + std::to_string(round));
        // Even rounds expect the labels as names, odd rounds the numbers. An odd round with links
        // relies on its drawn labels not being distinct tokens; another seed or order of draws
        // changes them.
        const bool tokenLabels = round % 2 == 0;
        expectEdgeListRoundTrip(randomTopology(random, tokenLabels), tokenLabels);
    }
}

}  // namespace
