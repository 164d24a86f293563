// loadTopology: the format by extension, the weight rule only where it
// applies, files that cannot be read, and the nodes report.

#include <gtest/gtest.h>

#include <string>

#include "tests/topology/topology_test_support.h"
#include "topology/load_topology.h"
#include "topology/nodes_report.h"
#include "topology/report_names.h"

namespace {

using namespace topologytest;

// Tests loading from the file name to the finished network, and the nodes report written from it.
// The extension picks the reader, the reader's network is weighed into a Topology, and
// writeNodesReport turns its nodes into tab-separated lines. Most cases load a text under a chosen
// name; those about missing files, directories and written reports use a scratch directory.
// Failures arrive as std::runtime_error, so tests that call the functions directly record a
// failure when the call returns.
TEST(LoadTopology, TheExtensionChoosesTheFormatInAnyCase)
{
    struct Case {
        const char* fileName;
        TopologyFormat format;
    };
    // The last dot of the file's own name decides: x.gml.txt is no GML file, nor is a file in a
    // directory called x.gml. A name with an unknown extension, or none, is read as a matrix and
    // not refused.
    const Case cases[] = {
        {"Kdl.gml", TopologyFormat::Gml},      {"KDL.GML", TopologyFormat::Gml},
        {"a/b.Gml", TopologyFormat::Gml},      {"net.edges", TopologyFormat::EdgeList},
        {"net.EDGES", TopologyFormat::EdgeList}, {"network.txt", TopologyFormat::Matrix},
        {"network", TopologyFormat::Matrix},   {"gml", TopologyFormat::Matrix},
        {"x.gml/network", TopologyFormat::Matrix}, {"x.gml.txt", TopologyFormat::Matrix},
        {"net.edge", TopologyFormat::Matrix},  {".gml", TopologyFormat::Matrix},
        {"sub/.EDGES", TopologyFormat::Matrix}, {"sub.gml/.gml", TopologyFormat::Matrix},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(formatOf(c.fileName), c.format) << c.fileName;
        // The extension that chose the format is the one the report names leave out.
        const std::string name = c.fileName;
        // The lengths of ".gml" and ".edges": a/b.Gml less 4 characters is a/b. Matrix names get 0
        // and are not checked here, as no extension chose their format.
        const std::size_t cut = c.format == TopologyFormat::Gml ? 4 : c.format == TopologyFormat::EdgeList ? 6 : 0;
        if (cut > 0) {
            EXPECT_EQ(reportBaseOf(name), name.substr(0, name.size() - cut)) << c.fileName;
        }
    }
    // A dot that begins the file's own name starts no extension, for the format as for the reports.
    for (const char* hidden : {".gml", "sub/.EDGES", "sub.gml/.gml"})
        EXPECT_EQ(reportBaseOf(hidden), hidden);
}

TEST(LoadTopology, OneNetworkInEachFormatGivesTheSameLinks)
{
    // Symmetric, with 0 for no link: rows 1 and 2 meet at 4, rows 2 and 3 at 2.5. The edge list
    // gets the same numbers because x, y and z first appear in that order.
    const std::string matrix = "3\n0 4 0\n4 0 2.5\n0 2.5 0\n";
    const std::string edges = "x y 4\ny z 2.5\n";
    const std::string graph = gml(gmlNode(0, "x") + gmlNode(1, "y") + gmlNode(2, "z") + gmlEdge(0, 1, "weight 4")
                                  + gmlEdge(1, 2, "weight 2.5"));
    const Topology fromMatrix = loadText("network.txt", matrix);
    const Topology fromEdges = loadText("network.edges", edges);
    // The rule has to be named for GML, whose default does not read edge values; the edge list
    // takes its third column without being asked.
    const Topology fromGml = loadText("network.gml", graph, "weight");
    EXPECT_EQ(fromMatrix.format, TopologyFormat::Matrix);
    EXPECT_EQ(fromMatrix.weightRule, "matrix");
    EXPECT_EQ(fromEdges.weightRule, "weight");
    EXPECT_EQ(fromGml.weightRule, "weight");
    const std::vector<std::string> links{"1-2:4", "2-3:2.5"};
    EXPECT_EQ(linkTexts(fromMatrix), links);
    EXPECT_EQ(linkTexts(fromEdges), links);
    EXPECT_EQ(linkTexts(fromGml), links);
    EXPECT_EQ(fromEdges.nodeCount, 3);
    EXPECT_EQ(fromGml.nodeCount, 3);
}

TEST(LoadTopology, AWeightRuleForAMatrixFileIsAnError)
{
    // The matrix is well formed, so the rule alone causes the error.
    for (const std::string weight : {"km", "hops", "weight"})
        EXPECT_EQ(failureOf("network.txt", "2\n0 1\n1 0\n", weight),
                  "network.txt: --weight applies to GML files and edge lists");
}

TEST(LoadTopology, FilesThatCannotBeReadAreNamedWithTheReason)
{
    testsupport::ScratchDirectory directory;
    // One name for each of two readers, so that both are held to the same wording.
    for (const std::string name : {"missing.gml", "missing.edges"}) {
        try {
            // Expected to throw. If it returns, the next line records the failure and the loop
            // goes on to the other name.
            loadTopology(directory.file(name));
            ADD_FAILURE() << name << " loaded";
        } catch (const std::runtime_error& failure) {
            EXPECT_EQ(failure.what(), directory.file(name) + ": cannot be opened for reading: No such file or directory");
        }
    }
    // The extension sends the directory to the GML reader. On Linux a directory can be opened for
    // reading and fails only at the read, so a successful open does not prove there is a file.
    std::filesystem::create_directory(directory / "folder.gml");
    try {
        loadTopology(directory.file("folder.gml"));
        ADD_FAILURE() << "a directory loaded";
    } catch (const std::runtime_error& failure) {
        EXPECT_EQ(failure.what(), directory.file("folder.gml") + ": cannot be opened for reading: it is a directory");
    }
}

TEST(LoadTopology, AByteOrderMarkIsSkippedWithAWarning)
{
    // The literal is split on purpose: a hex escape takes in each hex digit that follows, so "a"
    // written straight after \xBF would become part of the escape.
    const Topology edges = loadText("bom.edges", "\xEF\xBB\xBF" "a b 2\n");
    EXPECT_EQ(linkTexts(edges), (std::vector<std::string>{"1-2:2"}));
    // If the mark were not skipped, its three bytes would be part of the first node's name.
    EXPECT_EQ(edges.nodes[0].label, "a");
    EXPECT_EQ(describeWarnings(edges.warnings), (std::vector<std::string>{"a UTF-8 byte-order mark skipped"}));
    const Topology graph = loadText("bom.gml", "\xEF\xBB\xBF" + gml(gmlNode(0, "a")));
    EXPECT_EQ(graph.nodeCount, 1);
    EXPECT_EQ(describeWarnings(graph.warnings), (std::vector<std::string>{"a UTF-8 byte-order mark skipped"}));
}

TEST(NodesReport, OneTabSeparatedLinePerNodeUnderAHeader)
{
    // Node 3 has a latitude alone, which is written with the longitude left empty. Null Island at
    // 0, 0 shows that a coordinate of zero is printed and not taken for a missing one.
    const Topology topology = loadText("places.gml",
        gml(gmlNode(0, "New York", 40.71427, -74.00597) + gmlNode(1, "Sat\tDish") + "  node [ id 2 label \"Two\nLines\" Latitude -33.5 ]\n"
            + gmlNode(3, "Null Island", 0, 0)));
    testsupport::ScratchDirectory directory;
    writeNodesReport(topology, directory.file("places_nodes.txt"));
    EXPECT_EQ(testsupport::readFile(directory / "places_nodes.txt"),
              "node\tlabel\tlatitude\tlongitude\n"
              "1\tNew York\t40.71427\t-74.00597\n"
              "2\tSat\\tDish\t\t\n"
              "3\tTwo\\nLines\t-33.5\t\n"
              "4\tNull Island\t0\t0\n");
}

// Labels as they stand in the nodes report; before, tabs and line breaks
// became spaces and every other byte went in raw.
TEST(NodesReport, ControlCharactersInLabelsAreEscaped)
{
    struct Case {
        std::string label;
        std::string written;
    };
    // The string with a zero byte is given its length, 8, because construction from a plain
    // literal would stop at that byte. A backslash is doubled so that a label holding a backslash
    // and a "t" cannot be confused with one holding a tab. Bytes of UTF-8 letters are not control
    // characters and pass unchanged.
    const Case cases[] = {
        {"Sat\tDish", "Sat\\tDish"},
        {"Two\nLines", "Two\\nLines"},
        {"CR\r\nLF", "CR\\r\\nLF"},
        {std::string("nul\0byte", 8), "nul\\x00byte"},
        {"bell\x07 del\x7F esc\x1B", "bell\\x07 del\\x7f esc\\x1b"},
        {"back\\slash", "back\\\\slash"},
        {"Zürich & 東京", "Zürich & 東京"},
    };
    // Built by hand, so the labels reach the report without passing through a reader.
    Topology topology;
    for (const Case& c : cases)
        topology.nodes.push_back({c.label, std::nullopt, std::nullopt});
    // A field of its own that does not follow push_back, so it must be set to match nodes.
    topology.nodeCount = static_cast<int>(topology.nodes.size());
    testsupport::ScratchDirectory directory;
    writeNodesReport(topology, directory.file("labels_nodes.txt"));
    std::string expected = "node\tlabel\tlatitude\tlongitude\n";
    // Report numbers start at 1, and the two tabs at the end stand for the empty coordinate
    // columns.
    for (std::size_t i = 0; i < std::size(cases); ++i)
        expected += std::to_string(i + 1) + '\t' + cases[i].written + "\t\t\n";
    EXPECT_EQ(testsupport::readFile(directory / "labels_nodes.txt"), expected);
}

TEST(NodesReport, AReportThatCannotBeWrittenSaysWhy)
{
    testsupport::ScratchDirectory directory;
    // A directory already holding the report's name makes the write fail whatever rights the test
    // runs with; a read-only file would not stop a privileged user.
    std::filesystem::create_directory(directory / "taken_nodes.txt");
    const Topology topology = loadText("taken.gml", gml(gmlNode(0, "a")));
    try {
        writeNodesReport(topology, directory.file("taken_nodes.txt"));
        ADD_FAILURE() << "written into a directory";
    } catch (const std::runtime_error& failure) {
        // The reason is the system's own ("Is a directory" here, "Permission denied" on Windows).
        const std::string prefix = directory.file("taken_nodes.txt") + ": cannot be written: ";
        const std::string message = failure.what();
        EXPECT_EQ(message.substr(0, prefix.size()), prefix);
        // The prefix alone would match a message with no reason, so something must follow it.
        EXPECT_GT(message.size(), prefix.size());
    }
}

}  // namespace
