// GML files as networks: nodes in file order with labels and coordinates,
// edges by node id, the keys that are passed over, and the messages for
// files that are GML but no network.

#include <gtest/gtest.h>

#include <string>

#include "tests/topology/topology_test_support.h"
#include "topology/gml_file.h"

namespace {

using namespace topologytest;

TEST(GmlFile, NodesAreNumberedInFileOrderWhateverTheirIds)
{
    // Ids 42, -3, "n7" and 0 become nodes 1 to 4 by position. The edge from "n7" to 42 thus joins
    // nodes 3 and 1 and is shown as 1-3, the smaller number first.
    const Topology topology = loadText("odd.gml", gml(
        "  node [ id 42 label \"Answer\" ]\n"
        "  node [ id -3 label \"Negative\" ]\n"
        "  node [ id \"n7\" label \"String id\" ]\n"
        "  node [ id 0 ]\n"
        "  edge [ source \"n7\" target 42 ]\n"
        "  edge [ source -3 target 0 ]\n"), "hops");
    // Must stop the test when it fails, because the lines below index nodes 0 to 3.
    ASSERT_EQ(topology.nodeCount, 4);
    EXPECT_EQ(topology.format, TopologyFormat::Gml);
    EXPECT_EQ(topology.nodes[0].label, "Answer");
    EXPECT_EQ(topology.nodes[1].label, "Negative");
    EXPECT_EQ(topology.nodes[2].label, "String id");
    EXPECT_EQ(topology.nodes[3].label, "");
    EXPECT_EQ(linkTexts(topology), (std::vector<std::string>{"1-3:1", "2-4:1"}));
}

TEST(GmlFile, IntegerIdsAreTheirValues)
{
    // Leading zeros and signs do not count: 01 is 1, -0 is 0 and +7 is 7. The second edge, 007 to
    // +1, therefore joins node 3 to node 1.
    const Topology topology = loadText("values.gml", gml(
        "  node [ id 01 ]\n  node [ id -0 ]\n  node [ id +7 ]\n"
        "  edge [ source 1 target 0 ]\n  edge [ source 007 target +1 ]\n"), "hops");
    EXPECT_EQ(linkTexts(topology), (std::vector<std::string>{"1-2:1", "1-3:1"}));
    // Ids are compared by value but quoted as written, so the message says 001 although the clash
    // is with 1.
    EXPECT_EQ(failureOf("twice.gml", gml("  node [ id 1 ]\n  node [ id 001 ]\n")),
              "twice.gml: line 3, column 13: node id 001 is used again (first by node 1 at line 2)");
}

// A number and a string are different ids, and only integers and strings are ids.
TEST(GmlFile, NumbersAndStringsAreDifferentIds)
{
    struct Case {
        std::string edge;
        // Goes only into the trace of a failed case; no expectation depends on it.
        const char* before;
        std::string now;  // after "ids.gml: line 4, column 17: edge source "
    };
    // The nodes are the integer 1 and the string "1.5". The real 1.5 must not find the string of
    // the same spelling, and 1e0 and 1.0 must not find the integer although they equal it: the
    // kind of the value decides before its content does.
    const Case cases[] = {
        {"source \"2\" target 1", "refused", "\"2\" is not the id of any node"},
        {"source 1.5 target 1", "matched the string id \"1.5\"", "1.5 is not the id of any node"},
        {"source 1e0 target 1", "matched no id", "1e0 is not the id of any node"},
        {"source 1.0 target 1", "matched no id", "1.0 is not the id of any node"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.edge + "; before: " + c.before);
        EXPECT_EQ(failureOf("ids.gml", gml("  node [ id 1 ]\n  node [ id \"1.5\" ]\n  edge [ " + c.edge + " ]\n")),
                  "ids.gml: line 4, column 17: edge source " + c.now);
    }
    // The integer 1 and the string "1" stand side by side as nodes 1 and 2 without being taken for
    // a repeated id, and the first edge joins the two. It would be a self loop if they were one
    // id.
    const Topology topology = loadText("ids.gml", gml("  node [ id 1 ]\n  node [ id \"1\" ]\n  node [ id \"1.5\" ]\n"
                                                      "  edge [ source \"1\" target 1 ]\n  edge [ source \"1.5\" target 1 ]\n"),
                                       "hops");
    EXPECT_EQ(linkTexts(topology), (std::vector<std::string>{"1-2:1", "1-3:1"}));
}

TEST(GmlFile, CoordinatesAreReadWhereGivenInAnyOrderAndForm)
{
    // The first node gives longitude before latitude with a foreign key between them, so the
    // reader cannot rely on order or adjacency. The last node sits on the ends of both ranges,
    // which are allowed.
    const Topology topology = loadText("coordinates.gml", gml(
        "  node [ id 0 label \"A\" Longitude -74.00597 Internal 1 Latitude 40.71427 ]\n"
        "  node [ id 1 label \"B\" ]\n"
        "  node [ id 2 label \"C\" Latitude 10 ]\n"
        "  node [ id 3 label \"D\" Latitude -90 Longitude 180 ]\n"));
    ASSERT_EQ(topology.nodeCount, 4);
    // Exact comparison is meant: the parsed number has to be the same double as the literal. A
    // missing coordinate is an empty optional, which equals no number, so it fails here without
    // being dereferenced.
    EXPECT_EQ(topology.nodes[0].latitude, 40.71427);
    EXPECT_EQ(topology.nodes[0].longitude, -74.00597);
    EXPECT_FALSE(topology.nodes[1].hasCoordinates());
    // A latitude without its longitude is kept, yet the node does not count as located;
    // hasCoordinates needs both.
    EXPECT_EQ(topology.nodes[2].latitude, 10.0);
    EXPECT_FALSE(topology.nodes[2].hasCoordinates());
    EXPECT_EQ(topology.nodes[3].latitude, -90.0);
    EXPECT_EQ(topology.nodes[3].longitude, 180.0);
}

TEST(GmlFile, OtherKeysFlagsAndEdgesBeforeNodesAreAccepted)
{
    // The first edge names ids 1 and 0 before either node has appeared, so ends can be looked up
    // only after the whole graph list is read. The directed and multigraph flags change nothing: 1
    // to 0 with capacity 3.5 and 0 to 1 with capacity 2 merge into one link of weight 2.
    const Topology topology = loadText("networkx.gml",
        "Creator \"networkx\"\n"
        "graph [\n"
        "  directed 1\n"
        "  multigraph 1\n"
        "  name \"written by networkx\"\n"
        "  edge [ source 1 target 0 key 0 capacity 3.5 LinkLabel \"10G\" graphics [ width 2 ] ]\n"
        "  node [ id 0 label \"a\" graphics [ x 0 y 0 ] Country \"Nowhere\" ]\n"
        "  node [ id 1 label \"b\" ]\n"
        "  edge [ source 0 target 1 key 1 capacity 2 ]\n"
        "  hyperedge 1\n"
        "]\n",
        "capacity");
    EXPECT_EQ(topology.weightRule, "capacity");
    // A directed pair is one undirected link; the lighter direction counts.
    EXPECT_EQ(linkTexts(topology), (std::vector<std::string>{"1-2:2"}));
}

TEST(GmlFile, AttributeValuesAreNumbersOrStringsHoldingJustANumber)
{
    // Three spellings of a value: a quoted "2.5", a plain 10, and 1e2, which is read as 100.
    const std::string nodes = gmlNode(0, "a") + gmlNode(1, "b") + gmlNode(2, "c") + gmlNode(3, "d");
    const Topology topology = loadText("speeds.gml",
        gml(nodes + gmlEdge(0, 1, "LinkSpeed \"2.5\"") + gmlEdge(1, 2, "LinkSpeed 10") + gmlEdge(2, 3, "LinkSpeed 1e2")),
        "LinkSpeed");
    EXPECT_EQ(linkTexts(topology), (std::vector<std::string>{"1-2:2.5", "2-3:10", "3-4:100"}));
}

TEST(GmlFile, SelfLoopsNeedNoAttribute)
{
    // The loop's cost is text, which stops the load on an ordinary edge. Here it must not, so a
    // loop has to be set aside before its value is judged.
    const Topology topology = loadText("loop.gml",
        gml(gmlNode(0, "a") + gmlNode(1, "b") + gmlEdge(1, 1, "cost \"none\"") + gmlEdge(0, 1, "cost 4")), "cost");
    EXPECT_EQ(linkTexts(topology), (std::vector<std::string>{"1-2:4"}));
}

TEST(GmlFile, NetworksThatAreNotThereAreLocated)
{
    struct Case {
        const char* name;
        std::string text;
        const char* weight;
        const char* message;
    };
    const std::string ab = gmlNode(0, "a") + gmlNode(1, "b");
    const Case cases[] = {
        {"no graph", "Creator \"x\"\nversion 2\n", "", "f.gml: line 3, column 1: expected 'graph [ ... ]' but found end of file"},
        {"empty file", "", "", "f.gml: line 1, column 1: expected 'graph [ ... ]' but found end of file"},
        {"graph not a list", "graph 1\n", "", "f.gml: line 1, column 7: expected '[' after 'graph' but found 1"},
        {"two graphs", "graph [ ]\ngraph [ ]\n", "", "f.gml: line 2, column 1: a second graph (the first begins at line 1)"},
        {"node not a list", gml("  node \"a\"\n"), "", "f.gml: line 2, column 8: expected '[' after 'node' but found \"a\""},
        {"edge not a list", gml(ab + "  edge 5\n"), "", "f.gml: line 4, column 8: expected '[' after 'edge' but found 5"},
        {"node without id", gml(gmlNode(0, "a") + "  node [ label \"b\" ]\n"), "", "f.gml: line 3, column 3: node 2 has no id"},
        {"second id", gml("  node [ id 0\n id 1 ]\n"), "", "f.gml: line 3, column 2: a second id for one node (the first at line 2)"},
        {"real id", gml("  node [ id 1.5 ]\n"), "", "f.gml: line 2, column 13: expected an integer or a string as the node's id but found 1.5"},
        {"list id", gml("  node [ id [ ] ]\n"), "", "f.gml: line 2, column 13: expected an integer or a string as the node's id but found a list"},
        {"id used again", gml(ab + "  node [ id 1 label \"c\" ]\n"), "",
         "f.gml: line 4, column 13: node id 1 is used again (first by node 2 at line 3)"},
        {"string label list", gml("  node [ id 0 label [ ] ]\n"), "", "f.gml: line 2, column 21: expected a string for label but found a list"},
        {"latitude text", gml("  node [ id 0 Latitude \"north\" ]\n"), "",
         "f.gml: line 2, column 24: expected a number of degrees for Latitude but found \"north\""},
        {"latitude beyond", gml("  node [ id 0 Latitude 90.5 ]\n"), "", "f.gml: line 2, column 24: Latitude 90.5 is outside [-90, 90]"},
        {"longitude beyond", gml("  node [ id 0 Longitude -181 ]\n"), "", "f.gml: line 2, column 25: Longitude -181 is outside [-180, 180]"},
        {"longitude NAN", gml("  node [ id 0 Longitude NAN ]\n"), "", "f.gml: line 2, column 25: Longitude NAN is outside [-180, 180]"},
        {"edge without source", gml(ab + "  edge [ target 1 ]\n"), "", "f.gml: line 4, column 3: edge without a source"},
        {"edge without target", gml(ab + "  edge [ source 1 ]\n"), "", "f.gml: line 4, column 3: edge without a target"},
        {"unknown target", gml(ab + gmlEdge(0, 57)), "", "f.gml: line 4, column 26: edge target 57 is not the id of any node"},
        {"unknown source", gml(ab + gmlEdge(-1, 0)), "", "f.gml: line 4, column 17: edge source -1 is not the id of any node"},
        {"list as end", gml(ab + "  edge [ source [ ] target 1 ]\n"), "", "f.gml: line 4, column 17: edge source a list is not the id of any node"},
        {"attribute text", gml(ab + gmlEdge(0, 1, "cost \"fast\"")), "cost",
         "f.gml: line 4, column 33: expected a number for cost but found \"fast\""},
        {"attribute list", gml(ab + gmlEdge(0, 1, "cost [ a 1 ]")), "cost",
         "f.gml: line 4, column 33: expected a number for cost but found a list"},
        {"attribute missing", gml(ab + gmlEdge(0, 1, "LinkSpeed 5") + gmlEdge(1, 0)), "LinkSpeed",
         "f.gml: line 5: link 2 - 1 (\"b\" - \"a\") has no LinkSpeed"},
        {"attribute beyond", gml(ab + gmlEdge(0, 1, "LinkSpeedRaw 10000000000.0")), "LinkSpeedRaw",
         "f.gml: line 4: weight 1e+10 of link 1 - 2 (\"a\" - \"b\") is outside [0.5, 999999)"},
        {"attribute too light", gml(ab + gmlEdge(0, 1, "cost 0.25")), "cost",
         "f.gml: line 4: weight 0.25 of link 1 - 2 (\"a\" - \"b\") is outside [0.5, 999999)"},
        {"attribute infinite", gml(ab + gmlEdge(0, 1, "cost INF")), "cost",
         "f.gml: line 4: weight inf of link 1 - 2 (\"a\" - \"b\") is outside [0.5, 999999)"},
    };
    // Each text is loaded under the same file name, so the trace with the case's name is what
    // tells failures apart.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(failureOf("f.gml", c.text, c.weight), c.message);
    }
}

}  // namespace
