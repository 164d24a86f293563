/*
 * Tests the study program from outside and some of its parts from inside. The StudyTool tests
 * start it as a child process through runStudyTool, in a scratch directory of their own, and judge
 * it by its exit code, its two output streams and the files it leaves. The remaining tests call
 * the option parser, the CSV writer and the progress line directly. Relative names in a run's
 * arguments refer to the scratch directory, so inputs have to be placed there before the run.
 */
#include <gtest/gtest.h>

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <map>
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

// What one finished run left behind. The tests print errors or output with a failed check, so that
// the program's own words explain it.
struct ToolRun {
    int exitCode;
    std::string output;
    std::string errors;
};

// Runs the program to its end, waiting up to two minutes. Runs in the same directory share the
// names stdout.txt and stderr.txt, so both texts are read into the result before returning, and an
// earlier ToolRun keeps its own.
ToolRun runStudyTool(const ScratchDirectory& scratch, std::vector<std::string> arguments)
{
    arguments.insert(arguments.begin(), NODVAREL_STUDY_TOOL);
    const auto out = scratch / "stdout.txt";
    const auto err = scratch / "stderr.txt";
    apptest::ChildProcess child(arguments, scratch.path(), out, err, false);
    const int code = child.wait(std::chrono::minutes(2));
    return {code, readFile(out), readFile(err)};
}

// Splits at each comma and knows nothing of quotes, which is enough for the network names used
// with it here.
std::vector<std::string> fields(const std::string& line)
{
    std::vector<std::string> result;
    std::stringstream in(line);
    std::string field;
    while (std::getline(in, field, ','))
        result.push_back(field);
    // getline yields no field after a final comma. For "12,,,," it gives four fields and this adds
    // the fifth, so a row with blank measures at its end still has its full width.
    if (!line.empty() && line.back() == ',')
        result.push_back("");
    return result;
}

// The same seed writes the same bytes whatever the thread count, and every
// row is what the header says.
TEST(StudyTool, SameSeedSameCsvAtOneAndEightThreads)
{
    ScratchDirectory scratch;
    // The range and the single size give four sizes, 6, 7, 8 and 12, with 40 groups each. The last
    // lies above the default limit for exact trees, so the blank Steiner fields are covered too.
    const std::vector<std::string> common{"--file", topologies + "/Surfnet.gml", "--sizes", "6-8,12", "--groups",
                                          "40", "--seed", "2024"};
    auto with = [&](std::vector<std::string> more) {
        std::vector<std::string> arguments = common;
        arguments.insert(arguments.end(), more.begin(), more.end());
        return arguments;
    };
    const ToolRun one = runStudyTool(scratch, with({"--threads", "1", "--out", "one.csv"}));
    ASSERT_EQ(one.exitCode, 0) << one.errors;
    const std::string csv = readFile(scratch / "one.csv");
    // Whatever the threads, and however far they run ahead of the rows written.
    for (const char* threads : {"2", "8"}) {
        const ToolRun more = runStudyTool(scratch, with({"--threads", threads, "--out", "more.csv"}));
        ASSERT_EQ(more.exitCode, 0) << more.errors;
        EXPECT_EQ(readFile(scratch / "more.csv"), csv) << threads << " threads";
    }

    const std::vector<std::string> lines = testsupport::readLines(scratch / "one.csv");
    // A header, then 4 sizes times 40 groups times 4 trees: 641 lines.
    ASSERT_EQ(lines.size(), 1u + 4 * 40 * 4);
    EXPECT_EQ(lines[0], "network,size,group,tree,members,source,cost,links,max_delay,mean_delay");
    const char* trees[] = {"shared", "spt", "approx", "steiner"};
    const int sizes[] = {6, 7, 8, 12};
    for (std::size_t i = 1; i < lines.size(); ++i) {
        std::vector<std::string> row = fields(lines[i]);
        ASSERT_EQ(row.size(), 10u) << lines[i];
        EXPECT_EQ(row[0], "Surfnet");
        // With the network dropped, the columns below are one less than in the header: row[0] is
        // the size, row[5] the cost and row[8] the mean delay.
        row.erase(row.begin());
        // Rows run by size, then group, then tree, so a size fills 160 rows. Index 165 is size 7
        // (165 / 160 = 1), group 2 (165 / 4 = 41, 41 % 40 + 1) and tree spt (165 % 4 = 1).
        const std::size_t index = i - 1;
        EXPECT_EQ(row[0], std::to_string(sizes[index / 160]));
        EXPECT_EQ(row[1], std::to_string(index / 4 % 40 + 1));
        EXPECT_EQ(row[2], trees[index % 4]);
        // Members are separated by spaces and numbered from 1. The set drops repeats, so comparing
        // its size with the group's size also shows that the members are distinct.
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
        // The blank fields of a missing Steiner tree must not reach stoi or stod, which throw on
        // empty text.
        if (!emptySteiner) {
            // A tree over m members has at least m - 1 links. The longest delay is that of one
            // path within the tree, so it cannot exceed the cost of the whole tree.
            EXPECT_GE(std::stoi(row[6]), static_cast<int>(members.size()) - 1);
            EXPECT_LE(std::stod(row[7]), std::stod(row[5]));
        }
    }
    // The printed table keeps a row for the size without exact trees, with a count of 0 and dashes
    // for the figures.
    EXPECT_NE(one.output.find("size  tree"), std::string::npos);
    EXPECT_NE(one.output.find("  12  steiner        0        -        -        -        -          -        -        -        -"),
              std::string::npos)
        << one.output;
    EXPECT_NE(one.output.find("for size 12 the cheapest tree built for the group"), std::string::npos) << one.output;
}

// One failing command line, with the exit code and the message it must give.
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
    // Fifteen threads are asked for but there are only two groups, so the summary has to say 2
    // threads.
    const ToolRun two = runStudyTool(scratch, {"--file", topologies + "/Abilene.gml", "--sizes", "6", "--groups", "2",
                                               "--threads", "15", "--out", "two.csv"});
    ASSERT_EQ(two.exitCode, 0) << two.errors;
    EXPECT_NE(two.output.find("; 2 groups (2 per size), seed 1, 2 threads, "), std::string::npos) << two.output;
}

// --exact-up-to: groups of 12 get their exact tree, and cost ratios.
TEST(StudyTool, ExactTreesUpToTheGivenSize)
{
    ScratchDirectory scratch;
    // Size 12 is above the default limit of 11, so only the option can bring exact trees here.
    const ToolRun run = runStudyTool(scratch, {"--file", topologies + "/Surfnet.gml", "--sizes", "12", "--groups", "3",
                                               "--exact-up-to", "12", "--trees", "steiner,approx", "--out", "s.csv"});
    ASSERT_EQ(run.exitCode, 0) << run.errors;
    const std::vector<std::string> lines = testsupport::readLines(scratch / "s.csv");
    // Two kinds of tree are chosen, so three groups give six rows after the header.
    ASSERT_EQ(lines.size(), 1u + 3 * 2);
    for (std::size_t i = 1; i < lines.size(); ++i) {
        const std::vector<std::string> row = fields(lines[i]);
        ASSERT_EQ(row.size(), 10u) << lines[i];
        // The network column is still in place in this row, which puts the cost at index 6.
        EXPECT_FALSE(row[6].empty()) << lines[i];  // the cost
    }
    // The note that exact trees stop at some size must be absent, as the one size studied is
    // within the limit.
    EXPECT_EQ(run.output.find("Best cost: the exact Steiner tree's, for groups of up to"), std::string::npos)
        << run.output;
    // All three groups are counted, and the ratios are 1.000 because the exact tree is itself the
    // best cost.
    EXPECT_NE(run.output.find("  12  steiner        3    1.000    1.000    1.000    1.000"), std::string::npos)
        << run.output;
}

TEST(StudyTool, FailuresNameTheirCauseAndLeaveNoCsv)
{
    ScratchDirectory scratch;
    scratch.write("broken.gml", "graph [\n  node [ id 0 ]\n  edge [ source 0 target 7 ]\n]\n");
    scratch.write("short.txt", "3\n0 1 x\n");
    const std::string abilene = topologies + "/Abilene.gml";
    // A copy in the scratch directory, so that a run which did overwrite its input would not
    // damage the topology the other tests read.
    std::filesystem::copy_file(abilene, scratch / "victim.gml");
    std::filesystem::create_directory(scratch / "nets");
    std::filesystem::copy_file(abilene, scratch / "nets" / "a.gml");
    // A second name for the same file. Together with the ./nets/../victim.gml case it shows that
    // an output is compared with the input as a file, not as a piece of text.
    std::filesystem::create_symlink("victim.gml", scratch / "alias.csv");
    // Cases with code 2 can be told from the command line and the names in it; those with code 1
    // come from reading the input, fitting the groups into it or opening an output.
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
        {{"--file", abilene, "--plot-kind", "pie"}, 2, "--plot-kind: expected ratios, cdf or summary, not 'pie'"},
        {{"--file", "victim.gml", "--out", "victim.gml"}, 2, "--out victim.gml is the topology victim.gml"},
        {{"--file", "victim.gml", "--out", "./nets/../victim.gml"}, 2, "is the topology victim.gml"},
        {{"--file", "victim.gml", "--link-load", "alias.csv"}, 2, "--link-load alias.csv is the topology"},
        {{"--file", "nets", "--link-load", "nets/a.gml"}, 2, "--link-load nets/a.gml is the topology nets/a.gml"},
        {{"--file", abilene, "--out", "same.png", "--plot", "./same.png"}, 2,
         "--plot ./same.png is the file of --out same.png"},
        {{"--file", abilene, "--plot", "p.svg", "--link-load", "p.svg"}, 2, "each output needs its own file"},
        {{"--file", "missing-folder/"}, 1, "missing-folder/"},
    };
    for (const FailureCase& c : cases) {
        // Written afresh for each case, so that damage done by one case is not blamed on the next.
        scratch.write("study.csv", "older study\n");
        const ToolRun run = runStudyTool(scratch, c.arguments);
        std::string line;
        for (const std::string& a : c.arguments)
            line += a + " ";
        // Adds the command line to the failures below, which would otherwise not show which case
        // they belong to.
        SCOPED_TRACE(line);
        EXPECT_EQ(run.exitCode, c.exitCode);
        // A result of 0 from rfind with start 0 means that the text begins with this prefix, so
        // the program's name comes first on standard error.
        EXPECT_EQ(run.errors.rfind("nodvarel-study: ", 0), 0u) << run.errors;
        EXPECT_NE(run.errors.find(c.message), std::string::npos) << run.errors;
        // The hint to try --help belongs to command line errors alone: it must be there with code
        // 2 and missing with code 1.
        EXPECT_EQ(run.errors.find("Try 'nodvarel-study --help'") != std::string::npos, c.exitCode == 2);
        EXPECT_EQ(readFile(scratch / "study.csv"), "older study\n");
        // Checked after every case, though it matters most for those that name victim.gml or its
        // link as an output.
        EXPECT_EQ(readFile(scratch / "victim.gml"), readFile(abilene));
        // A temporary file has .part in its name, and none may remain, whichever step the run
        // failed at.
        for (const auto& entry : std::filesystem::directory_iterator(scratch.path()))
            EXPECT_EQ(entry.path().filename().string().find(".part"), std::string::npos) << entry.path();
    }
}

// The CSV is written beside its name as the groups complete: a run stopped
// on its way removes that file, leaves the older CSV, and exits with 130.
TEST(StudyTool, AnInterruptedRunLeavesNothingBehind)
{
    ScratchDirectory scratch;
    scratch.write("study.csv", "older study\n");
    const auto out = scratch / "stdout.txt";
    const auto err = scratch / "stderr.txt";
    // No --groups is given, so the default of 1000 applies, which on this network has to keep the
    // run busy until the signal comes.
    apptest::ChildProcess child({NODVAREL_STUDY_TOOL, "--file", topologies + "/Kdl.gml", "--threads", "2", "--plot",
                                 "study.png"},
                                scratch.path(), out, err, false);
    // Gives the program time to start and get to work. The run must still be going after the wait,
    // since one that had ended by itself would not give 130.
    std::this_thread::sleep_for(std::chrono::milliseconds(500));
    ::kill(child.pid(), SIGINT);
    EXPECT_EQ(child.wait(std::chrono::seconds(30)), 130);
    EXPECT_EQ(readFile(scratch / "study.csv"), "older study\n");
    // The whole directory is compared, so a leftover under any name fails the test. The picture
    // asked for with --plot must not be there either.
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
    // The link's target is relative to the link's own directory, so it leads to the target.csv
    // written above.
    std::filesystem::create_symlink("target.csv", scratch / "link.csv");
    const ToolRun run = runStudyTool(
        scratch, {"--file", topologies + "/Abilene.gml", "--sizes", "6", "--groups", "3", "--out", "link.csv"});
    EXPECT_EQ(run.exitCode, 0) << run.errors;
    EXPECT_TRUE(std::filesystem::is_symlink(scratch / "link.csv"));
    // The new content must have arrived in the target itself. Checking the link alone would not
    // show that, because reading it follows it.
    EXPECT_EQ(readFile(scratch / "target.csv").rfind("network,size,group,tree,members,source,cost,links,max_delay,mean_delay\n", 0),
              0u);
}

// A folder of three networks (and a file that is none) gives, in name
// order, each network's rows as a run on that file alone writes them; the
// link loads of a kind summed over the links equal the link counts of that
// kind's trees in the CSV.
TEST(StudyTool, AFolderOfNetworksGivesEachNetworksRowsAndItsLinkLoads)
{
    ScratchDirectory scratch;
    std::filesystem::create_directory(scratch / "nets");
    const std::vector<std::string> names{"Abilene", "Sprint", "Surfnet"};
    // Copied out of name order, so that the order expected below does not simply follow the order
    // in which the files were made.
    for (const std::string& name : {names[2], names[0], names[1]})
        std::filesystem::copy_file(topologies + "/" + name + ".gml", scratch / "nets" / (name + ".gml"));
    scratch.write("nets/notes.md", "not a network\n");
    // The sizes here include 12, which only the last run uses. The others append --sizes 6,9, and
    // the later option replaces the earlier one.
    const std::vector<std::string> common{"--sizes", "6,9,12", "--groups", "15", "--seed", "5", "--threads", "3"};
    auto with = [&](const std::vector<std::string>& more) {
        std::vector<std::string> arguments = common;
        arguments.insert(arguments.end(), more.begin(), more.end());
        return arguments;
    };
    const ToolRun all = runStudyTool(scratch, with({"--file", "nets", "--out", "all.csv", "--link-load", "load.csv",
                                                    "--sizes", "6,9"}));
    ASSERT_EQ(all.exitCode, 0) << all.errors;
    std::string expected = "network,size,group,tree,members,source,cost,links,max_delay,mean_delay\n";
    for (const std::string& name : names) {
        const ToolRun alone = runStudyTool(
            scratch, with({"--file", "nets/" + name + ".gml", "--out", name + ".csv", "--sizes", "6,9"}));
        ASSERT_EQ(alone.exitCode, 0) << alone.errors;
        const std::string csv = readFile(scratch / (name + ".csv"));
        ASSERT_EQ(csv.rfind("network,", 0), 0u);
        // Cuts off the header of the single run, since the combined CSV has just one at its top.
        expected += csv.substr(csv.find('\n') + 1);
        EXPECT_NE(all.output.find("nets/" + name + ".gml: "), std::string::npos) << all.output;
    }
    EXPECT_EQ(readFile(scratch / "all.csv"), expected);
    // 3 networks times 2 sizes times 15 groups make 90.
    EXPECT_NE(all.output.find("All 3 networks: 90 groups"), std::string::npos) << all.output;

    // Per network and kind, the sum of the trees' link counts.
    std::map<std::pair<std::string, std::string>, long long> treeLinks, loads;
    const std::vector<std::string> rows = testsupport::readLines(scratch / "all.csv");
    for (std::size_t i = 1; i < rows.size(); ++i) {
        const std::vector<std::string> row = fields(rows[i]);
        // Column 7 is the link count. It is filled for Steiner rows as well, because sizes 6 and 9
        // are within the default limit for exact trees; a blank would make stoll throw.
        treeLinks[{row[0], row[3]}] += std::stoll(row[7]);
    }
    const std::vector<std::string> loadRows = testsupport::readLines(scratch / "load.csv");
    ASSERT_FALSE(loadRows.empty());
    EXPECT_EQ(loadRows[0], "network,link_from,link_to,weight,shared,spt,approx,steiner");
    const char* kinds[] = {"shared", "spt", "approx", "steiner"};
    // After the network, the two ends and the weight, columns 4 to 7 hold one load for each kind,
    // in the order of kinds.
    for (std::size_t i = 1; i < loadRows.size(); ++i) {
        const std::vector<std::string> row = fields(loadRows[i]);
        ASSERT_EQ(row.size(), 8u) << loadRows[i];
        for (int k = 0; k < 4; ++k)
            loads[{row[0], kinds[k]}] += std::stoll(row[4 + k]);
    }
    // A tree of 5 links adds one to the load of 5 links, so both ways of counting reach the same
    // sum for a network and kind.
    EXPECT_EQ(loads, treeLinks);
    // 3 networks times 4 kinds. Without this, two empty maps would pass as equal.
    EXPECT_EQ(treeLinks.size(), 12u);

    // Sprint (11 nodes) holds no group of 12: left out of a study of many, an error alone.
    const ToolRun skipping = runStudyTool(scratch, with({"--file", "nets", "--out", "skip.csv"}));
    ASSERT_EQ(skipping.exitCode, 0) << skipping.errors;
    EXPECT_NE(skipping.errors.find("Sprint.gml: no connected part holds a group of 12 nodes: the largest has 11; left out"),
              std::string::npos)
        << skipping.errors;
    EXPECT_NE(skipping.output.find("Left out, no connected part holds every size: Abilene Sprint"), std::string::npos)
        << skipping.output;
    EXPECT_EQ(readFile(scratch / "skip.csv").find("Sprint,"), std::string::npos);
}

TEST(StudyTool, HelpAndVersion)
{
    ScratchDirectory scratch;
    const ToolRun help = runStudyTool(scratch, {"--help"});
    EXPECT_EQ(help.exitCode, 0);
    EXPECT_EQ(help.output, studyUsage);
    const ToolRun version = runStudyTool(scratch, {"--version"});
    EXPECT_EQ(version.exitCode, 0);
    // Only the start is compared, so the test holds when the version number changes.
    EXPECT_EQ(version.output.rfind("nodvarel-study ", 0), 0u);
}

TEST(StudyOptions, ReadsEveryOptionInBothForms)
{
    // The second argument is the thread count used when --threads is not given, as the check for 6
    // below shows.
    const StudyOptions defaults = parseStudyOptions({"--file", "net.gml"}, 6);
    EXPECT_EQ(defaults.sizes, (std::vector<int>{6, 7, 8, 9, 10, 11}));
    EXPECT_EQ(defaults.groups, 1000);
    EXPECT_EQ(defaults.threads, 6);
    EXPECT_EQ(defaults.out, "study.csv");
    EXPECT_EQ(defaults.trees, (TreeSelection{true, true, true, true}));
    EXPECT_EQ(defaults.exactUpTo, 11);
    EXPECT_EQ(parseStudyOptions({"--file", "a", "--exact-up-to=16"}, 1).exactUpTo, 16);

    // Mixes --name=value with --name value. The sizes 12,3-5,4 become 12, 3, 4, 5: they stay in
    // the order given, and the second 4 is dropped.
    const StudyOptions given =
        parseStudyOptions({"--file=net.edges", "--weight", "hops", "--sizes=12,3-5,4", "--groups", "7", "--seed",
                           "18446744073709551615", "--threads=3", "--trees", "steiner,spt", "--out=a.csv", "--plot",
                           "b.svg"},
                          6);
    EXPECT_EQ(given.files, (std::vector<std::string>{"net.edges"}));
    EXPECT_EQ(given.weight, "hops");
    EXPECT_EQ(given.sizes, (std::vector<int>{12, 3, 4, 5}));
    EXPECT_EQ(given.groups, 7);
    // The largest unsigned 64-bit number must be read without loss. One more than that is refused
    // at the end of this test.
    EXPECT_EQ(given.seed, 18446744073709551615ull);
    EXPECT_EQ(given.threads, 3);
    // The flags stand for shared, spt, approx and steiner in that order, whatever the order on the
    // command line.
    EXPECT_EQ(given.trees, (TreeSelection{false, true, false, true}));
    EXPECT_EQ(given.out, "a.csv");
    EXPECT_EQ(given.plot, "b.svg");
    EXPECT_EQ(given.plotKind, PlotKind::Ratios);
    const StudyOptions more = parseStudyOptions(
        {"--file", "a.gml", "--file=nets", "--weight", "1/LinkSpeed", "--sizes", "3-6,5-8,4", "--plot-kind", "cdf",
         "--link-load", "load.csv"},
        2);
    // A repeated --file adds to the list, unlike a repeated --sizes, where the last one counts.
    EXPECT_EQ(more.files, (std::vector<std::string>{"a.gml", "nets"}));
    EXPECT_EQ(more.weight, "1/LinkSpeed");
    // Overlapping ranges merge: 3-6 gives 3 to 6, 5-8 adds only 7 and 8, and 4 adds nothing.
    EXPECT_EQ(more.sizes, (std::vector<int>{3, 4, 5, 6, 7, 8}));
    EXPECT_EQ(more.plotKind, PlotKind::Cdf);
    EXPECT_EQ(more.linkLoad, "load.csv");
    EXPECT_EQ(parseStudyOptions({"--file", "a", "--plot-kind", "summary"}, 1).plotKind, PlotKind::Summary);
    // The range holds 999999 sizes and already includes 7. Dropping repeats must stay quick even
    // for a list of this length.
    EXPECT_EQ(parseStudyOptions({"--file", "a", "--sizes", "2-1000000,7"}, 1).sizes.size(), 999999u);
    EXPECT_EQ(parseStudyOptions({"--file", "a", "--sizes", "9,2-4,12-13"}, 1).sizes,
              (std::vector<int>{9, 2, 3, 4, 12, 13}));
    EXPECT_TRUE(parseStudyOptions({"--help"}, 1).help);
    // --help takes no value, so giving it one is an error rather than a request for help.
    EXPECT_THROW(parseStudyOptions({"--help=yes"}, 1), CommandLineError);
    EXPECT_THROW(parseStudyOptions({"--file", "a", "--seed", "18446744073709551616"}, 1), CommandLineError);
}

TEST(StudyCsv, RowsPerGroupAndTreeInShortestExactNumbers)
{
    GroupOutcome outcome;
    outcome.size = 12;
    outcome.group = 3;
    // Counted from 0 here and from 1 in the CSV: 4, 0, 9 is written as 5 1 10 in the same order,
    // and source 0 as 1. The group number is written as it is.
    outcome.members = {4, 0, 9};
    outcome.source = 0;
    // In binary this sum is not exactly 0.3, and it takes 17 digits to read back as the same
    // value, while 2.5 stays short.
    outcome.trees[treeIndex(TreeKind::Shared)] = TreeMeasure{0.1 + 0.2, 5, 2.5, 1.0 / 3.0};
    outcome.trees[treeIndex(TreeKind::Approximate)] = TreeMeasure{1e6, 4, 700, 650};
    std::ostringstream out;
    // The spt tree is not selected and gets no row. The Steiner tree is selected but has no
    // measure, so its row appears with the last four fields blank.
    writeStudyCsv(out, "net", {outcome}, {true, false, true, true});
    EXPECT_EQ(out.str(),
              "network,size,group,tree,members,source,cost,links,max_delay,mean_delay\n"
              "net,12,3,shared,5 1 10,1,0.30000000000000004,5,2.5,0.3333333333333333\n"
              "net,12,3,approx,5 1 10,1,1000000,4,700,650\n"
              "net,12,3,steiner,5 1 10,1,,,,\n");
    std::ostringstream quoted;
    // Writes the rows without a header. A name with a comma or a quote is put in quotes, and the
    // quotes inside it are doubled.
    writeStudyRows(quoted, "a,\"b\"", outcome, {true, false, false, false});
    EXPECT_EQ(quoted.str(), "\"a,\"\"b\"\"\",12,3,shared,5 1 10,1,0.30000000000000004,5,2.5,0.3333333333333333\n");
    EXPECT_EQ(networkName("some/dir/Geant2012.gml"), "Geant2012");
}

TEST(ProgressLine, OnlyOnATerminalAndOnlyAfterASecond)
{
    for (bool shown : {false, true}) {
        // A temporary file takes the terminal's place, so what is drawn can be read back. The
        // shown flag is passed in and does not depend on the file being a terminal.
        std::FILE* file = std::tmpfile();
        ASSERT_NE(file, nullptr);
        ProgressLine progress(file, shown);
        progress.update(10, 100);
        EXPECT_EQ(std::ftell(file), 0) << "drawn within the first second";
        // Slightly over a second, so that the next update falls after the time during which
        // nothing is drawn.
        std::this_thread::sleep_for(std::chrono::milliseconds(1100));
        progress.update(50, 100);
        progress.finish();
        // A stream open for both needs a repositioning between writing and reading, and the text
        // has to be read from its start.
        std::rewind(file);
        char text[256] = {};
        const std::size_t length = std::fread(text, 1, sizeof text - 1, file);
        std::fclose(file);
        const std::string line(text, length);
        if (!shown) {
            EXPECT_TRUE(line.empty()) << line;
        } else {
            EXPECT_EQ(line.rfind("\r50 of 100 groups, ", 0), 0u) << line;
            // 50 groups in about 1.1 seconds leave the other 50 about as long, hence 0:01.
            EXPECT_NE(line.find("groups/s, 0:01 left"), std::string::npos) << line;
            // finish ends with a carriage return and the sequence that erases to the end of the
            // line, four characters in all, so later output starts on an empty line.
            EXPECT_EQ(line.substr(line.size() - 4), "\r\033[K");
        }
    }
}

}  // namespace
