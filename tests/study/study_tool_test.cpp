#include <gtest/gtest.h>

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <set>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include <signal.h>

#include "tests/app/child_process.h"
#include "tests/support/test_files.h"
#include "tools/study/progress_line.h"
#include "tools/study/study_csv.h"
#include "tools/study/study_options.h"

namespace {

using testsupport::readFile;
using testsupport::ScratchDirectory;

const std::string topologies = NODVAREL_TOPOLOGIES;

struct ToolRun {
    int exitCode;
    std::string output;
    std::string errors;
};

ToolRun runStudyTool(const ScratchDirectory& scratch, std::vector<std::string> arguments)
{
    arguments.insert(arguments.begin(), NODVAREL_STUDY_TOOL);
    const auto out = scratch / "stdout.txt";
    const auto err = scratch / "stderr.txt";
    apptest::ChildProcess child(arguments, scratch.path(), out, err, false);
    const int code = child.wait(std::chrono::minutes(2));
    return {code, readFile(out), readFile(err)};
}

std::vector<std::string> fields(const std::string& line)
{
    std::vector<std::string> result;
    std::stringstream in(line);
    std::string field;
    while (std::getline(in, field, ','))
        result.push_back(field);
    if (!line.empty() && line.back() == ',')
        result.push_back("");
    return result;
}

// The same seed writes the same bytes whatever the thread count, and every
// row is what the header says.
TEST(StudyTool, SameSeedSameCsvAtOneAndEightThreads)
{
    ScratchDirectory scratch;
    const std::vector<std::string> common{"--file", topologies + "/Surfnet.gml", "--sizes", "6-8,12", "--groups",
                                          "40", "--seed", "2024"};
    auto with = [&](std::vector<std::string> more) {
        std::vector<std::string> arguments = common;
        arguments.insert(arguments.end(), more.begin(), more.end());
        return arguments;
    };
    const ToolRun one = runStudyTool(scratch, with({"--threads", "1", "--out", "one.csv"}));
    ASSERT_EQ(one.exitCode, 0) << one.errors;
    const ToolRun eight = runStudyTool(scratch, with({"--threads", "8", "--out", "eight.csv"}));
    ASSERT_EQ(eight.exitCode, 0) << eight.errors;
    const std::string csv = readFile(scratch / "one.csv");
    EXPECT_EQ(readFile(scratch / "eight.csv"), csv);

    const std::vector<std::string> lines = testsupport::readLines(scratch / "one.csv");
    ASSERT_EQ(lines.size(), 1u + 4 * 40 * 4);
    EXPECT_EQ(lines[0], "size,group,tree,members,source,cost,links,max_delay,mean_delay");
    const char* trees[] = {"shared", "spt", "approx", "steiner"};
    const int sizes[] = {6, 7, 8, 12};
    for (std::size_t i = 1; i < lines.size(); ++i) {
        const std::vector<std::string> row = fields(lines[i]);
        ASSERT_EQ(row.size(), 9u) << lines[i];
        const std::size_t index = i - 1;
        EXPECT_EQ(row[0], std::to_string(sizes[index / 160]));
        EXPECT_EQ(row[1], std::to_string(index / 4 % 40 + 1));
        EXPECT_EQ(row[2], trees[index % 4]);
        std::stringstream memberText(row[3]);
        std::set<int> members;
        for (int m; memberText >> m;) {
            EXPECT_GE(m, 1);
            EXPECT_LE(m, 50);
            members.insert(m);
        }
        EXPECT_EQ(members.size(), static_cast<std::size_t>(sizes[index / 160])) << lines[i];
        EXPECT_EQ(members.count(std::stoi(row[4])), 1u) << lines[i];
        const bool emptySteiner = row[2] == "steiner" && row[0] == "12";
        EXPECT_EQ(row[5].empty(), emptySteiner) << lines[i];
        EXPECT_EQ(row[8].empty(), emptySteiner) << lines[i];
        if (!emptySteiner) {
            EXPECT_GE(std::stoi(row[6]), static_cast<int>(members.size()) - 1);
            EXPECT_LE(std::stod(row[7]), std::stod(row[5]));
        }
    }
    EXPECT_NE(one.output.find("size  tree"), std::string::npos);
    EXPECT_NE(one.output.find("  12  steiner          -        -            -        -"), std::string::npos) << one.output;
    EXPECT_NE(one.output.find("No steiner tree and no cost ratios for size 12"), std::string::npos);
}

struct FailureCase {
    std::vector<std::string> arguments;
    int exitCode;
    std::string message;  // part of standard error
};

// Every failure names what is wrong, exits with 1 for the input and 2 for
// the command line, and leaves an older study.csv as it was, with no
// temporary file beside it.
// The thread count it prints is that of the threads that ran: one per
// group at most.
TEST(StudyTool, TellsTheThreadsThatRan)
{
    ScratchDirectory scratch;
    const ToolRun two = runStudyTool(scratch, {"--file", topologies + "/Abilene.gml", "--sizes", "6", "--groups", "2",
                                               "--threads", "15", "--out", "two.csv"});
    ASSERT_EQ(two.exitCode, 0) << two.errors;
    EXPECT_NE(two.output.find("; 2 groups (2 per size), seed 1, 2 threads, "), std::string::npos) << two.output;
}

// --exact-up-to: groups of 12 get their exact tree, and cost ratios.
TEST(StudyTool, ExactTreesUpToTheGivenSize)
{
    ScratchDirectory scratch;
    const ToolRun run = runStudyTool(scratch, {"--file", topologies + "/Surfnet.gml", "--sizes", "12", "--groups", "3",
                                               "--exact-up-to", "12", "--trees", "steiner,approx", "--out", "s.csv"});
    ASSERT_EQ(run.exitCode, 0) << run.errors;
    const std::vector<std::string> lines = testsupport::readLines(scratch / "s.csv");
    ASSERT_EQ(lines.size(), 1u + 3 * 2);
    for (std::size_t i = 1; i < lines.size(); ++i) {
        const std::vector<std::string> row = fields(lines[i]);
        ASSERT_EQ(row.size(), 9u) << lines[i];
        EXPECT_FALSE(row[5].empty()) << lines[i];
    }
    EXPECT_EQ(run.output.find("No steiner tree"), std::string::npos) << run.output;
    EXPECT_NE(run.output.find("  12  steiner      1.000    1.000"), std::string::npos) << run.output;
}

TEST(StudyTool, FailuresNameTheirCauseAndLeaveNoCsv)
{
    ScratchDirectory scratch;
    scratch.write("broken.gml", "graph [\n  node [ id 0 ]\n  edge [ source 0 target 7 ]\n]\n");
    scratch.write("short.txt", "3\n0 1 x\n");
    const std::string abilene = topologies + "/Abilene.gml";
    const std::vector<FailureCase> cases{
        {{}, 2, "no topology: give it with --file TOPOLOGY"},
        {{"--file", abilene, "--groups", "abc"}, 2, "--groups: expected a whole number from 1 to 10000000, not 'abc'"},
        {{"--file", abilene, "--groups", "0"}, 2, "--groups: expected a whole number"},
        {{"--file", abilene, "--sizes", "9-6"}, 2, "--sizes: the range '9-6' runs backwards"},
        {{"--file", abilene, "--sizes", "1"}, 2, "--sizes: expected a whole number from 2"},
        {{"--file", abilene, "--sizes", "6-"}, 2, "--sizes: expected a whole number"},
        {{"--file", abilene, "--trees", "shared,mst"}, 2, "--trees: unknown tree 'mst'"},
        {{"--file", abilene, "--plot", "study.jpg"}, 2, "--plot: the picture must be a .png or .svg file"},
        {{"--file", abilene, "--threads"}, 2, "--threads needs a value"},
        {{"--file", abilene, "--threads", "-3"}, 2, "--threads: expected a whole number from 1 to 1024"},
        {{"--file", abilene, "--seed", "12x"}, 2, "--seed: expected a whole number"},
        {{"--file", abilene, "--exact-up-to", "17"}, 2, "--exact-up-to: expected a whole number from 1 to 16"},
        {{"--file", abilene, "--colour", "red"}, 2, "unknown option '--colour'"},
        {{"--file", "missing.gml"}, 1, "missing.gml"},
        {{"--file", "broken.gml"}, 1, "broken.gml: line 3"},
        {{"--file", "short.txt"}, 1, "study: short.txt: Graph can not be read to matrix from file: line 2, column 5"},
        {{"--file", abilene, "--sizes", "6,12"}, 1, "no connected part holds a group of 12 nodes: the largest has 11"},
        {{"--file", abilene, "--weight", "colour"}, 1, "line 118: link 1 - 2 (\"New York\" - \"Chicago\") has no colour"},
        {{"--file", abilene, "--out", "no/such/dir/study.csv"}, 1, "no/such/dir/study.csv: cannot be written"},
        {{"--file", abilene, "--plot", "no/such/dir/study.png"}, 1, "no/such/dir/study.png: cannot be written"},
    };
    for (const FailureCase& c : cases) {
        scratch.write("study.csv", "older study\n");
        const ToolRun run = runStudyTool(scratch, c.arguments);
        std::string line;
        for (const std::string& a : c.arguments)
            line += a + " ";
        SCOPED_TRACE(line);
        EXPECT_EQ(run.exitCode, c.exitCode);
        EXPECT_EQ(run.errors.rfind("nodvarel-study: ", 0), 0u) << run.errors;
        EXPECT_NE(run.errors.find(c.message), std::string::npos) << run.errors;
        EXPECT_EQ(run.errors.find("Try 'nodvarel-study --help'") != std::string::npos, c.exitCode == 2);
        EXPECT_EQ(readFile(scratch / "study.csv"), "older study\n");
        for (const auto& entry : std::filesystem::directory_iterator(scratch.path()))
            EXPECT_EQ(entry.path().filename().string().find(".part"), std::string::npos) << entry.path();
    }
}

// The files are made only once the trees are built, so a run stopped on its
// way leaves the older CSV and nothing else.
TEST(StudyTool, AnInterruptedRunLeavesNothingBehind)
{
    ScratchDirectory scratch;
    scratch.write("study.csv", "older study\n");
    const auto out = scratch / "stdout.txt";
    const auto err = scratch / "stderr.txt";
    apptest::ChildProcess child({NODVAREL_STUDY_TOOL, "--file", topologies + "/Kdl.gml", "--threads", "2", "--plot",
                                 "study.png"},
                                scratch.path(), out, err, false);
    std::this_thread::sleep_for(std::chrono::milliseconds(500));
    ::kill(child.pid(), SIGINT);
    EXPECT_EQ(child.wait(std::chrono::seconds(30)), -1) << "ended through the signal";
    EXPECT_EQ(readFile(scratch / "study.csv"), "older study\n");
    std::set<std::string> names;
    for (const auto& entry : std::filesystem::directory_iterator(scratch.path()))
        names.insert(entry.path().filename().string());
    EXPECT_EQ(names, (std::set<std::string>{"stderr.txt", "stdout.txt", "study.csv"}));
}

// A symbolic link (as /dev/stdout is) is written through, not replaced by a
// renamed file.
TEST(StudyTool, WritesThroughASymbolicLink)
{
    ScratchDirectory scratch;
    scratch.write("target.csv", "older study\n");
    std::filesystem::create_symlink("target.csv", scratch / "link.csv");
    const ToolRun run = runStudyTool(
        scratch, {"--file", topologies + "/Abilene.gml", "--sizes", "6", "--groups", "3", "--out", "link.csv"});
    EXPECT_EQ(run.exitCode, 0) << run.errors;
    EXPECT_TRUE(std::filesystem::is_symlink(scratch / "link.csv"));
    EXPECT_EQ(readFile(scratch / "target.csv").rfind("size,group,tree,members,source,cost,links,max_delay,mean_delay\n", 0),
              0u);
}

TEST(StudyTool, HelpAndVersion)
{
    ScratchDirectory scratch;
    const ToolRun help = runStudyTool(scratch, {"--help"});
    EXPECT_EQ(help.exitCode, 0);
    EXPECT_EQ(help.output, studyUsage);
    const ToolRun version = runStudyTool(scratch, {"--version"});
    EXPECT_EQ(version.exitCode, 0);
    EXPECT_EQ(version.output.rfind("nodvarel-study ", 0), 0u);
}

TEST(StudyOptions, ReadsEveryOptionInBothForms)
{
    const StudyOptions defaults = parseStudyOptions({"--file", "net.gml"}, 6);
    EXPECT_EQ(defaults.sizes, (std::vector<int>{6, 7, 8, 9, 10, 11}));
    EXPECT_EQ(defaults.groups, 1000);
    EXPECT_EQ(defaults.threads, 6);
    EXPECT_EQ(defaults.out, "study.csv");
    EXPECT_EQ(defaults.trees, (TreeSelection{true, true, true, true}));
    EXPECT_EQ(defaults.exactUpTo, 11);
    EXPECT_EQ(parseStudyOptions({"--file", "a", "--exact-up-to=16"}, 1).exactUpTo, 16);

    const StudyOptions given =
        parseStudyOptions({"--file=net.edges", "--weight", "hops", "--sizes=12,3-5,4", "--groups", "7", "--seed",
                           "18446744073709551615", "--threads=3", "--trees", "steiner,spt", "--out=a.csv", "--plot",
                           "b.svg"},
                          6);
    EXPECT_EQ(given.file, "net.edges");
    EXPECT_EQ(given.weight, "hops");
    EXPECT_EQ(given.sizes, (std::vector<int>{12, 3, 4, 5}));
    EXPECT_EQ(given.groups, 7);
    EXPECT_EQ(given.seed, 18446744073709551615ull);
    EXPECT_EQ(given.threads, 3);
    EXPECT_EQ(given.trees, (TreeSelection{false, true, false, true}));
    EXPECT_EQ(given.out, "a.csv");
    EXPECT_EQ(given.plot, "b.svg");
    EXPECT_TRUE(parseStudyOptions({"--help"}, 1).help);
    EXPECT_THROW(parseStudyOptions({"--help=yes"}, 1), CommandLineError);
    EXPECT_THROW(parseStudyOptions({"--file", "a", "--seed", "18446744073709551616"}, 1), CommandLineError);
}

TEST(StudyCsv, RowsPerGroupAndTreeInShortestExactNumbers)
{
    GroupOutcome outcome;
    outcome.size = 12;
    outcome.group = 3;
    outcome.members = {4, 0, 9};
    outcome.source = 0;
    outcome.trees[treeIndex(TreeKind::Shared)] = TreeMeasure{0.1 + 0.2, 5, 2.5, 1.0 / 3.0};
    outcome.trees[treeIndex(TreeKind::Approximate)] = TreeMeasure{1e6, 4, 700, 650};
    std::ostringstream out;
    writeStudyCsv(out, {outcome}, {true, false, true, true});
    EXPECT_EQ(out.str(),
              "size,group,tree,members,source,cost,links,max_delay,mean_delay\n"
              "12,3,shared,5 1 10,1,0.30000000000000004,5,2.5,0.3333333333333333\n"
              "12,3,approx,5 1 10,1,1000000,4,700,650\n"
              "12,3,steiner,5 1 10,1,,,,\n");
}

TEST(ProgressLine, OnlyOnATerminalAndOnlyAfterASecond)
{
    for (bool shown : {false, true}) {
        std::FILE* file = std::tmpfile();
        ASSERT_NE(file, nullptr);
        ProgressLine progress(file, shown);
        progress.update(10, 100);
        EXPECT_EQ(std::ftell(file), 0) << "drawn within the first second";
        std::this_thread::sleep_for(std::chrono::milliseconds(1100));
        progress.update(50, 100);
        progress.finish();
        std::rewind(file);
        char text[256] = {};
        const std::size_t length = std::fread(text, 1, sizeof text - 1, file);
        std::fclose(file);
        const std::string line(text, length);
        if (!shown) {
            EXPECT_TRUE(line.empty()) << line;
        } else {
            EXPECT_EQ(line.rfind("\r50 of 100 groups, ", 0), 0u) << line;
            EXPECT_NE(line.find("groups/s, 0:01 left"), std::string::npos) << line;
            EXPECT_EQ(line.substr(line.size() - 4), "\r\033[K");
        }
    }
}

}  // namespace
