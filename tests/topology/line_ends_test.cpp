// Places in the messages of every reader whatever ends its lines, and inputs
// that are no regular file.

#include <gtest/gtest.h>

#include <filesystem>
#include <stdexcept>
#include <string>

#include "tests/topology/topology_test_support.h"
#include "topology/edge_list_file.h"
#include "topology/gml_file.h"

namespace {

using namespace topologytest;

std::string withLineEnds(std::string text, const std::string& end)
{
    std::string out;
    for (const char c : text) {
        if (c == '\n')
            out += end;
        else
            out += c;
    }
    return out;
}

// Before: a CR alone ended no line in any reader (the GML case below said
// "line 1, column 71"), and a CR LF counted once only because the LF did.
TEST(LineEnds, CrLfAndCrLfEachEndOneLineInEveryReader)
{
    struct Case {
        const char* name;
        std::string text;   // lines ended by '\n', rewritten for each kind of line end
        std::string place;  // where the message says the fault is
    };
    const Case cases[] = {
        {"net.gml", "graph [\nnode [ id 1 ]\nnode [ id 2 ]\n# \"a comment\nedge [ source 1 target 3 ]\n]\n",
         "line 5, column 24: edge target 3 is not the id of any node"},
        {"net.gml", "graph [\nnode [ id 1 label \"two\nlines\" ]\n\n\n?", "line 6, column 1: expected"},
        {"net.edges", "a b\n# comment\nb c\n\nc d 1 f\n", "line 5, column 7: expected end of line but found 'f'"},
        {"net.edges", "a b 1\n\n\n\nb\n", "line 5, column 2: expected a second node but found end of line"},
        {"net.txt", "2\n0\n1\n\n1 x\n", "line 5, column 3: expected the weight of row 2, column 2 but found 'x'"},
    };
    for (const Case& c : cases) {
        for (const std::string end : {"\n", "\r", "\r\n"}) {
            SCOPED_TRACE(std::string(c.name) + " with " + testing::PrintToString(end));
            const std::string failure = failureOf(c.name, withLineEnds(c.text, end));
            EXPECT_NE(failure.find(c.place), std::string::npos) << failure;
        }
    }
}

#ifndef _WIN32
// Before: /dev/zero read as GML or as an edge list grew to 2.1 GB before
// "out of memory". Now what is no regular file is read up to a limit.
TEST(PosixOnly, ADeviceIsReadUpToALimit)
{
    if (!std::filesystem::exists("/dev/zero"))
        GTEST_SKIP() << "no /dev/zero";
    const std::string expected = "/dev/zero: cannot be read: not a regular file, and longer than 256 MiB, the most "
                                 "read from a pipe or device";
    for (const bool gml : {true, false}) {
        std::string failure;
        try {
            if (gml)
                readGmlFile("/dev/zero", "");
            else
                readEdgeListFile("/dev/zero", true);
        } catch (const std::runtime_error& error) {
            failure = error.what();
        }
        EXPECT_EQ(failure, expected) << (gml ? "GML" : "edge list");
    }
}
#endif

}  // namespace
