/*
 * Feeds small text files to the reference Graph and checks both what it holds after loading and
 * how it refuses bad input. A test writes its text into a ScratchDirectory, then either constructs
 * a Graph and reads its fields, or takes the failure text from loadFailure and compares it with
 * the expected message. The last tests use WeightMatrix alone, for its size check and its copying.
 */
#include <gtest/gtest.h>

#include "tests/reference/graph.h"
#include "network_test_support.h"

// Sanitizer runtimes refuse huge allocations by aborting unless told to fail them.
extern "C" const char* __asan_default_options() { return "allocator_may_return_null=1"; }

namespace {

const char* const readFailure = "Graph can not be read to matrix from file";
const char* const memoryFailure = "Memory can not be allocated for graph matrix";

TEST(GraphLoading, ThreeNodeExampleLoadsWhateverTheLineLayout)
{
    // The same ten numbers each time: a count and nine weights. Blanks, tabs, CR and LF separate
    // them alike, so a row may run over several lines.
    const char* const layouts[] = {
        "3\n0 5 7\n5 0 2\n7 2 0\n",
        "3 0 5 7 5 0 2 7 2 0",
        "3\n0\n5\n7\n5\n0\n2\n7\n2\n0\n",
        "  \t3\r\n0 5\t7 5\n\n0 2 7 2 0",
    };
    const double expected[3][3] = {{0, 5, 7}, {5, 0, 2}, {7, 2, 0}};
    for (const char* layout : layouts) {
        SCOPED_TRACE(layout);
        ScratchDirectory dir;
        const std::string fileName = dir.write("network.txt", layout);
        Graph graph(fileName);
        EXPECT_EQ(graph.nodeCount, 3);
        EXPECT_EQ(graph.arcCount, 6);
        EXPECT_EQ(graph.name, fileName);
        ASSERT_EQ(graph.workWeights.size(), 3);
        ASSERT_EQ(graph.treeWeights.size(), 3);
        for (int i = 0; i < 3; ++i) {
            for (int j = 0; j < 3; ++j) {
                EXPECT_EQ(graph.workWeights[i][j], expected[i][j]);
                EXPECT_EQ(graph.treeWeights[i][j], 0.0);
            }
        }
        EXPECT_TRUE(graph.rankedEdges.empty());
        EXPECT_TRUE(graph.treeEdges.empty());
        EXPECT_TRUE(graph.components.empty());
    }
}

TEST(GraphLoading, CountsOnlyCellsAboveOneHalf)
{
    struct Case {
        const char* cells;  // the four cells of a two-node matrix
        int arcCount;
    };
    // The limit is strict: 0.5 itself is not counted and 0.5000001 is. Cells count one by one, so
    // a link given in both triangles adds two, and the 4 on the diagonal of the last case makes
    // that three.
    const Case cases[] = {
        {"0 0.5 0.5 0", 0},
        {"0 0.5000001 0.5000001 0", 2},
        {"0.6 0 0 0", 1},  // a diagonal link counts once
        {"-3 0.25 -1e5 0", 0},
        {"4 1 1 0", 3},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.cells);
        ScratchDirectory dir;
        Graph graph(dir.write("network.txt", std::string("2\n") + c.cells));
        EXPECT_EQ(graph.arcCount, c.arcCount);
    }
}

TEST(GraphLoading, ReadsSignsFractionsAndExponents)
{
    ScratchDirectory dir;
    // The count may carry a plus sign too, and 5. needs no digit after its point.
    Graph graph(dir.write("network.txt", "+2 +1.5 -2e1 5. 3E-2"));
    EXPECT_EQ(graph.workWeights[0][0], 1.5);
    EXPECT_EQ(graph.workWeights[0][1], -20.0);
    EXPECT_EQ(graph.workWeights[1][0], 5.0);
    EXPECT_EQ(graph.workWeights[1][1], 0.03);
}

TEST(GraphLoading, IgnoresEverythingAfterTheLastWeight)
{
    // The count 2 calls for four weights, so reading ends at the last 0, even with an x stuck to
    // it.
    for (const char* tail : {" 12abc", " 5 6 7", " word", "x"}) {
        SCOPED_TRACE(tail);
        ScratchDirectory dir;
        Graph graph(dir.write("network.txt", std::string("2 0 3 3 0") + tail));
        EXPECT_EQ(graph.arcCount, 2);
        EXPECT_EQ(graph.workWeights[1][1], 0.0);
    }
}

TEST(GraphLoading, MalformedFilesFailWithTheReadMessage)
{
    // The count must be a whole number from 1 to the largest int, and a weight a plain decimal
    // number in the range of a double. A value too small to hold, such as 1e-999, is refused like
    // one too large.
    const char* const files[] = {
        "",
        "   \n",
        "nodes 2 0 1 1 0",
        "0",
        "0 1 2",
        "-2 0 1 1 0",
        "2147483648 0 1 1 0",
        "-2147483649 0 1 1 0",
        "99999999999999999999999 0",
        "+ 2 0 1 1 0",
        "2 0 1 1",         // ends before the last weight
        "2 0 12abc 1 0",   // 12 is read, then abc is not a number
        "2 0 1e999 1 0",
        "2 0 -1e999 1 0",
        "2 0 1e-999 1 0",
        "2 0 1e 1 0",
        "2 0 - 1 0",
        "2 0 . 1 0",
        "2 0 inf 1 0",
        "2 0 nan 1 0",
        "2 0 0x1 1 0",
        "1e999 0",         // a count must be a whole number
        "2.0 1 2 3",       // once read as 2 nodes with ".0" the first weight
        "2.5 0 1 1 0",
        "10000 0 1 2 3",   // a huge matrix claimed by a short file
    };
    for (const char* text : files) {
        SCOPED_TRACE(text);
        ScratchDirectory dir;
        EXPECT_EQ(loadFailure(dir.write("network.txt", text)), readFailure);
    }
}

// With 8-byte cells, 2147483647 squared times 8 is about 3.7e19, above the 1.8e19 that a 64-bit
// size_t holds; 1000000000 gives 8e18, which fits. Both files are also too short, so the memory
// message shows that the allocation comes before the reading of the weights.
TEST(GraphLoading, NodeCountsBeyondMemoryFailWithTheMemoryMessage)
{
    // The first overflows the byte count of the matrix; the second fits size_t
    // but no machine has the memory.
    for (const char* text : {"2147483647 0 0", "1000000000 0 0"}) {
        SCOPED_TRACE(text);
        ScratchDirectory dir;
        EXPECT_EQ(loadFailure(dir.write("network.txt", text)), memoryFailure);
    }
}

TEST(GraphLoading, MissingFileFailsToOpen)
{
    ScratchDirectory dir;
    EXPECT_EQ(loadFailure(dir.file("network.txt")), "Graph file can not be opened for reading");
}

TEST(WeightMatrix, SizeFitsOnlyWhenTheByteCountDoes)
{
    EXPECT_TRUE(WeightMatrix::sizeFits(0));
    EXPECT_TRUE(WeightMatrix::sizeFits(14));
    // With 8-byte cells this is 10000 x 10000 x 8 = 800000000 bytes.
    EXPECT_TRUE(WeightMatrix::sizeFits(10000));
    EXPECT_FALSE(WeightMatrix::sizeFits(-1));
    EXPECT_FALSE(WeightMatrix::sizeFits(2147483647));
}

TEST(WeightMatrix, CopiesAreDeepAndFilled)
{
    WeightMatrix filled(3, 2.5);
    WeightMatrix copy(filled);
    // A write to the copy must not reach the matrix it was made from.
    copy[1][2] = 7.0;
    EXPECT_EQ(filled[1][2], 2.5);
    EXPECT_EQ(copy[0][0], 2.5);
    WeightMatrix assigned;
    assigned = copy;
    EXPECT_EQ(assigned.size(), 3);
    EXPECT_EQ(assigned[1][2], 7.0);
}

}  // namespace
