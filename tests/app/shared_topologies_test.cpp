// Every network of tests/data/topologies through nodvarel-snapshot, as a user
// would run it: with --weight hops, and with --weight km where every linked
// node has coordinates. Each run must write a picture that shows the trees
// and reports that hold: a minimum spanning forest (its cost set against
// Prim's algorithm run here), and multicast trees that are subtrees of it
// joining their groups, leaves all members.

#include <gtest/gtest.h>

#include <cairo.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <map>
#include <queue>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "app_test_support.h"
#include "child_process.h"
#include "tests/support/node_parts.h"
#include "tests/support/test_files.h"
#include "topology/load_topology.h"

namespace fs = std::filesystem;
using namespace std::chrono_literals;

namespace {

// The fixture and the Kdl test copy single networks from here into a scratch folder, so no run
// writes its reports among the shared data.
const fs::path topologyFolder = testsupport::zooFolder();

struct NetworkCase {
    std::string name;  // file name without .gml
    std::string weight;
};

// GoogleTest finds this by argument-dependent lookup, so it must stay in the namespace of
// NetworkCase; without it a failing case would be printed as raw bytes.
void PrintTo(const NetworkCase& c, std::ostream* out) { *out << c.name << " --weight " << c.weight; }

// Looks only at the ends of links: an isolated node without coordinates does not rule kilometres
// out, and a topology without links passes.
bool everyLinkedNodeHasCoordinates(const Topology& topology)
{
    return std::all_of(topology.links.begin(), topology.links.end(), [&](const TopologyLink& link) {
        return topology.nodes[link.from].hasCoordinates() && topology.nodes[link.to].hasCoordinates();
    });
}

// The check loads each network with hops, which needs no coordinates; a kilometre load is refused
// where a linked node lacks them, as the last test shows for Kdl.
std::vector<NetworkCase> networkCases()
{
    std::vector<NetworkCase> cases;
    for (const fs::path& file : testsupport::zooTopologies()) {
        const std::string name = file.stem().string();
        cases.push_back({name, "hops"});
        if (everyLinkedNodeHasCoordinates(loadTopology(file.string(), "hops")))
            cases.push_back({name, "km"});
    }
    // Sorting by name and then weight makes the order of the cases independent of the order in
    // which the files are listed.
    std::sort(cases.begin(), cases.end(), [](const NetworkCase& a, const NetworkCase& b) {
        return std::tie(a.name, a.weight) < std::tie(b.name, b.weight);
    });
    return cases;
}

struct ReportEdge {
    int from;  // 0-based
    int to;
    double weight;
};

// Reads lines first to end - 1. "3 - 7 : 12" becomes {2, 6, 12.0}: the stream skips the blanks,
// and the two characters read between the numbers must be the dash and the colon. A line of
// another form fails the test without stopping it.
std::vector<ReportEdge> edgeLines(const std::vector<std::string>& lines, std::size_t first, std::size_t end)
{
    std::vector<ReportEdge> edges;
    for (std::size_t i = first; i < end; ++i) {
        std::istringstream in(lines[i]);
        ReportEdge edge{};
        char dash = 0, colon = 0;
        in >> edge.from >> dash >> edge.to >> colon >> edge.weight;
        EXPECT_TRUE(in && dash == '-' && colon == ':') << lines[i];
        --edge.from;
        --edge.to;
        edges.push_back(edge);
    }
    return edges;
}

// The cost of a minimum spanning forest, by Prim's algorithm from every
// node not yet reached.
double primForestCost(const Topology& topology)
{
    std::vector<std::vector<std::pair<int, double>>> adjacent(topology.nodeCount);
    for (const TopologyLink& link : topology.links) {
        adjacent[link.from].push_back({link.to, link.weight});
        adjacent[link.to].push_back({link.from, link.weight});
    }
    std::vector<char> reached(topology.nodeCount, 0);
    double cost = 0;
    using Entry = std::pair<double, int>;
    // Each node still unreached here lies in a part no earlier start could reach. Its entry weighs
    // 0, so starting a part adds nothing to the cost.
    for (int start = 0; start < topology.nodeCount; ++start) {
        if (reached[start])
            continue;
        // std::greater turns the queue into a min-heap; the weight comes first in Entry, so the
        // lightest link out of the reached nodes is on top.
        std::priority_queue<Entry, std::vector<Entry>, std::greater<>> frontier;
        frontier.push({0.0, start});
        while (!frontier.empty()) {
            // A copy, not a reference: the pop on the next line destroys the top entry.
            const auto [weight, node] = frontier.top();
            frontier.pop();
            // A node is queued once for each link that found it unreached, and only its lightest
            // entry counts. With links 0-1 of 5, 0-2 of 1 and 2-1 of 2, node 1 is taken at 2, the
            // cost is 3, and the entry of 5 is dropped here.
            if (reached[node])
                continue;
            reached[node] = 1;
            cost += weight;
            for (const auto& [next, w] : adjacent[node])
                if (!reached[next])
                    frontier.push({w, next});
        }
    }
    return cost;
}

// GoogleTest builds a new fixture for each case, so every network and weight gets its own scratch
// folder and never sees the reports of another.
class SharedTopology : public ::testing::TestWithParam<NetworkCase> {
protected:
    void SetUp() override
    {
        fs::copy_file(topologyFolder / (GetParam().name + ".gml"), scratch / (GetParam().name + ".gml"));
    }

    fs::path report(const std::string& suffix) const { return scratch / (GetParam().name + suffix); }

    apptest::ScratchDirectory scratch;
};

TEST_P(SharedTopology, OpensInTheSnapshotToolWithSoundReports)
{
    const NetworkCase& network = GetParam();
    const std::string file = network.name + ".gml";
    // The tool runs inside the scratch folder, so the relative names for --file and --out resolve
    // there and the reports land beside the copied topology.
    apptest::ChildProcess tool({NODVAREL_SNAPSHOT, "--file", file, "--weight", network.weight, "--seed", "7", "--out",
                                "picture.png"},
                               scratch.path(), scratch / "stdout.txt", scratch / "stderr.txt", false);
    // Stops the case on failure, because everything below reads files that a successful run leaves
    // behind.
    ASSERT_EQ(tool.wait(60s), 0) << apptest::readFile(scratch / "stderr.txt");
    EXPECT_NE(apptest::readFile(scratch / "stdout.txt").find(file + " (weights: " + network.weight + ")"),
              std::string::npos)
        << apptest::readFile(scratch / "stdout.txt");

    // Loaded with the weight the tool was given, so that this topology can serve as the reference
    // for the links and costs in the reports.
    const Topology topology = loadTopology((scratch / file).string(), network.weight);
    const std::vector<std::string> nodes = apptest::readLines(report("_nodes.txt"));
    EXPECT_EQ(nodes.size(), static_cast<std::size_t>(topology.nodeCount) + 1) << "a header and a line per node";

    // The spanning forest: N - parts edges of the topology, no cycle, the
    // least total cost.
    const std::vector<std::string> kruskal = apptest::readLines(report("_kruskal.txt"));
    ASSERT_FALSE(kruskal.empty());
    // The last line of the Kruskal report is not read as an edge. The check for an empty file
    // comes first because size() - 1 would wrap around at zero.
    const std::vector<ReportEdge> forest = edgeLines(kruskal, 0, kruskal.size() - 1);
    // Pairs keep their ends in the order of the topology's links, so an edge reported as "7 - 3"
    // for a link from 3 to 7 counts as no link.
    std::set<std::pair<int, int>> linkPairs, forestPairs;
    for (const TopologyLink& link : topology.links)
        linkPairs.insert({link.from, link.to});
    // join tells whether it merged two parts. Five nodes with links 0-1, 1-2, 0-2 and 3-4 merge
    // three times, which leaves 5 - 3 = 2 parts, and the forest must then have 5 - 2 = 3 edges.
    NodeParts forestParts(topology.nodeCount), linkParts(topology.nodeCount);
    int parts = topology.nodeCount;
    for (const TopologyLink& link : topology.links)
        parts -= linkParts.join(link.from, link.to);
    double cost = 0;
    for (const ReportEdge& edge : forest) {
        EXPECT_TRUE(linkPairs.count({edge.from, edge.to})) << edge.from + 1 << " - " << edge.to + 1 << " is no link";
        EXPECT_TRUE(forestParts.join(edge.from, edge.to)) << "a cycle through " << edge.from + 1 << " - " << edge.to + 1;
        forestPairs.insert({edge.from, edge.to});
        cost += edge.weight;
    }
    // Together with the absence of cycles this count proves that the forest spans every part: one
    // edge fewer would leave a part split.
    EXPECT_EQ(forest.size(), static_cast<std::size_t>(topology.nodeCount - parts));
    // The tolerance grows with the cost, 0.005 for a cost of 5000, and does not fall below 1e-6
    // for costs under 1.
    EXPECT_NEAR(cost, primForestCost(topology), 1e-6 * std::max(1.0, cost));

    // Each multicast tree: forest edges only, every leaf a member, and as
    // many parts as the group touches in the forest.
    const std::string errors = apptest::readFile(scratch / "stderr.txt");
    for (int run = 1; run <= 3; ++run) {
        SCOPED_TRACE("multicast tree " + std::to_string(run));
        const fs::path multicast = report("_broadcast" + std::to_string(run) + ".txt");
        // Only a network of fewer than 11 nodes may go without a multicast report, and then the
        // tool must have named the run on stderr.
        if (topology.nodeCount < 11 && !fs::exists(multicast)) {
            EXPECT_NE(errors.find("run " + std::to_string(run) + ": a group of"), std::string::npos) << errors;
            continue;
        }
        const std::vector<std::string> lines = apptest::readLines(multicast);
        ASSERT_GE(lines.size(), 3u);
        // The second line holds the members, numbered from 1; the edges start at the fourth.
        std::istringstream memberLine(lines[1]);
        std::set<int> members;
        for (int member = 0; memberLine >> member;)
            members.insert(member - 1);
        std::map<int, int> degree;
        NodeParts treeParts(topology.nodeCount);
        int treeEdges = 0;
        for (const ReportEdge& edge : edgeLines(lines, 3, lines.size())) {
            EXPECT_TRUE(forestPairs.count({edge.from, edge.to})) << edge.from + 1 << " - " << edge.to + 1;
            ++degree[edge.from];
            ++degree[edge.to];
            treeEdges += treeParts.join(edge.from, edge.to);
        }
        // A leaf that is no member could be cut off without parting the group, so the tree would
        // be larger than needed.
        for (const auto& [node, edges] : degree)
            EXPECT_TRUE(edges > 1 || members.count(node)) << "leaf " << node + 1 << " is no member";
        // Members 1, 4 and 8, with 1 and 4 in one part of the forest and 8 in another, give two
        // group parts. A tree that failed to join 1 and 4 would hold three. A member alone in its
        // part needs no edge.
        std::set<int> groupParts, treePartsHeld;
        for (int member : members) {
            groupParts.insert(forestParts.of(member));
            treePartsHeld.insert(treeParts.of(member));
        }
        EXPECT_EQ(treePartsHeld.size(), groupParts.size()) << "the tree joins every member its part can reach";
    }

    // The picture: the window's size, and the spanning tree in cyan in panel 1.
    cairo_surface_t* png = cairo_image_surface_create_from_png((scratch / "picture.png").c_str());
    ASSERT_EQ(cairo_surface_status(png), CAIRO_STATUS_SUCCESS);
    EXPECT_EQ(cairo_image_surface_get_width(png), 900);
    EXPECT_EQ(cairo_image_surface_get_height(png), 600);
    const unsigned char* data = cairo_image_surface_get_data(png);
    // Rows are stride bytes apart, which may be more than four bytes per pixel times the width.
    const int stride = cairo_image_surface_get_stride(png);
    // Panel 1 is the top left quarter, 450 by 300 of 900 by 600. The mask drops the top byte of
    // each pixel, which holds no colour, and the rest must be pure cyan.
    int cyan = 0;
    for (int y = 0; y < 300; ++y)
        for (int x = 0; x < 450; ++x)
            cyan += (reinterpret_cast<const std::uint32_t*>(data + y * stride)[x] & 0xFFFFFF) == 0x00FFFF;
    cairo_surface_destroy(png);
    EXPECT_GT(cyan, static_cast<int>(forest.size())) << "the spanning tree is drawn";
}

// GoogleTest accepts only letters, digits and underscores in these names and wants each one
// unique; the weight keeps the two cases of a network apart.
INSTANTIATE_TEST_SUITE_P(Zoo, SharedTopology, ::testing::ValuesIn(networkCases()),
                         [](const auto& info) { return info.param.name + "_" + info.param.weight; });

TEST(SharedTopologyWeights, KilometresWhereALinkedNodeLacksCoordinatesAreRefusedNamingIt)
{
    // Kdl has linked nodes without coordinates.
    apptest::ScratchDirectory scratch;
    fs::copy_file(topologyFolder / "Kdl.gml", scratch / "Kdl.gml");
    apptest::ChildProcess tool({NODVAREL_SNAPSHOT, "--file", "Kdl.gml", "--weight", "km", "--out", "k.png"},
                               scratch.path(), scratch / "stdout.txt", scratch / "stderr.txt", false);
    // The refusal has to be a regular exit with status 1 that leaves neither a report nor a
    // picture behind.
    EXPECT_EQ(tool.wait(60s), 1);
    const std::string errors = apptest::readFile(scratch / "stderr.txt");
    EXPECT_NE(errors.find("Kdl.gml"), std::string::npos) << errors;
    EXPECT_NE(errors.find("node"), std::string::npos) << errors;
    EXPECT_FALSE(fs::exists(scratch / "Kdl_kruskal.txt")) << "no report";
    EXPECT_FALSE(fs::exists(scratch / "k.png"));
}

}  // namespace
