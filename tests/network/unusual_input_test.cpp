#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <thread>

#ifndef _WIN32
#include <sys/resource.h>
#include <sys/stat.h>
#endif

#include "model_comparison.h"
#include "network/multicast_run.h"
#include "network_test_support.h"
#include "tests/reference/graph.h"
#include "topology/matrix_file.h"
#include "tests/support/c_library_random.h"

// Unusual topology files, each with what the program used to do and what
// both models do now.

namespace {

// The spanning-tree report with '\n' line ends, whatever the system writes.
std::string kruskalReportOf(const ModelOutcome& outcome)
{
    std::string text = outcome.reports[0];
    std::erase(text, '\r');
    return text;
}

TEST(UnusualInput, EveryRankableLinkReachesTheSpanningTreeInBothModels)
{
    struct Case {
        const char* title;
        std::string input;
        const char* before;          // what the program gave before
        std::string spanningTree;    // both models' report now
        std::string warning;         // the matrix reader's warning now; empty: none
    };
    const Case cases[] = {
        {"a link of exactly 0.5", "3\n0 0.5 0\n0.5 0 10\n0 10 0\n",
         "1 - 2 : 0.5 alone: arcCount leaves 0.5 out, so L = 1 and node 3 is cut off",
         "1 - 2 : 0.5\n2 - 3 : 10\nTotal Cost : 10.5\n", ""},
        {"a self loop lighter than the links", "3\n0.7 1 0\n1 0 2\n0 2 0\n",
         "the loop (1, 1) takes one of the L = 2 entries, so 2 - 3 is cut",
         "1 - 2 : 1\n2 - 3 : 2\nTotal Cost : 3\n", "1 cell of the diagonal nonzero"},
        {"an upper cell whose lower twin is 0", "3\n0 1 4\n0 0 2\n0 0 0\n",
         "L = 1: the tree is 1 - 2 alone",
         "1 - 2 : 1\n2 - 3 : 2\nTotal Cost : 3\n", "the upper triangle was read"},
        {"a link in the lower triangle alone", "3\n0 1 0\n1 0 0\n0 2 0\n",
         "taken as no link without a word",
         "1 - 2 : 1\nTotal Cost : 1\n", "the upper triangle was read"},
        {"weights of 999999 and more, negative weights", "3\n0 999999 -4\n999999 0 3\n-4 3 0\n",
         "taken as no link without a word",
         "2 - 3 : 3\nTotal Cost : 3\n", "4 cells taken as no link (negative, or 999999 and more)"},
        {"a UTF-8 byte-order mark", "\xEF\xBB\xBF" "3\n0 5 7\n5 0 2\n7 2 0\n",
         "Graph can not be read to matrix from file: no reports",
         "2 - 3 : 2\n1 - 2 : 5\nTotal Cost : 7\n", "byte-order mark"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.title) + "; before: " + c.before);
        const ModelOutcome reference = referenceOutcome(c.input, 1);
        const ModelOutcome engine = engineOutcome(c.input, 1);
        EXPECT_EQ(kruskalReportOf(reference), c.spanningTree);
        EXPECT_EQ(kruskalReportOf(engine), c.spanningTree);
        expectSameOutcome(reference, engine);

        ScratchDirectory dir;
        const Topology topology = readMatrixFile(dir.write("network.txt", c.input));
        if (c.warning.empty()) {
            EXPECT_TRUE(topology.warnings.empty());
        } else {
            ASSERT_EQ(topology.warnings.size(), 1u);
            EXPECT_NE(describeWarning(topology.warnings[0]).find(c.warning), std::string::npos)
                << describeWarning(topology.warnings[0]);
        }
    }
}

// Twelve nodes: a path over 1 .. 9, 11, 12 (numbered from 1) with node 10 on its own.
std::string pathWithIsolatedNodeTen()
{
    std::vector<Link> links;
    for (int v = 0; v < 8; ++v)
        links.push_back({v, v + 1, 2});
    links.push_back({8, 10, 2});
    links.push_back({10, 11, 2});
    return topologyText(12, links);
}

// Before: the whole forest kept (nothing pruned, the HopSearch from the first
// member never reaches node 10) and node 10, reaching nobody, the source
// whenever it was drawn first. Now: each tree keeps what its own members
// need, and the source reaches the most members.
TEST(UnusualInput, GroupAcrossPartsIsPrunedPerTreeAndItsSourceReachesTheMost)
{
    const std::string input = pathWithIsolatedNodeTen();
    // Node 10 (index 9) drawn first, and one member at the far end (12).
    const unsigned seed = seedWhere([] {
        const int k = std::rand() % 6 + 6;
        std::vector<int> group;
        while (static_cast<int>(group.size()) < k) {
            const int node = std::rand() % 12;
            if (std::find(group.begin(), group.end(), node) == group.end())
                group.push_back(node);
        }
        return group[0] == 9 && std::find(group.begin(), group.end(), 11) != group.end() &&
               std::find(group.begin(), group.end(), 0) == group.end();
    });

    const ModelOutcome reference = referenceOutcome(input, seed);
    const ModelOutcome engine = engineOutcome(input, seed);
    expectSameOutcome(reference, engine);
    const ModelRun& run = engine.runs[0];
    ASSERT_TRUE(run.drawn);
    ASSERT_EQ(run.members[0], 9);
    EXPECT_EQ(run.partsSpanned, 2);
    EXPECT_NE(run.source, 9);
    EXPECT_EQ(engine.reports[1].find("SourceNode: 10\n"), std::string::npos);
    // Node 1 is no member, so its link to node 2, the first accepted, is
    // pruned: work-list slot 12 - 2 - 0 = 10 keeps 0 and 0.
    EXPECT_EQ(run.slotFrom[10], 0);
    EXPECT_EQ(run.slotTo[10], 0);
    EXPECT_EQ(engine.reports[1].find("1 - 2 : 2\n"), std::string::npos);

    // The brute-force check of the kept edges and the source on the reference's graph.
    ScratchDirectory dir;
    Graph graph(dir.write("network.txt", input));
    std::vector<int> from(11), to(11);
    graph.spanningTree(from, to);
    multicastRunCount = 0;
    std::srand(seed);
    GroupResult result{};
    std::vector<int> slotFrom(21, -1), slotTo(21, -1);
    graph.buildMulticastTree(result, slotFrom, slotTo);
    checkMulticastRun(graph, result, slotFrom, slotTo, readFile(dir.file("network_broadcast1.txt")));
}

// Before: a run that could not draw its group left the report of an earlier
// start in place. Now the reference removes it, and the engine draws none.
TEST(UnusualInput, FailedRunRemovesTheReportOfAnEarlierStart)
{
    const std::string input = topologyText(5, {{0, 1, 1}, {1, 2, 1}, {2, 3, 1}, {3, 4, 1}});
    std::srand(1);
    const int drawn = std::rand() % 6 + 6;
    for (const bool engine : {false, true}) {
        SCOPED_TRACE(engine ? "engine" : "reference");
        ScratchDirectory dir;
        const std::string fileName = dir.write("network.txt", input);
        dir.write("network_broadcast1.txt", "an earlier start's report\n");
        dir.write("network_broadcast3.txt", "an earlier start's report\n");
        std::srand(1);
        if (engine) {
            const NetworkRun run = runNetwork(readMatrixFile(fileName), cLibraryRandom());
            ASSERT_EQ(run.multicast.size(), 3u);
            EXPECT_EQ(run.multicast[0].failure,
                      "a group of " + std::to_string(drawn) + " nodes cannot be drawn from 5");
            EXPECT_TRUE(run.multicast[0].group.empty());
        } else {
            Graph graph(fileName);
            std::srand(1);
            int from[4], to[4];
            graph.spanningTree(from, to);
            multicastRunCount = 0;
            for (int i = 0; i < 3; ++i) {
                GroupResult result{};
                int slotFrom[4] = {}, slotTo[4] = {};
                graph.buildMulticastTree(result, slotFrom, slotTo);
                EXPECT_EQ(result.memberCount, 0);
            }
            // The engine writes no file: the application removes them (tests/app).
            EXPECT_TRUE(std::filesystem::exists(dir / "network_kruskal.txt"));
            for (int i = 1; i <= 3; ++i)
                EXPECT_FALSE(std::filesystem::exists(dir / ("network_broadcast" + std::to_string(i) + ".txt"))) << i;
        }
    }
}

#ifndef _WIN32
long peakResidentKilobytes()
{
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return usage.ru_maxrss;
}

// Before: a 15-byte matrix from a pipe claiming 400 000 000 nodes took 3.1 GB
// and 5.6 s before it was found too short, its node tables sized to the
// claim. Now the tables grow with the cells read.
TEST(PosixOnly, AMatrixFromAPipeCostsWhatItSendsNotWhatItClaims)
{
    ScratchDirectory dir;
    const std::string pipe = dir.file("network.txt");
    ASSERT_EQ(mkfifo(pipe.c_str(), 0600), 0);
    std::thread writer([&] { dir.write("network.txt", "400000000\n0 1 2\n"); });
    const long before = peakResidentKilobytes();
    std::string failure;
    try {
        readMatrixFile(pipe);
    } catch (const std::runtime_error& error) {
        failure = error.what();
    }
    writer.join();
    EXPECT_EQ(failure, "Graph can not be read to matrix from file: " + pipe +
                           ": line 3, column 1: expected the weight of row 1, column 4 but found the end of the file: "
                           "too short for its node count 400000000, which calls for 160000000000000000 weights, and "
                           "the file holds 3");
    EXPECT_LT(peakResidentKilobytes() - before, 64 * 1024);
}
#endif

}  // namespace
