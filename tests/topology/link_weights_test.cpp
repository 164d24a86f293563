// The weight rules: great-circle kilometres against distances worked out by
// another formula, the default rule for each format, one link per pair
// (the lightest) in (from, to) order against a brute-force model, and the
// messages that name the node or link at fault.

#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <random>
#include <string>

#include "tests/topology/topology_test_support.h"
#include "topology/link_weights.h"

namespace {

using namespace topologytest;

// Checks how edges become weighted links. Distances are tested by calling greatCircleKilometres on
// nodes built by this helper, which sets both coordinates. The choice of rule, the merging of
// parallel edges and the error messages are tested on GML texts loaded from start to end. Report
// names and the random comparison call weighLinks on a NetworkFile filled in by hand, with no
// reader involved.
TopologyNode at(double latitude, double longitude)
{
    TopologyNode node;
    node.latitude = latitude;
    node.longitude = longitude;
    return node;
}

// The distances were worked out with the Vincenty form of the great-circle
// distance on the same sphere (radius 6371 km), not with haversine.
TEST(LinkWeights, KilometresAreGreatCircleDistancesRoundedAndAtLeastOne)
{
    struct Case {
        const char* name;
        TopologyNode a;
        TopologyNode b;
        // A whole number held in a double; the function rounds, so it can be compared exactly.
        double km;
    };
    // Longitudes 179.5 and -179.5 are one degree apart, not 359, hence 111 km. Antipodes take the
    // haversine term to 1, where a rounding error above 1 would turn the arcsine into NaN. A
    // distance of 0 is raised to 1, since 0 would lie below the least allowed weight of 0.5. The
    // pair at 1.4999 and 1.5001 km pins the rounding step between 1 and 2.
    const Case cases[] = {
        {"New York - Chicago (1145.84)", at(40.71427, -74.00597), at(41.85003, -87.65005), 1146},
        {"across the date line (111.19)", at(0, 179.5), at(0, -179.5), 111},
        {"pole to pole (20015.09)", at(90, 0), at(-90, 0), 20015},
        {"antipodes on the equator", at(0, 0), at(0, 180), 20015},
        {"one site (0)", at(51.5, -0.12), at(51.5, -0.12), 1},
        {"one city (0.069)", at(51.5, 0), at(51.5, 0.001), 1},
        {"1.4999 km", at(0, 0), at(0, 0.01348892476717504), 1},
        {"1.5001 km", at(0, 0), at(0, 0.013490723410386877), 2},
        {"2.4 km", at(0, 0), at(0, 0.021583718542049532), 2},
        {"2.6 km", at(0, 0), at(0, 0.023382361753886995), 3},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Checked both ways round, because a link has no direction and its weight must not depend
        // on which end the file names first.
        EXPECT_EQ(greatCircleKilometres(c.a, c.b), c.km);
        EXPECT_EQ(greatCircleKilometres(c.b, c.a), c.km);
    }
}

TEST(LinkWeights, GmlDefaultsToKmOnlyWhenEveryLinkedNodeHasCoordinates)
{
    const std::string located = gmlNode(0, "New York", 40.71427, -74.00597) + gmlNode(1, "Chicago", 41.85003, -87.65005);
    // An unlinked node, or one linked only to itself, needs no coordinates.
    const std::string loner = gmlNode(2, "Nowhere") + gmlEdge(2, 2);
    // Node 3 has no coordinates, but its one edge is a loop, so it does not keep the file from
    // defaulting to km.
    const Topology km = loadText("km.gml", gml(located + loner + gmlEdge(0, 1)));
    EXPECT_EQ(km.weightRule, "km");
    EXPECT_EQ(linkTexts(km), (std::vector<std::string>{"1-2:1146"}));

    // One more edge links node 3 to node 2. That single unlocated end turns the rule to hops for
    // the whole file: link 1-2 drops from 1146 to 1 as well, so the two units are never mixed.
    const Topology hops = loadText("hops.gml", gml(located + loner + gmlEdge(0, 1) + gmlEdge(1, 2)));
    EXPECT_EQ(hops.weightRule, "hops");
    EXPECT_EQ(linkTexts(hops), (std::vector<std::string>{"1-2:1", "2-3:1"}));

    // Both nodes have coordinates, so the default would be km; a rule that is asked for wins over
    // it.
    const Topology asked = loadText("hops.gml", gml(located + gmlEdge(0, 1)), "hops");
    EXPECT_EQ(asked.weightRule, "hops");
    EXPECT_EQ(linkTexts(asked), (std::vector<std::string>{"1-2:1"}));
}

TEST(LinkWeights, KmNamesTheFirstLinkedNodeWithoutCoordinates)
{
    const std::string text = gml(gmlNode(0, "Paris", 48.85, 2.35) + gmlNode(1, "Sat Dish") + gmlNode(2, "Lyon", 45.76, 4.84)
                                 + gmlNode(3, "Relay") + gmlNode(4, "Spare") + gmlEdge(0, 2) + gmlEdge(2, 3) + gmlEdge(1, 0));
    EXPECT_EQ(failureOf("f.gml", text, "km"),
              "f.gml: line 5: --weight km: node 4 \"Relay\" has no coordinates (Latitude and Longitude), nor has 1 other linked node");
    // Within an edge the source is looked at first, so node 1 is named. Two others remain, which
    // brings out the plural wording.
    const std::string three = gml(gmlNode(0, "") + gmlNode(1, "") + gmlNode(2, "") + gmlEdge(0, 1) + gmlEdge(1, 2));
    EXPECT_EQ(failureOf("f.gml", three, "km"),
              "f.gml: line 2: --weight km: node 1 has no coordinates (Latitude and Longitude), nor have 2 other linked nodes");
}

TEST(LinkWeights, ParallelLinksKeepTheLightestAndSelfLoopsAreLeftOut)
{
    const std::string nodes = gmlNode(0, "a") + gmlNode(1, "b") + gmlNode(2, "c");
    const Topology topology = loadText("p.gml",
        gml(nodes + gmlEdge(1, 0, "w 7") + gmlEdge(0, 1, "w 3") + gmlEdge(2, 2, "w 1") + gmlEdge(0, 1, "w 5")
            + gmlEdge(2, 1, "w 2") + gmlEdge(0, 0, "w 1")),
        "w");
    EXPECT_EQ(linkTexts(topology), (std::vector<std::string>{"1-2:3", "2-3:2"}));
    EXPECT_EQ(describeWarnings(topology.warnings), (std::vector<std::string>{
        "2 self loops left out, the first at line 7 (node 3 \"c\")",
        "2 parallel links merged into the lightest of each pair, the first between nodes 1 and 2"}));
}

TEST(LinkWeights, EveryParallelEdgeMustHaveAWeightInRange)
{
    // The valid weight 3 for the same pair does not excuse the 0.4 that follows. The message keeps
    // the faulty edge's own direction, 2 - 1, though the link would be stored as 1-2.
    const std::string nodes = gmlNode(0, "a") + gmlNode(1, "b");
    EXPECT_EQ(failureOf("f.gml", gml(nodes + gmlEdge(0, 1, "w 3") + gmlEdge(1, 0, "w 0.4")), "w"),
              "f.gml: line 5: weight 0.4 of link 2 - 1 (\"b\" - \"a\") is outside [0.5, 999999)");
    // The lower bound 0.5 itself is allowed, and 999998.99 is still just inside the open upper
    // end.
    EXPECT_EQ(linkTexts(loadText("f.gml", gml(nodes + gmlEdge(0, 1, "w 0.5") + gmlEdge(1, 0, "w 999998.99")), "w")),
              (std::vector<std::string>{"1-2:0.5"}));
}

TEST(LinkWeights, ReportBaseIsTheFileNameLessItsExtension)
{
    struct Case {
        const char* fileName;
        const char* base;
    };
    // Only the last extension goes, in either case of letters. A dot in a directory's name, or one
    // that begins the file's own name, starts no extension, so those names stay whole.
    const Case cases[] = {
        {"Kdl.gml", "Kdl"},
        {"dir/Kdl.gml", "dir/Kdl"},
        {"a.b/net.edges", "a.b/net"},
        {"two.dots.gml", "two.dots"},
        {"c:\\nets\\x.GML", "c:\\nets\\x"},
        {"dir.d/noextension", "dir.d/noextension"},
        {".hidden", ".hidden"},
        {"dir/.hidden", "dir/.hidden"},
    };
    for (const Case& c : cases) {
        // A network without nodes or edges is enough here, as "hops" needs no values and the base
        // comes from the file name.
        NetworkFile file;
        file.fileName = c.fileName;
        EXPECT_EQ(weighLinks(file, "hops").reportBase, c.base) << c.fileName;
    }
}

TEST(LinkWeights, WhichRulesReadTheEdgesValues)
{
    EXPECT_FALSE(weighsByValue("", TopologyFormat::Gml));
    EXPECT_TRUE(weighsByValue("", TopologyFormat::EdgeList));
    // The names km and hops are reserved: an edge attribute with either name cannot be selected as
    // the weight.
    for (const TopologyFormat format : {TopologyFormat::Gml, TopologyFormat::EdgeList}) {
        EXPECT_FALSE(weighsByValue("km", format));
        EXPECT_FALSE(weighsByValue("hops", format));
        EXPECT_TRUE(weighsByValue("LinkSpeed", format));
        EXPECT_TRUE(weighsByValue("weight", format));
    }
}

// Random multigraphs with loops against the plain model: a map from the
// ordered pair to the least weight, whose iteration order is (from, to).
TEST(LinkWeights, OneLinkPerPairInEndOrderAgreesWithAMapOfLeastWeights)
{
    // The fixed seed repeats the same networks on each run. Taking remainders instead of using the
    // library's distributions keeps them the same across standard libraries too.
    std::mt19937 random(20261222);
    for (int round = 0; round < 200; ++round) {
        // Between 1 and 40 nodes and 0 to 199 edges, so the ranges include networks with no edges
        // and single nodes that can have nothing but loops.
        const int nodeCount = 1 + static_cast<int>(random() % 40);
        const int edgeCount = static_cast<int>(random() % 200);
        NetworkFile file;
        file.format = TopologyFormat::EdgeList;
        file.fileName = "random.edges";
        file.valueName = "weight (third column)";
        file.nodes.resize(static_cast<std::size_t>(nodeCount));
        // Runs parallel to nodes, one line number for each, so the two must have the same length.
        file.nodeLines.assign(static_cast<std::size_t>(nodeCount), 1);
        std::map<std::pair<int, int>, double> model;
        int loops = 0;
        for (int e = 0; e < edgeCount; ++e) {
            const int u = static_cast<int>(random() % static_cast<unsigned>(nodeCount));
            const int v = static_cast<int>(random() % static_cast<unsigned>(nodeCount));
            // Weights run from 0.5 to 10 in steps of 0.5. They lie within the allowed range, are
            // exact in binary, so that equality can be tested, and are few enough for ties to be
            // common.
            const double w = 0.5 + static_cast<double>(random() % 20) / 2;
            file.edges.push_back({u, v, e + 1, true, w});
            // The loop is already in file.edges, so weighLinks has to leave it out by itself; the
            // model just counts it.
            if (u == v) {
                ++loops;
                continue;
            }
            // Edges 5 to 2 and 2 to 5 share the key (2, 5).
            const auto key = std::make_pair(std::min(u, v), std::max(u, v));
            const auto found = model.find(key);
            model[key] = found == model.end() ? w : std::min(found->second, w);
        }
        const Topology topology = weighLinks(file, "weight");
        // Must stop on a mismatch, since the loop below indexes links by the model's size.
        ASSERT_EQ(topology.links.size(), model.size()) << "round " << round;
        std::size_t i = 0;
        for (const auto& [pair, w] : model) {
            EXPECT_EQ(topology.links[i].from, pair.first);
            EXPECT_EQ(topology.links[i].to, pair.second);
            EXPECT_EQ(topology.links[i].weight, w);
            ++i;
        }
        // What is left after loops and one edge per pair: 10 edges with 2 loops and 5 pairs give
        // 3.
        const int parallel = edgeCount - loops - static_cast<int>(model.size());
        // One warning for each kind that occurs, however many edges it covers, so the count is 0,
        // 1 or 2.
        EXPECT_EQ(topology.warnings.size(), static_cast<std::size_t>((loops > 0) + (parallel > 0))) << "round " << round;
    }
}

}  // namespace
