// Load failures reach the programs as values: where in which file, what was
// expected and what was found; each program writes them out with its own
// prefix, so no text is cut back out of a message.

#include <gtest/gtest.h>

#include <string>

#include "app/computation_phase.h"
#include "app/run_result.h"
#include "app_test_support.h"
#include "topology/load_topology.h"
#include "topology/located_error.h"

namespace {

struct ProblemCase {
    const char* what;
    const char* fileName;
    const char* content;
    LoadProblem expected;  // fileName filled in by the test
    const char* withoutFile;
};

void PrintTo(const ProblemCase& c, std::ostream* out) { *out << c.what; }

class LoadProblems : public ::testing::TestWithParam<ProblemCase> {};

TEST_P(LoadProblems, AreThrownAsValuesAndWrittenWithOrWithoutTheFile)
{
    apptest::ScratchDirectory scratch;
    const ProblemCase& c = GetParam();
    const std::string file = scratch.write(c.fileName, c.content);
    LoadProblem expected = c.expected;
    expected.fileName = file;
    try {
        loadTopology(file);
        FAIL() << "loaded";
    } catch (const TopologyError& error) {
        const LoadProblem& problem = error.problem();
        EXPECT_EQ(problem.lead, expected.lead);
        EXPECT_EQ(problem.fileName, expected.fileName);
        EXPECT_EQ(problem.line, expected.line);
        EXPECT_EQ(problem.column, expected.column);
        EXPECT_EQ(problem.expected, expected.expected);
        EXPECT_EQ(problem.found, expected.found);
        EXPECT_EQ(describeWithoutFile(problem), c.withoutFile);
        const std::string lead = expected.lead.empty() ? "" : expected.lead + ": ";
        EXPECT_EQ(std::string(error.what()), lead + file + ": " + (c.withoutFile + lead.size()));
    }
    // The computation phase tells the same text, without the file: nodvarel
    // puts "nodvarel: FILE: " in front of it.
    EXPECT_EQ(computationPhase(file).report.failure, c.withoutFile);
}

const ProblemCase problemCases[] = {
    {"GmlExpectedBracket", "net.gml", "graph [\n  node [ id 1 ]\n  edge [ source 1 target ]\n]\n",
     {"", "", 3, 26, "a value (number, string or '[')", "']'", ""},
     "line 3, column 26: expected a value (number, string or '[') but found ']'"},
    {"MatrixWordForAWeight", "net.txt", "2\n0 x\n1 0\n",
     {"Graph can not be read to matrix from file", "", 2, 3, "", "", ""},
     "Graph can not be read to matrix from file: line 2, column 3: expected the weight of row 1, column 2 but found 'x'"},
};

INSTANTIATE_TEST_SUITE_P(Files, LoadProblems, ::testing::ValuesIn(problemCases),
                         [](const auto& info) { return std::string(info.param.what); });

TEST(LoadProblem, PlaceIsWrittenAsFarAsItIsKnown)
{
    LoadProblem problem;
    problem.fileName = "a.edges";
    problem.what = "cannot be read";
    EXPECT_EQ(describeWithFile(problem), "a.edges: cannot be read");
    problem.column = 4;  // a column without a line says nothing
    EXPECT_EQ(describeWithoutFile(problem), "cannot be read");
    problem.line = 7;
    EXPECT_EQ(describeWithFile(problem), "a.edges: line 7, column 4: cannot be read");
    problem.column = 0;
    problem.expected = "a number";
    problem.found = "'w'";
    EXPECT_EQ(describeWithoutFile(problem), "line 7: expected a number but found 'w'");
}

}  // namespace
