// nodvarel's command line: the Windows splitting of WinMain's one command
// line into arguments, and what the arguments ask for.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/command_line.h"

namespace {

using Arguments = std::vector<std::string>;

// A raw command line and the arguments expected from splitting it. An empty list means no argument
// at all, which differs from a list with one empty argument: two quotes alone give the latter.
struct SplitCase {
    const char* line;
    Arguments arguments;
};

// GoogleTest finds this function through the type of its argument and prints the line in place of
// the bytes of the struct.
void PrintTo(const SplitCase& c, std::ostream* out) { *out << c.line; }

class CommandLineSplit : public ::testing::TestWithParam<SplitCase> {};

TEST_P(CommandLineSplit, FollowsTheWindowsRules)
{
    // Backslashes act as escapes just before a quote: each pair there gives one backslash, and an
    // odd one left over makes the quote literal. So three and a quote give a backslash and a quote
    // character, while four and a quote give two backslashes and open a quoted part. Backslashes
    // elsewhere stay as they are, which keeps a Windows path whole. Inside quotes, a doubled quote
    // gives one quote character and ends the quoting, so the rest of that line splits at its
    // spaces.
    EXPECT_EQ(splitCommandLine(GetParam().line), GetParam().arguments);
}

// The rows from "a b c" to the two quotes are the runtime's own examples of
// its rules; the others are what nodvarel is given in practice.
const SplitCase splitCases[] = {
    {R"("a b c" d e)", {"a b c", "d", "e"}},
    {R"("ab\"c" "\\" d)", {"ab\"c", "\\", "d"}},
    {R"(a\\\b d"e f"g h)", {R"(a\\\b)", "de fg", "h"}},
    {R"(a\\\"b c d)", {R"(a\"b)", "c", "d"}},
    {R"(a\\\\"b c" d e)", {R"(a\\b c)", "d", "e"}},
    {R"(a"b"" c d)", {"ab\"", "c", "d"}},
    {"", {}},
    {" \t ", {}},
    {"Kdl.gml", {"Kdl.gml"}},
    {"--weight km  \t examples/Kdl.gml ", {"--weight", "km", "examples/Kdl.gml"}},
    {R"("my networks/Kdl.gml")", {"my networks/Kdl.gml"}},
    {R"("")", {""}},
    {R"(a "" b)", {"a", "", "b"}},
    {R"(C:\networks\Kdl.gml)", {R"(C:\networks\Kdl.gml)"}},
    {R"("C:\my networks\\" next)", {R"(C:\my networks\)", "next"}},
    {R"(trailing\)", {R"(trailing\)"}},
    {R"("unclosed quote runs to the end)", {"unclosed quote runs to the end"}},
};

// These cases get numbers for names, since the lines hold spaces, quotes and backslashes that a
// test name cannot have.
INSTANTIATE_TEST_SUITE_P(Lines, CommandLineSplit, ::testing::ValuesIn(splitCases));

// Arguments that must be accepted, with the request expected from them. An empty topology or
// weight stands for one that was not given.
struct RequestCase {
    const char* what;
    Arguments arguments;
    ProgramRequest::Action action;
    bool example;
    const char* topology;
    const char* weight;
};

void PrintTo(const RequestCase& c, std::ostream* out) { *out << c.what; }

class ProgramArguments : public ::testing::TestWithParam<RequestCase> {};

TEST_P(ProgramArguments, AskForWhatTheySay)
{
    const ProgramRequest request = parseProgramArguments(GetParam().arguments);
    // Checked first, so that a wrong refusal shows its message ahead of the field differences it
    // causes.
    EXPECT_EQ(request.error, "");
    EXPECT_EQ(request.action, GetParam().action);
    EXPECT_EQ(request.example, GetParam().example);
    EXPECT_EQ(request.topology, GetParam().topology);
    EXPECT_EQ(request.weight, GetParam().weight);
}

using Action = ProgramRequest::Action;

const RequestCase requestCases[] = {
    {"Nothing", {}, Action::Run, false, "", ""},
    {"Topology", {"Kdl.gml"}, Action::Run, false, "Kdl.gml", ""},
    {"WeightThenTopology", {"--weight", "hops", "Kdl.gml"}, Action::Run, false, "Kdl.gml", "hops"},
    {"TopologyThenWeight", {"Kdl.gml", "--weight", "km"}, Action::Run, false, "Kdl.gml", "km"},
    {"WeightAlone", {"--weight", "capacity"}, Action::Run, false, "", "capacity"},
    {"Example", {"--example"}, Action::Run, true, "", ""},
    {"Help", {"--help"}, Action::ShowHelp, false, "", ""},
    {"ShortHelp", {"-h"}, Action::ShowHelp, false, "", ""},
    {"HelpAfterATopology", {"Kdl.gml", "--help"}, Action::ShowHelp, false, "Kdl.gml", ""},
    {"Version", {"--version"}, Action::ShowVersion, false, "", ""},
    {"DashAloneIsAFileName", {"-"}, Action::Run, false, "-", ""},
};

// A test name takes letters, digits and underscores and must be unique, so what is a different
// single word in each row.
INSTANTIATE_TEST_SUITE_P(Requests, ProgramArguments, ::testing::ValuesIn(requestCases),
                         [](const auto& info) { return std::string(info.param.what); });

struct RefusalCase {
    const char* what;
    Arguments arguments;
    const char* saying;  // part of the message
};

void PrintTo(const RefusalCase& c, std::ostream* out) { *out << c.what; }

class WrongProgramArguments : public ::testing::TestWithParam<RefusalCase> {};

TEST_P(WrongProgramArguments, AreRefusedWithAMessageThatNamesThem)
{
    const ProgramRequest request = parseProgramArguments(GetParam().arguments);
    // Matching a part leaves the rest of the wording free. An accepted request fails here too,
    // because an empty error contains none of the expected texts.
    EXPECT_NE(request.error.find(GetParam().saying), std::string::npos) << request.error;
}

// The rows cover options that lack a value, have an empty one, are repeated or exclude each other.
// 4294967296 is 2 to the power of 32, one more than a 32-bit unsigned holds.
const RefusalCase refusalCases[] = {
    {"UnknownOption", {"--colour", "blue"}, "unknown option '--colour'"},
    {"WeightWithoutValue", {"Kdl.gml", "--weight"}, "--weight needs a value"},
    {"WeightEmpty", {"--weight", "", "Kdl.gml"}, "--weight needs a value"},
    {"WeightTwice", {"--weight", "km", "--weight", "hops"}, "twice"},
    {"TwoTopologies", {"a.gml", "b.gml"}, "'a.gml' and 'b.gml'"},
    {"EmptyTopology", {""}, "empty"},
    {"ExampleWithTopology", {"--example", "Kdl.gml"}, "--example"},
    {"ExampleWithWeight", {"--weight", "km", "--example"}, "--example"},
    {"ReportsWithoutFolder", {"Kdl.gml", "--reports"}, "--reports needs a folder"},
    {"ReportsEmpty", {"--reports", "", "Kdl.gml"}, "--reports needs a folder"},
    {"ReportsTwice", {"--reports", "a", "--reports", "b"}, "--reports is given twice"},
    {"ExampleWithReports", {"--example", "--reports", "out"}, "--example"},
    {"SeedWithoutNumber", {"Kdl.gml", "--seed"}, "--seed needs a number"},
    {"SeedNotANumber", {"--seed", "7x"}, "not '7x'"},
    {"SeedNegative", {"--seed", "-1"}, "not '-1'"},
    {"SeedTooLarge", {"--seed", "4294967296"}, "not '4294967296'"},
    {"SeedTwice", {"--seed", "1", "--seed", "2"}, "--seed is given twice"},
};

TEST(ProgramArguments, SeedIsTakenWhereverItStandsUpToTheLargestUnsigned)
{
    // The largest 32-bit value, one below the number that the refusals above reject.
    EXPECT_EQ(parseProgramArguments({"--seed", "4294967295", "Kdl.gml"}).seed, 4294967295u);
    // Seed 0 must arrive as a number that was given, whereas without the option the seed must test
    // false.
    const ProgramRequest request = parseProgramArguments({"Kdl.gml", "--seed", "0"});
    EXPECT_EQ(request.seed, 0u);
    EXPECT_EQ(request.topology, "Kdl.gml");
    EXPECT_FALSE(parseProgramArguments({"Kdl.gml"}).seed);
}

INSTANTIATE_TEST_SUITE_P(Requests, WrongProgramArguments, ::testing::ValuesIn(refusalCases),
                         [](const auto& info) { return std::string(info.param.what); });

TEST(ProgramArguments, ReportsFolderIsTakenWhereverItStands)
{
    // The last row shows that the word after --reports is taken as the folder even when it begins
    // with a dash.
    const std::pair<Arguments, std::string> cases[] = {
        {{"Kdl.gml"}, ""},
        {{"--reports", "out", "Kdl.gml"}, "out"},
        {{"Kdl.gml", "--reports", "/tmp/my reports"}, "/tmp/my reports"},
        {{"--weight", "km", "--reports", "-dash", "Kdl.gml"}, "-dash"},
    };
    for (const auto& [arguments, reports] : cases) {
        const ProgramRequest request = parseProgramArguments(arguments);
        EXPECT_EQ(request.error, "");
        EXPECT_EQ(request.reports, reports);
        EXPECT_EQ(request.topology, "Kdl.gml");
    }
}

TEST(ProgramUsage, NamesEveryOptionAndFormat)
{
    const std::string usage = programUsage;
    // Each text is looked for on its own, so a failure names the one that the usage text lacks.
    for (const char* part : {"--weight", "--reports", "--example", "--help", "--version", "TOPOLOGY", ".gml", ".edges", "km",
                             "hops", "network.txt", "XDG_DATA_HOME"})
        EXPECT_NE(usage.find(part), std::string::npos) << part;
}

}  // namespace
