/*
 * Loads the bundled map through the reference Graph in a scratch directory, compares its spanning
 * tree report with fixed text, then checks three multicast runs against the reports they leave
 * there.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>

#include "tests/reference/graph.h"
#include "network_test_support.h"

namespace {

TEST(ExampleNetwork, SpanningTreeOfTheBundledMap)
{
    ScratchDirectory dir;
    const std::string fileName = dir.file("network.txt");
    // Graph puts its reports beside the file it loads, so the map is copied first.
    std::filesystem::copy_file(NODVAREL_EXAMPLE_FILE, fileName);
    Graph graph(fileName);
    ASSERT_EQ(graph.nodeCount, 14);
    EXPECT_EQ(graph.arcCount, 42);

    int mstFrom[14] = {};
    int mstTo[14] = {};
    graph.spanningTree(mstFrom, mstTo);
    EXPECT_EQ(readFile(dir.file("network_kruskal.txt")),
              "12 - 13 : 300\n"
              "13 - 14 : 300\n"
              "9 - 12 : 500\n"
              "2 - 3 : 600\n"
              "4 - 5 : 600\n"
              "7 - 8 : 700\n"
              "8 - 9 : 700\n"
              "5 - 7 : 800\n"
              "11 - 12 : 800\n"
              "9 - 10 : 900\n"
              "2 - 4 : 1000\n"
              "1 - 2 : 1100\n"
              "5 - 6 : 1100\n"
              "Total Cost : 9400\n");
    // The arrays count nodes from 0 and the report from 1: slot 0 holds 11 for the 12 of the first
    // line.
    EXPECT_EQ(mstFrom[0], 11);
    EXPECT_EQ(mstTo[12], 5);
    EXPECT_EQ(mstFrom[13], 0);  // 13 edges: the last slot is not written

    // The report names carry this count, so it starts from 0 to give the files the numbers 1 to 3.
    multicastRunCount = 0;
    std::srand(1);
    for (int i = 1; i <= 3; ++i) {
        GroupResult result{};
        std::vector<int> treeFrom(21, -1);
        std::vector<int> treeTo(21, -1);
        graph.buildMulticastTree(result, treeFrom, treeTo);
        checkMulticastRun(graph, result, treeFrom, treeTo,
                          readFile(dir.file("network_broadcast" + std::to_string(i) + ".txt")));
    }
}

}  // namespace
