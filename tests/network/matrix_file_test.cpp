/*
 * Checks readMatrixFile, which turns a matrix text into a Topology of upper-triangle links with
 * warnings, or throws a std::runtime_error that names the file and what is wrong. The tests
 * compare links, warnings or the message caught by readFailure with exact expected values, and the
 * table tests name the current row through SCOPED_TRACE. Where the same file also goes to the
 * reference Graph through loadFailure, the two must agree on whether it can be read, though their
 * messages differ in detail.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <stdexcept>

#include "tests/reference/graph.h"
#include "network_test_support.h"
#include "topology/matrix_file.h"

namespace {

// Gives the message of a refused file, or an empty string when it was read. Only
// std::runtime_error and its subclasses are caught; another exception leaves the helper and fails
// the test.
std::string readFailure(const std::string& fileName)
{
    try {
        readMatrixFile(fileName);
    } catch (const std::runtime_error& failure) {
        return failure.what();
    }
    return {};
}

// A link appears once, with its nodes numbered from 0: the 5 in row 1, column 2 becomes {0, 1, 5},
// and its mirror in row 2 adds nothing.
TEST(MatrixFile, ThreeNodeExampleGivesItsUpperTriangleLinksInRowMajorOrder)
{
    ScratchDirectory dir;
    const std::string fileName = dir.write("network.txt", "3\n0 5 7\n5 0 2\n7 2 0\n");
    const Topology topology = readMatrixFile(fileName);
    EXPECT_EQ(topology.format, TopologyFormat::Matrix);
    EXPECT_EQ(topology.fileName, fileName);
    EXPECT_EQ(topology.reportBase, dir.file("network"));
    EXPECT_EQ(topology.weightRule, "matrix");
    EXPECT_EQ(topology.nodeCount, 3);
    ASSERT_EQ(topology.nodes.size(), 3u);
    // A matrix holds nothing but weights, so its nodes have neither label nor coordinates.
    for (const TopologyNode& node : topology.nodes) {
        EXPECT_TRUE(node.label.empty());
        EXPECT_FALSE(node.hasCoordinates());
    }
    ASSERT_EQ(topology.links.size(), 3u);
    const TopologyLink expected[] = {{0, 1, 5}, {0, 2, 7}, {1, 2, 2}};
    for (std::size_t i = 0; i < 3; ++i) {
        EXPECT_EQ(topology.links[i].from, expected[i].from);
        EXPECT_EQ(topology.links[i].to, expected[i].to);
        EXPECT_EQ(topology.links[i].weight, expected[i].weight);
    }
    EXPECT_TRUE(topology.warnings.empty());
}

TEST(MatrixFile, ReportBaseDropsTheExtension)
{
    ScratchDirectory dir;
    const std::string text = "1 0";
    EXPECT_EQ(readMatrixFile(dir.write("topology", text)).reportBase, dir.file("topology"));
    // Only the last extension goes; the earlier dot belongs to the name.
    EXPECT_EQ(readMatrixFile(dir.write("net.work.txt", text)).reportBase, dir.file("net.work"));
    EXPECT_EQ(readMatrixFile(dir.write("net.matrix", text)).reportBase, dir.file("net"));
    // Relative names of four characters or fewer.
    const auto here = std::filesystem::current_path();
    // The working directory belongs to the whole process, so it is put back at the end. EXPECT_EQ
    // goes on after a mismatch, so a failed check here does not skip that step.
    std::filesystem::current_path(dir.path());
    dir.write("abc", text);
    EXPECT_EQ(readMatrixFile("abc").reportBase, "abc");
    dir.write("abcd", text);
    EXPECT_EQ(readMatrixFile("abcd").reportBase, "abcd");
    std::filesystem::current_path(here);
}

// Each kind of odd cell gives one warning line, however many cells of it there are.
TEST(MatrixFile, WarnsOncePerKindAndSaysWhere)
{
    struct Case {
        const char* title;
        std::string text;
        std::vector<std::string> warnings;
        // Links left once the odd cells are dropped. A cell of the lower triangle adds none: the
        // lone 6 of the third case is reported, and the count stays 0.
        int links;
    };
    // In the first case 999999 and -4 each stand in both triangles, which makes four odd cells and
    // leaves the 3 as the one link; the triangles mirror each other, so symmetry gets no warning.
    // The count covers the whole matrix, the place only the first such cell in reading order.
    // Matrix rows and columns count from 1, while the column after the line number counts
    // characters: 999999 follows a 0 and a blank, hence column 3.
    const Case cases[] = {
        {"weights of 999999 and more, negative ones", "3\n0 999999 -4\n999999 0 3\n-4 3 0\n",
         {"4 cells taken as no link (negative, or 999999 and more), the first at row 1, column 2 (999999) on line 2, "
          "column 3"}, 1},
        {"an upper cell whose lower twin is 0", "3\n0 1 4\n0 0 2\n0 0 0\n",
         {"the matrix is not symmetric: 3 cells of the lower triangle differ from their mirror, the first at row 2, "
          "column 1 (0 against 1 above) on line 3, column 1; the upper triangle was read"},
         3},
        {"a link in the lower triangle alone", "3\n0 0 0\n6 0 0\n0 0 0\n",
         {"the matrix is not symmetric: 1 cell of the lower triangle differ from their mirror, the first at row 2, "
          "column 1 (6 against no link above) on line 3, column 1; the upper triangle was read"},
         0},
        {"different weights in the two triangles", "2\n0 3\n3.5 0\n",
         {"the matrix is not symmetric: 1 cell of the lower triangle differ from their mirror, the first at row 2, "
          "column 1 (3.5 against 3 above) on line 3, column 1; the upper triangle was read"},
         1},
        {"self loops", "3\n0.7 1 0\n1 0 2\n0 2 9\n",
         {"2 cells of the diagonal nonzero, taken as no link, the first at row 1, column 1 (0.7) on line 2, column 1"},
         2},
        {"a byte-order mark", "\xEF\xBB\xBF" "2 0 1 1 0",
         {"a UTF-8 byte-order mark at the start of the file was skipped"}, 1},
        {"cells above 0 and below 0.5 in both triangles, none for 0.5 itself", "3\n0 0.25 0.5\n0.25 0 0\n0.5 0 0\n",
         {"2 cells above 0 and below 0.5 taken as no link, the first at row 1, column 2 (0.25) on line 2, column 3"}, 1},
        {"zero and negative zero are no link without a word", "2\n0 -0\n0.0 0\n", {}, 0},
        {"every kind at once, in a fixed order", "\xEF\xBB\xBF" "2\n1 -1\n5 0\n",
         {"a UTF-8 byte-order mark at the start of the file was skipped",
          "1 cell taken as no link (negative, or 999999 and more), the first at row 1, column 2 (-1) on line 2, column 3",
          "the matrix is not symmetric: 1 cell of the lower triangle differ from their mirror, the first at row 2, "
          "column 1 (5 against no link above) on line 3, column 1; the upper triangle was read",
          "1 cell of the diagonal nonzero, taken as no link, the first at row 1, column 1 (1) on line 2, column 1"},
         0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.title);
        ScratchDirectory dir;
        const Topology topology = readMatrixFile(dir.write("network.txt", c.text));
        // Comparing the whole list also shows that no further warning came and that the order is
        // fixed.
        EXPECT_EQ(describeWarnings(topology.warnings), c.warnings);
        EXPECT_EQ(static_cast<int>(topology.links.size()), c.links);
    }
}

// A warning is a value: its place in the file is a line and a column a
// program can use, not only words in its text.
TEST(MatrixFile, WarningsCarryThePlaceOfTheirFirstCell)
{
    ScratchDirectory dir;
    const Topology topology = readMatrixFile(dir.write("network.txt", "\xEF\xBB\xBF" "2\n0  0.25\r\n3 0\n7"));
    const std::vector<LoadWarning> expected = {
        {"a UTF-8 byte-order mark at the start of the file was skipped", 0, 0, ""},
        {"1 cell above 0 and below 0.5 taken as no link, the first at row 1, column 2 (0.25) on ", 2, 4, ""},
        {"the matrix is not symmetric: 1 cell of the lower triangle differ from their mirror, the first at row 2, "
         "column 1 (3 against no link above) on ",
         3, 1, "; the upper triangle was read"},
        {"text after the last of the 4 weights ignored, from ", 4, 1, " ('7')"},
    };
    EXPECT_EQ(topology.warnings, expected);
}

// Readings that used to be silent, each with what the reader did then.
TEST(MatrixFile, ReadingsThatUsedToBeSilentNowWarnOrFail)
{
    struct Case {
        const char* title;
        std::string text;
        // Used in the trace alone; no check depends on it.
        const char* before;
        std::string now;  // the one warning, or the failure after "<text>: <file>: "
        bool fails;
    };
    // The count is judged as a whole word, so 2.5 is refused at its first character and .5 is not
    // left over as a cell. Text after the last weight is only warned about, with the place and its
    // first word: 'end' for the line "end of matrix".
    const Case cases[] = {
        {"a weight of 0.3", "2\n0 0.3\n0.3 0\n", "no link, without a word",
         "2 cells above 0 and below 0.5 taken as no link, the first at row 1, column 2 (0.3) on line 2, column 3", false},
        {"a weight of 1e-308", "2\n0 1e-308\n1e-308 0\n", "no link, without a word",
         "2 cells above 0 and below 0.5 taken as no link, the first at row 1, column 2 (1e-308) on line 2, column 3",
         false},
        {"a node count of 3.0", "3.0\n0 1 1\n1 0 1\n1 1 0\n", "3 nodes, '.0' the first cell, every cell shifted",
         "line 1, column 1: expected the node count, a whole number from 1 to 2147483647, but found '3.0'", true},
        {"a node count of 2.5", "2.5 0 1 1 0", "2 nodes, '.5' the first cell",
         "line 1, column 1: expected the node count, a whole number from 1 to 2147483647, but found '2.5'", true},
        {"a node count with an exponent", "  2e0 0 1 1 0", "2 nodes, 'e0' refused as the first cell",
         "line 1, column 3: expected the node count, a whole number from 1 to 2147483647, but found '2e0'", true},
        {"another row after the matrix", "2\n0 1\n1 0\n1 1\n", "ignored without a word",
         "text after the last of the 4 weights ignored, from line 4, column 1 ('1')", false},
        {"a word after the matrix", "2\n0 1\n1 0\n\n  end of matrix\n", "ignored without a word",
         "text after the last of the 4 weights ignored, from line 5, column 3 ('end')", false},
        {"letters stuck to the last weight", "2\n0 1\n1 0x", "ignored without a word",
         "text after the last of the 4 weights ignored, from line 3, column 4 ('x')", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.title) + "; before: " + c.before);
        ScratchDirectory dir;
        const std::string fileName = dir.write("network.txt", c.text);
        // The reference must come to the same verdict in both branches, but its message is the
        // general text alone, without file or place.
        if (c.fails) {
            EXPECT_EQ(readFailure(fileName), "Graph can not be read to matrix from file: " + fileName + ": " + c.now);
            EXPECT_EQ(loadFailure(fileName), "Graph can not be read to matrix from file");
        } else {
            EXPECT_EQ(describeWarnings(readMatrixFile(fileName).warnings), std::vector<std::string>{c.now});
            EXPECT_EQ(loadFailure(fileName), "");
        }
    }
}

// CR, LF and CR LF each end one line, also where a block of the file ends
// between the CR and the LF.
TEST(MatrixFile, EveryKindOfLineEndCountsOneLine)
{
    const std::string failure = "line 4, column 3: expected the weight of row 3, column 2 but found 'x'";
    for (const std::string end : {"\n", "\r", "\r\n", "\n\r"}) {
        SCOPED_TRACE(testing::PrintToString(end));
        const bool twoLines = end == "\n\r";
        ScratchDirectory dir;
        const std::string fileName = dir.write("network.txt", "3" + end + "0 1 1" + end + "1 0 1" + end + "1 x 0" + end);
        EXPECT_EQ(readFailure(fileName), "Graph can not be read to matrix from file: " + fileName + ": " +
                                             (twoLines ? "line 7" + failure.substr(6) : failure));
    }
    // A CR LF across the reader's 64 KiB block: 65 535 bytes of blanks, then CR, LF.
    ScratchDirectory dir;
    const std::string fileName = dir.write("network.txt", "1" + std::string(65534, ' ') + "\r\nx");
    EXPECT_EQ(readFailure(fileName), "Graph can not be read to matrix from file: " + fileName +
                                         ": line 2, column 1: expected the weight of row 1, column 1 but found 'x'");
}

// Failures keep the program's message texts and add the file, where and what.
TEST(MatrixFile, FailuresSayWhereWhatWasExpectedAndWhatWasFound)
{
    struct Case {
        const char* title;
        std::string text;
        std::string failure;  // after "<text>: <file>: "
    };
    const std::string read = "Graph can not be read to matrix from file";
    // The expected cell follows from the number of weights read: after 5 weights of a 3-node
    // matrix it is row 5 / 3 + 1 = 2, column 5 % 3 + 1 = 3. A file that ends early is reported one
    // column past its last character. In 12abc the 12 is taken as row 1, column 2, so the failure
    // names the next cell, row 2, column 1, at the a in column 5.
    const Case cases[] = {
        {"a file that ends early", "3\n0 5 7\n5 0",
         "line 3, column 4: expected the weight of row 2, column 3 but found the end of the file: too short for "
         "its node count 3, which calls for 9 weights, and the file holds 5"},
        {"a word among the weights", "2\n0 12abc\n1 0\n",
         "line 2, column 5: expected the weight of row 2, column 1 but found 'abc'"},
        {"a weight beyond a double", "2\n0 1e999 1 0",
         "line 2, column 3: expected the weight of row 1, column 2 but found '1e999', beyond the range of a double"},
        {"an empty file", "",
         "line 1, column 1: expected the node count, a whole number from 1 to 2147483647, but found the end of the file"},
        {"a leading word", "nodes 3",
         "line 1, column 1: expected the node count, a whole number from 1 to 2147483647, but found 'nodes'"},
        {"a zero count", "0\n",
         "line 1, column 1: expected the node count, a whole number from 1 to 2147483647, but found '0'"},
        {"a count beyond int", " 4294967296 0",
         "line 1, column 2: expected the node count, a whole number from 1 to 2147483647, but found '4294967296'"},
        {"a control character", "2\n0 \x01 1 0",
         "line 2, column 3: expected the weight of row 1, column 2 but found the byte 0x01"},
        {"a file far too short for its count", "100000\n0 1 2\n",
         "line 3, column 1: expected the weight of row 1, column 4 but found the end of the file: too short for "
         "its node count 100000, which calls for 10000000000 weights, and the file holds 3"},
        {"a count whose nodes alone would fill the memory", "2000000000\n0 1 2\n",
         "too short for its node count: the node count 2000000000 calls for 4000000000000000000 weights, at least "
         "7999999999999999999 bytes, but the file holds only 17 bytes"},
    };
    // The last row is refused by the size of the file, so its message has no line or column. A
    // weight needs at least one character, and a separator before the next: 4000000000000000000
    // weights take twice that less one byte, against the 11 + 6 = 17 bytes here.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.title);
        ScratchDirectory dir;
        const std::string fileName = dir.write("network.txt", c.text);
        EXPECT_EQ(readFailure(fileName), read + ": " + fileName + ": " + c.failure);
        // The reference refuses the same files; its text begins the message.
        const std::string reference = loadFailure(fileName);
        EXPECT_FALSE(reference.empty());
        // For a count such as 2000000000 the reference gives up at the allocation, before it can
        // find the file too short, so its text cannot begin the other message. In the other cases
        // rfind from position 0 tests for a prefix.
        if (reference != "Memory can not be allocated for graph matrix") {
            EXPECT_EQ(readFailure(fileName).rfind(reference, 0), 0u) << reference;
        }
    }
}

TEST(MatrixFile, FilesThatCannotBeOpenedAreNamedWithTheReason)
{
    ScratchDirectory dir;
    // A directory under the file's name must be refused as such, not read as an empty file.
    std::filesystem::create_directory(dir / "network.txt");
    EXPECT_EQ(readFailure(dir.file("network.txt")),
              "Graph file can not be opened for reading: " + dir.file("network.txt") + ": it is a directory");
    // The wording of this reason is left open: the message must start with the fixed part and have
    // something after it.
    const std::string missing = readFailure(dir.file("missing.txt"));
    const std::string named = "Graph file can not be opened for reading: " + dir.file("missing.txt") + ": ";
    EXPECT_EQ(missing.rfind(named, 0), 0u) << missing;
    EXPECT_GT(missing.size(), named.size());
}

// Both readers accept and refuse the same files and read the same links.
TEST(MatrixFile, AgreesWithTheReferenceOnEveryCorpusFile)
{
    for (const auto& entry : std::filesystem::directory_iterator(NODVAREL_FUZZ_CORPUS)) {
        SCOPED_TRACE(entry.path().filename().string());
        const std::string fileName = entry.path().string();
        const std::string reference = loadFailure(fileName);
        const std::string engine = readFailure(fileName);
        EXPECT_EQ(reference.empty(), engine.empty()) << reference << " / " << engine;
        // With either reader refusing the file there are no two results to compare.
        if (!reference.empty() || !engine.empty())
            continue;
        Graph graph(fileName);
        const Topology topology = readMatrixFile(fileName);
        ASSERT_EQ(topology.nodeCount, graph.nodeCount);
        // Walks the link list while the loops pass over the upper triangle in the same row-major
        // order, so a missing, extra or misplaced link shows up as a mismatch.
        std::size_t next = 0;
        for (int i = 0; i < graph.nodeCount; ++i) {
            for (int j = i + 1; j < graph.nodeCount; ++j) {
                const double w = graph.workWeights[i][j];
                // The reader's rule for a link: 0.5 counts and 999999 does not. The arcCount of
                // Graph leaves 0.5 out, so it cannot serve as the expected number of links.
                if (!(w >= 0.5 && w < 999999))
                    continue;
                // Must stop the test, since the next lines would index past the end of a list that
                // is too short.
                ASSERT_LT(next, topology.links.size());
                EXPECT_EQ(topology.links[next].from, i);
                EXPECT_EQ(topology.links[next].to, j);
                EXPECT_EQ(topology.links[next].weight, w);
                ++next;
            }
        }
        // Catches links left over at the end of the list, which the loops do not look at.
        EXPECT_EQ(next, topology.links.size());
    }
}

}  // namespace
