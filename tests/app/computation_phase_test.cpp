// The computation phase on small topologies in a scratch directory: what it
// leaves in the result records and which reports it writes.

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <memory>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "allocation_failure.h"
#include "app/computation_phase.h"
#include "app/result_records.h"
#include "app_test_support.h"
#include "network/graph.h"

namespace fs = std::filesystem;
using apptest::Link;
using apptest::readLines;

namespace {

const char* const reportNames[] = {"network_kruskal.txt", "network_broadcast1.txt", "network_broadcast2.txt",
                                   "network_broadcast3.txt"};

class ComputationPhase : public ::testing::Test {
protected:
    void SetUp() override { apptest::resetResultRecords(); }

    std::string topology() const { return (scratch / "network.txt").string(); }

    static bool allZero(const int* values, std::size_t count)
    {
        return std::all_of(values, values + count, [](int v) { return v == 0; });
    }

    static bool resultSetsAllZero()
    {
        const ResultSet zero{};
        return std::memcmp(resultSets, &zero, sizeof zero) == 0 &&
               std::memcmp(resultSets + 1, &zero, sizeof zero) == 0 &&
               std::memcmp(resultSets + 2, &zero, sizeof zero) == 0;
    }

    // Checks result set i against its report, network_broadcast<i+1>.txt,
    // for a run on a connected topology of nodeCount nodes.
    void expectResultSetMatchesReport(int i, int nodeCount) const
    {
        SCOPED_TRACE("result set " + std::to_string(i + 1));
        const GroupResult& group = resultSets[i].group;
        ASSERT_GE(group.memberCount, 6);
        ASSERT_LE(group.memberCount, 11);
        EXPECT_EQ(group.edgeSlotCount, nodeCount - 1);

        const std::set<int> distinct(group.members, group.members + group.memberCount);
        EXPECT_EQ(distinct.size(), static_cast<std::size_t>(group.memberCount));
        EXPECT_GE(*distinct.begin(), 0);
        EXPECT_LT(*distinct.rbegin(), nodeCount);
        EXPECT_TRUE(distinct.count(group.source)) << "the source is one of the members";
        EXPECT_TRUE(allZero(group.members + group.memberCount, GroupResult::memberCapacity - group.memberCount));

        const std::vector<std::string> lines = readLines(scratch / reportNames[i + 1]);
        ASSERT_GE(lines.size(), 3u);
        EXPECT_EQ(lines[0], std::to_string(group.memberCount) + "  nodes are selected for multicast group:");
        std::string memberLine;
        for (int m = 0; m < group.memberCount; ++m)
            memberLine += std::to_string(group.members[m] + 1) + " ";
        EXPECT_EQ(lines[1], memberLine) << "members in the order they were drawn";
        EXPECT_EQ(lines[2], "SourceNode: " + std::to_string(group.source + 1));

        // The edge lines are exactly the slots that were written; a pruned
        // slot keeps 0 and 0, which is no tree edge.
        std::vector<std::string> slotLines;
        for (int s = 0; s < treeSlotCount; ++s) {
            const int from = resultSets[i].treeFrom[s];
            const int to = resultSets[i].treeTo[s];
            if (from != to)
                slotLines.push_back(std::to_string(from + 1) + " - " + std::to_string(to + 1) + " : ");
        }
        ASSERT_EQ(lines.size() - 3, slotLines.size());
        for (std::size_t e = 0; e < slotLines.size(); ++e)
            EXPECT_EQ(lines[3 + e].rfind(slotLines[e], 0), 0u) << lines[3 + e];
        EXPECT_GE(slotLines.size(), static_cast<std::size_t>(group.memberCount) - 1) << "the tree connects the group";
        EXPECT_TRUE(allZero(resultSets[i].treeFrom + nodeCount - 1, treeSlotCount - (nodeCount - 1)));
    }

    apptest::ScratchDirectory scratch;
};

TEST_F(ComputationPhase, MapNetworkFillsEveryRecordAndWritesTheFourReports)
{
    apptest::writeTopology(topology(), 14, apptest::mapNetworkLinks());

    EXPECT_EQ(runComputationPhase(topology()), nullptr);

    // Kruskal's acceptance order over the map's weights (ties: lower row, then lower column).
    const int expectedFrom[mstSlotCount] = {11, 12, 8, 1, 3, 6, 7, 4, 10, 8, 1, 0, 4, 0};
    const int expectedTo[mstSlotCount] = {12, 13, 11, 2, 4, 7, 8, 6, 11, 9, 3, 1, 5, 0};
    EXPECT_TRUE(std::equal(mstFrom, mstFrom + mstSlotCount, expectedFrom));
    EXPECT_TRUE(std::equal(mstTo, mstTo + mstSlotCount, expectedTo));

    const std::vector<std::string> kruskal = readLines(scratch / "network_kruskal.txt");
    ASSERT_EQ(kruskal.size(), 14u);
    EXPECT_EQ(kruskal.front(), "12 - 13 : 300");
    EXPECT_EQ(kruskal.back(), "Total Cost : 9400");

    for (int i = 0; i < resultSetCount; ++i)
        expectResultSetMatchesReport(i, 14);
    EXPECT_EQ(multicastRunCount, 3);
    EXPECT_EQ(clientWidth, 0);
    EXPECT_EQ(clientHeight, 0);
}

TEST_F(ComputationPhase, TopologyOfFewerNodesLeavesTheSlotsBeyondItAtZero)
{
    // Twelve nodes in a ring with one chord: enough for any group of 6 to 11.
    std::vector<Link> links;
    for (int n = 0; n < 12; ++n)
        links.push_back({n, (n + 1) % 12, 10.0 + n});
    links.push_back({0, 6, 1.5});
    apptest::writeTopology(topology(), 12, links);

    EXPECT_EQ(runComputationPhase(topology()), nullptr);

    EXPECT_TRUE(allZero(mstFrom + 11, mstSlotCount - 11));
    EXPECT_TRUE(allZero(mstTo + 11, mstSlotCount - 11));
    EXPECT_EQ(mstFrom[0], 0);
    EXPECT_EQ(mstTo[0], 6);
    for (int i = 0; i < resultSetCount; ++i)
        expectResultSetMatchesReport(i, 12);
}

TEST_F(ComputationPhase, SameSeedDrawsTheSameGroups)
{
    apptest::writeTopology(topology(), 14, apptest::mapNetworkLinks());
    std::vector<ResultSet> runs[2];
    for (auto& run : runs) {
        apptest::resetResultRecords();
        ASSERT_EQ(runComputationPhase(topology(), 1234u), nullptr);
        run.assign(resultSets, resultSets + resultSetCount);
    }
    for (int i = 0; i < resultSetCount; ++i) {
        EXPECT_EQ(std::memcmp(&runs[0][i], &runs[1][i], sizeof(ResultSet)), 0) << "result set " << i + 1;
        EXPECT_EQ(runs[1][i].group.memberCount, resultSets[i].group.memberCount);
    }
}

struct LoadFailureCase {
    const char* what;
    const char* content;  // nullptr: no topology file at all
    const char* failure;
};

void PrintTo(const LoadFailureCase& c, std::ostream* out) { *out << c.what; }

class ComputationPhaseLoadFailure : public ComputationPhase,
                                    public ::testing::WithParamInterface<LoadFailureCase> {};

TEST_P(ComputationPhaseLoadFailure, ReturnsTheFailureAndLeavesEverythingAtZero)
{
    if (GetParam().content) {
        std::ofstream(topology()) << GetParam().content;
    }

    const char* failure = runComputationPhase(topology());

    ASSERT_NE(failure, nullptr);
    EXPECT_STREQ(failure, GetParam().failure);
    EXPECT_TRUE(allZero(mstFrom, mstSlotCount));
    EXPECT_TRUE(allZero(mstTo, mstSlotCount));
    EXPECT_TRUE(resultSetsAllZero());
    for (const char* report : reportNames)
        EXPECT_FALSE(fs::exists(scratch / report)) << report;
}

INSTANTIATE_TEST_SUITE_P(
    Topologies, ComputationPhaseLoadFailure,
    ::testing::Values(LoadFailureCase{"missing", nullptr, "Graph file can not be opened for reading"},
                      LoadFailureCase{"short", "3\n0 1 2\n1 0\n", "Graph can not be read to matrix from file"},
                      LoadFailureCase{"text", "three\n", "Graph can not be read to matrix from file"}),
    [](const auto& info) { return std::string(info.param.what); });

TEST_F(ComputationPhase, FailedSpanningTreeRunLeavesAllResultSetsAtZero)
{
    if (!apptest::allocationFailuresAvailable())
        GTEST_SKIP() << "needs the test's own operator new, which sanitizer builds do not have";
    apptest::writeTopology(topology(), 14, apptest::mapNetworkLinks());
    const std::string file = topology();

    // The phase first builds the graph exactly like this; the allocation
    // after those is the spanning-tree run's first, and it fails.
    const long long before = apptest::allocationCount();
    std::make_unique<Graph>(file).reset();
    const long long loading = apptest::allocationCount() - before;
    apptest::failOneAllocationAfter(loading);
    const char* failure = runComputationPhase(file);
    apptest::stopFailingAllocations();

    ASSERT_NE(failure, nullptr);
    RecordProperty("failure", failure);
    EXPECT_TRUE(allZero(mstFrom, mstSlotCount));
    EXPECT_TRUE(resultSetsAllZero());
    EXPECT_EQ(multicastRunCount, 0);
    for (int i = 1; i < 4; ++i)
        EXPECT_FALSE(fs::exists(scratch / reportNames[i])) << reportNames[i];
}

}  // namespace
