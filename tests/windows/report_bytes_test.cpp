#include <gtest/gtest.h>

#include <array>
#include <fstream>
#include <iterator>
#include <string>

#include "network/graph.h"
#include "network_test_support.h"

namespace {

// The file's bytes exactly, carriage returns included.
std::string rawBytes(const std::string& fileName)
{
    std::ifstream in(fileName, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// A report written in text mode ends every line, the last one included, with
// CR LF on Windows, and its numbers keep three exponent digits whichever C
// runtime (msvcrt or UCRT) formats them.
TEST(WindowsReports, SpanningTreeReportEndsLinesWithCrLf)
{
    TempDir dir;
    Graph graph(dir.write("network.txt", topologyText(3, {{0, 1, 750000}, {1, 2, 750000}})));
    std::array<int, 2> from{};
    std::array<int, 2> to{};
    graph.spanningTree(from, to);

    EXPECT_EQ(rawBytes(dir.file("network_kruskal.txt")),
              "1 - 2 : 750000\r\n2 - 3 : 750000\r\nTotal Cost : 1.5e+006\r\n");
}

}  // namespace
