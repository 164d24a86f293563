// Where the computation phase writes the reports: the topology's name less
// its extension, in its own folder or in the folder asked for, and what it
// says about it.

#include <gtest/gtest.h>

#include <filesystem>
#include <set>
#include <string>
#include <vector>

#include "app/computation_phase.h"
#include "app/run_result.h"
#include "app_test_support.h"
#include "topology/report_names.h"

namespace fs = std::filesystem;
using apptest::ScratchDirectory;

namespace {

// Twelve nodes on a path: every group size can be drawn, so every run writes its report.
std::vector<apptest::Link> pathLinks()
{
    std::vector<apptest::Link> links;
    for (int i = 0; i + 1 < 12; ++i)
        links.push_back({i, i + 1, 1.0 + i % 3});
    return links;
}

const char* const reportSuffixes[] = {"_kruskal.txt", "_broadcast1.txt", "_broadcast2.txt", "_broadcast3.txt"};

// Every file below folder, as paths relative to it.
std::set<std::string> filesBelow(const fs::path& folder)
{
    std::set<std::string> files;
    for (const auto& entry : fs::recursive_directory_iterator(folder)) {
        if (entry.is_regular_file())
            files.insert(fs::relative(entry.path(), folder).generic_string());
    }
    return files;
}

// The working directory for the time of one case.
class InFolder {
public:
    explicit InFolder(const fs::path& folder) : previous(fs::current_path()) { fs::current_path(folder); }
    ~InFolder() { fs::current_path(previous); }
    InFolder(const InFolder&) = delete;
    InFolder& operator=(const InFolder&) = delete;

private:
    fs::path previous;
};

}  // namespace

TEST(ReportPlaces, ReportsAreNamedAfterTheTopologyLessItsExtensionInItsFolderOrTheOneAskedFor)
{
    struct Case {
        const char* topology;
        const char* reports;  // --reports; "" for the topology's own folder
        const char* base;     // the reports' names less their suffix
        const char* folder;   // what the phase says holds them
    };
    // Once "sub/net" gave sub_kruskal.txt beside sub, "sub/g" s_kruskal.txt
    // and "net.matrix" net.ma_kruskal.txt.
    const Case cases[] = {
        {"sub/net", "", "sub/net", "sub"},
        {"sub/g", "", "sub/g", "sub"},
        {"net.matrix", "", "net", "."},
        {"network.txt", "", "network", "."},
        {"a.b/net", "", "a.b/net", "a.b"},
        {"a.b/net.work.txt", "", "a.b/net.work", "a.b"},
        {"sub/.hidden", "", "sub/.hidden", "sub"},
        {"sub/net", "out", "out/net", "out"},
        {"a.b/net.txt", "out/deeper", "out/deeper/net", "out/deeper"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.topology) + " --reports '" + c.reports + "'");
        ScratchDirectory scratch;
        fs::create_directories(scratch / c.folder);
        fs::create_directories((scratch / c.topology).parent_path());
        apptest::writeTopology(scratch / c.topology, 12, pathLinks());
        InFolder here(scratch.path());
        const PhaseReport report = computationPhase(c.topology, "", 5u, {c.reports, ""}).report;
        ASSERT_EQ(report.failure, "");

        std::set<std::string> expected{c.topology};
        for (const char* suffix : reportSuffixes)
            expected.insert(std::string(c.base) + suffix);
        EXPECT_EQ(filesBelow(scratch.path()), expected);
        EXPECT_EQ(report.reportBase, (fs::path(c.base)).string());
        EXPECT_EQ(fs::path(reportFolderOf(report)), fs::path(c.folder));
        EXPECT_EQ(report.reportsWritten.size(), 4u);
        EXPECT_TRUE(report.reportFailures.empty());
        EXPECT_EQ(reportsCaption(report), "");
    }
}

// A folder that cannot be written sends the reports to the fallback
// folder, and the notes and the caption say so; without a fallback each
// report names its failure.
TEST(ReportPlaces, AFolderThatCannotBeWrittenSendsTheReportsToTheFallback)
{
    ScratchDirectory scratch;
    apptest::writeTopology(scratch / "net.txt", 12, pathLinks());
    // A folder that does not exist cannot be written, whoever runs the test.
    const std::string missing = scratch.file("missing/folder");
    const std::string fallback = scratch.file("fallback");

    const PhaseReport moved = computationPhase(scratch.file("net.txt"), "", 5u, {missing, fallback}).report;
    EXPECT_EQ(moved.failure, "");
    EXPECT_EQ(moved.reportsMovedFrom, missing);
    EXPECT_EQ(fs::path(reportFolderOf(moved)), fs::path(fallback));
    for (const char* suffix : reportSuffixes)
        EXPECT_TRUE(fs::exists(scratch / ("fallback/net" + std::string(suffix)))) << suffix;
    ASSERT_FALSE(moved.notes.empty());
    EXPECT_NE(moved.notes.front().find("the reports cannot be written in " + missing), std::string::npos)
        << moved.notes.front();
    EXPECT_EQ(reportsCaption(moved), " - reports in " + fallback);

    const PhaseReport lost = computationPhase(scratch.file("net.txt"), "", 5u, {missing, ""}).report;
    EXPECT_EQ(lost.reportsWritten.size(), 0u);
    EXPECT_EQ(lost.reportFailures.size(), 4u);
    for (const std::string& failure : lost.reportFailures)
        EXPECT_EQ(failure.rfind("Report file can not be written: " + missing + "/net_", 0), 0u) << failure;
    EXPECT_EQ(reportsCaption(lost), " - reports could not be written");
}

TEST(ReportPlaces, ReportBaseInAnotherFolder)
{
    struct Case {
        const char* base;
        const char* folder;
        const char* moved;
    };
    const Case cases[] = {
        {"sub/net", "out", "out/net"},
        {"net", "out", "out/net"},
        {"a.b/net.work", "/tmp/x", "/tmp/x/net.work"},
        {"sub/net", "", "sub/net"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(fs::path(reportBaseIn(c.base, c.folder)), fs::path(c.moved)) << c.base << " in " << c.folder;
}
