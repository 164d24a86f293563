/*
 * Runs the spanning tree of Graph on small networks and checks all it leaves behind: the caller's
 * two arrays, the edge list, the weight matrix, the component table and the report file. Each test
 * writes a topology into a scratch directory, builds a Graph from it and calls spanningTree once
 * per graph. The report is then read back under the input's name, with _kruskal.txt in place of
 * the extension. Most arrays are filled with a marker first, so that slots the run did not write
 * stand out.
 */
#include <gtest/gtest.h>

#include <algorithm>

#include <array>
#include <filesystem>
#include <vector>

#include "tests/reference/graph.h"
#include "network_test_support.h"

namespace {

// No node index in these tests gets this high, and it differs from the -1 of an unfilled edge, so
// a slot holding it was not written.
constexpr int untouched = 77;

// An expected entry of the edge list; -1 in all three fields stands for a default edge that was
// never filled.
struct TreeEdge {
    int from;
    int to;
    double weight;
};

// The links are 0-1 of 5, 0-2 of 7 and 1-2 of 2. The lightest, 1-2, comes first, then 0-1; 0-2
// would close a cycle and is dropped, which leaves a total of 7.
TEST(SpanningTree, ThreeNodeExample)
{
    ScratchDirectory dir;
    Graph graph(dir.write("network.txt", "3\n0 5 7\n5 0 2\n7 2 0\n"));
    std::array<int, 3> from;
    std::array<int, 3> to;
    from.fill(untouched);
    to.fill(untouched);
    graph.spanningTree(from, to);

    EXPECT_EQ(readFile(dir.file("network_kruskal.txt")), "2 - 3 : 2\n1 - 2 : 5\nTotal Cost : 7\n");
#ifdef _WIN32
    const char* const bytes = "2 - 3 : 2\r\n1 - 2 : 5\r\nTotal Cost : 7\r\n";
#else
    const char* const bytes = "2 - 3 : 2\n1 - 2 : 5\nTotal Cost : 7\n";
#endif
    // The binary read shows the line ends as stored, which are \r\n on Windows.
    EXPECT_EQ(readFile(dir.file("network_kruskal.txt"), std::ios::binary), bytes);
    EXPECT_EQ(graph.name, dir.file("network"));
    // Edges stand in the order they were accepted. Three nodes need two edges, so the third slot
    // keeps its marker.
    EXPECT_EQ(from, (std::array<int, 3>{1, 0, untouched}));
    EXPECT_EQ(to, (std::array<int, 3>{2, 1, untouched}));
    // Each tree edge appears in both directions; the dropped link 0-2 is 0 here although the input
    // has 7.
    const double tree[3][3] = {{0, 5, 0}, {5, 0, 2}, {0, 2, 0}};
    for (int i = 0; i < 3; ++i)
        for (int j = 0; j < 3; ++j)
            EXPECT_EQ(graph.treeWeights[i][j], tree[i][j]) << i << "," << j;
    // The table has n rows of n cells, stored row after row, with -1 for empty cells. All three
    // nodes end up in row 0.
    EXPECT_EQ(graph.components, (std::vector<int>{0, 1, 2, -1, -1, -1, -1, -1, -1}));
    ASSERT_EQ(graph.treeEdges.size(), 2u);
    EXPECT_EQ(graph.treeEdges[1].getFrom(), 0);
    EXPECT_EQ(graph.treeEdges[1].getWeight(), 5.0);
}

TEST(SpanningTree, TreesAndReportsOfSmallNetworks)
{
    struct Case {
        const char* title;
        std::string text;
        std::vector<TreeEdge> edges;  // treeEdges in full, defaults included
        std::string report;
        // An empty list skips the comparison.
        std::vector<int> components;  // checked when given
    };
    // In the first case 0-2 makes row 0 hold 0, 2. Edge 1-2 then has its second end in row 0, so
    // that row is appended to row 1, giving 1, 0, 2, and edge 2-3 adds 3. In the case of equal
    // weights 0-1, 0-3 and 1-2 are taken, and 2-3 is left out because it would close a cycle.
    const Case cases[] = {
        {"second end in row 0 moves row 0 away; the walk runs to the end",
         topologyText(4, {{0, 2, 1}, {1, 2, 2}, {2, 3, 3}}),
         {{0, 2, 1}, {1, 2, 2}, {2, 3, 3}},
         "1 - 3 : 1\n2 - 3 : 2\n3 - 4 : 3\nTotal Cost : 6\n",
         {-1, -1, -1, -1, 1, 0, 2, 3, -1, -1, -1, -1, -1, -1, -1, -1}},
        {"a disconnected network gives a forest",
         topologyText(4, {{0, 1, 1}, {2, 3, 1}}),
         {{0, 1, 1}, {2, 3, 1}, {-1, -1, -1}},
         "1 - 2 : 1\n3 - 4 : 1\nTotal Cost : 2\n",
         {0, 1, -1, -1, -1, -1, -1, -1, 2, 3, -1, -1, -1, -1, -1, -1}},
        {"equal weights are accepted in ranking order",
         topologyText(4, {{2, 3, 5}, {1, 2, 5}, {0, 3, 5}, {0, 1, 5}}),
         {{0, 1, 5}, {0, 3, 5}, {1, 2, 5}},
         "1 - 2 : 5\n1 - 4 : 5\n2 - 3 : 5\nTotal Cost : 15\n",
         {0, 1, 3, 2, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1}},
        {"a single node", "1 0", {}, "Total Cost : 0\n", {0}},
        {"no links", "3 0 0 0 0 0 0 0 0 0", {{-1, -1, -1}, {-1, -1, -1}}, "Total Cost : 0\n", {}},
        {"fractional weights", topologyText(3, {{0, 1, 0.6}, {1, 2, 0.7}}),
         {{0, 1, 0.6}, {1, 2, 0.7}}, "1 - 2 : 0.6\n2 - 3 : 0.7\nTotal Cost : 1.3\n", {}},
        {"a total in exponent notation", topologyText(3, {{0, 1, 750000}, {1, 2, 750000}}),
         {{0, 1, 750000}, {1, 2, 750000}}, "1 - 2 : 750000\n2 - 3 : 750000\nTotal Cost : 1.5e+006\n", {}},
        {"unfilled ranked entries change nothing", "3\n0 4 0\n0 0 1e6\n5 1e6 0\n",
         {{0, 1, 4}, {-1, -1, -1}}, "1 - 2 : 4\nTotal Cost : 4\n", {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.title);
        ScratchDirectory dir;
        Graph graph(dir.write("network.txt", c.text));
        // A tree has at most nodeCount - 1 edges, so the arrays never limit what is stored, and
        // even a single node gets arrays that are not empty.
        std::vector<int> from(graph.nodeCount + 1, untouched);
        std::vector<int> to(graph.nodeCount + 1, untouched);
        graph.spanningTree(from, to);

        EXPECT_EQ(readFile(dir.file("network_kruskal.txt")), c.report);
        // Fatal, because the loop below indexes both lists by the same r.
        ASSERT_EQ(graph.treeEdges.size(), c.edges.size());
        for (std::size_t r = 0; r < c.edges.size(); ++r) {
            const Edge& edge = graph.treeEdges[r];
            EXPECT_EQ(edge.getFrom(), c.edges[r].from) << r;
            EXPECT_EQ(edge.getTo(), c.edges[r].to) << r;
            EXPECT_EQ(edge.getWeight(), c.edges[r].weight) << r;
            // For an unfilled edge the list shows -1 while the caller's slot must keep its marker:
            // with two separate pairs of nodes, slot 2 stays at 77.
            const bool filled = c.edges[r].from != -1;
            EXPECT_EQ(from[r], filled ? c.edges[r].from : untouched) << r;
            EXPECT_EQ(to[r], filled ? c.edges[r].to : untouched) << r;
            if (filled) {
                EXPECT_EQ(graph.treeWeights[edge.getFrom()][edge.getTo()], edge.getWeight());
                EXPECT_EQ(graph.treeWeights[edge.getTo()][edge.getFrom()], edge.getWeight());
            }
        }
        if (!c.components.empty()) {
            EXPECT_EQ(graph.components, c.components);
        }
    }
}

// Changes the working directory for one test, so that names without a directory part can be used.
class InDirectory {
public:
    // The old directory is read in the initializer, before the body switches to the new one.
    explicit InDirectory(const std::filesystem::path& path) : previous(std::filesystem::current_path())
    {
        std::filesystem::current_path(path);
    }
    // Runs also when a failed ASSERT leaves the test early, so later tests start from the usual
    // directory.
    ~InDirectory() { std::filesystem::current_path(previous); }

private:
    std::filesystem::path previous;
};

// Only the part from the last dot on is dropped: net.work.dat becomes net.work. A dot at the very
// start does not begin an extension, so .hidden stays whole.
TEST(SpanningTree, NameLosesItsExtension)
{
    struct Case {
        const char* fileName;
        const char* name;
        const char* report;
    };
    const Case cases[] = {
        {"network.txt", "network", "network_kruskal.txt"},
        {"topology", "topology", "topology_kruskal.txt"},
        {"net.work.dat", "net.work", "net.work_kruskal.txt"},
        {"net.matrix", "net", "net_kruskal.txt"},
        {".hidden", ".hidden", ".hidden_kruskal.txt"},
        {"abc", "abc", "abc_kruskal.txt"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.fileName);
        ScratchDirectory dir;
        dir.write(c.fileName, "3\n0 5 7\n5 0 2\n7 2 0\n");
        // Declared after dir and so destroyed before it: the working directory is restored first,
        // since Windows does not remove a directory that is still the current one.
        InDirectory here(dir.path());
        Graph graph(c.fileName);
        int from[2] = {};
        int to[2] = {};
        graph.spanningTree(from, to);
        EXPECT_EQ(graph.name, c.name);
        EXPECT_EQ(readFile(c.report), "2 - 3 : 2\n1 - 2 : 5\nTotal Cost : 7\n");
    }
}

// A path of 20 nodes has 19 edges, but the caller offers room for 14. The arrays get the first 14,
// while the report, the matrix and the edge list hold them all.
TEST(SpanningTree, StoresOnlyWhatFitsTheCallersArraysAndReportsEveryEdge)
{
    std::vector<Link> path;
    for (int i = 0; i + 1 < 20; ++i)
        path.push_back({i, i + 1, i + 1.0});
    // The weights rise from 1 to 19 along the path, so edge r in order of acceptance joins r and r
    // + 1.
    ScratchDirectory dir;
    Graph graph(dir.write("network.txt", topologyText(20, path)));
    std::array<int, 16> from;
    std::array<int, 16> to;
    from.fill(untouched);
    to.fill(untouched);
    // The spans cover 14 of the 16 elements; the two behind them show whether the run writes past
    // the end.
    graph.spanningTree(std::span<int>(from).first(14), std::span<int>(to).first(14));

    std::string report;
    int total = 0;
    for (int i = 0; i + 1 < 20; ++i) {
        report += std::to_string(i + 1) + " - " + std::to_string(i + 2) + " : " + std::to_string(i + 1) + "\n";
        total += i + 1;
    }
    report += "Total Cost : " + std::to_string(total) + "\n";
    EXPECT_EQ(readFile(dir.file("network_kruskal.txt")), report);
    for (int r = 0; r < 14; ++r) {
        EXPECT_EQ(from[r], r);
        EXPECT_EQ(to[r], r + 1);
    }
    EXPECT_EQ(from[14], untouched);
    EXPECT_EQ(to[15], untouched);
    // The last edge, 18-19 of weight 19, lies beyond the caller's arrays.
    EXPECT_EQ(graph.treeWeights[18][19], 19.0);
    EXPECT_EQ(graph.treeEdges[18].getTo(), 19);
}

TEST(SpanningTree, UnwritableReportIsNamedOnceAndTheRunGoesOn)
{
    ScratchDirectory dir;
    Graph graph(dir.write("network.txt", "3\n0 5 7\n5 0 2\n7 2 0\n"));
    // A directory under the report's name makes opening the file for writing fail.
    std::filesystem::create_directory(dir.file("network_kruskal.txt"));
    int from[2] = {};
    int to[2] = {};
    testing::internal::CaptureStderr();
    graph.spanningTree(from, to);
    const std::string errors = testing::internal::GetCapturedStderr();

    // Named once, with the system's reason.
    const std::string named = "Report file can not be written: " + dir.file("network_kruskal.txt") + ": ";
    // rfind with position 0 matches only at the start, so 0 means that the output begins with this
    // text.
    EXPECT_EQ(errors.rfind(named, 0), 0u) << errors;
    // More than the line end has to follow the prefix, so the reason is not empty.
    EXPECT_GT(errors.size(), named.size() + 1);
    EXPECT_EQ(std::count(errors.begin(), errors.end(), '\n'), 1) << errors;
    // The tree results must be complete although no report could be written.
    EXPECT_EQ(from[0], 1);
    EXPECT_EQ(to[1], 1);
    EXPECT_EQ(graph.treeWeights[0][1], 5.0);
    EXPECT_EQ(graph.treeEdges.size(), 2u);
}

}  // namespace
