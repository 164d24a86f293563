// The computation phase on small topologies in a scratch directory: what it
// leaves in the result records and which reports it writes.

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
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

    static bool allZero(const std::vector<int>& values)
    {
        return std::all_of(values.begin(), values.end(), [](int v) { return v == 0; });
    }

    static bool holdsNoGroup(const ResultSet& set)
    {
        const GroupResult zero{};
        return std::memcmp(&set.group, &zero, sizeof zero) == 0;
    }

    static bool resultSetsEmpty()
    {
        return std::all_of(std::begin(resultSets), std::end(resultSets), [](const ResultSet& set) {
            return holdsNoGroup(set) && set.treeFrom.empty() && set.treeTo.empty();
        });
    }

    // Checks result set i against its report, network_broadcast<i+1>.txt,
    // for a run on a connected topology of nodeCount nodes.
    void expectResultSetMatchesReport(int i, int nodeCount) const
    {
        SCOPED_TRACE("result set " + std::to_string(i + 1));
        const ResultSet& set = resultSets[i];
        const GroupResult& group = set.group;
        ASSERT_GE(group.memberCount, 6);
        ASSERT_LE(group.memberCount, 11);
        EXPECT_EQ(group.edgeSlotCount, nodeCount - 1);
        ASSERT_EQ(set.treeFrom.size(), static_cast<std::size_t>(nodeCount - 1)) << "one slot per tree edge";
        ASSERT_EQ(set.treeTo.size(), set.treeFrom.size());

        const std::set<int> distinct(group.members, group.members + group.memberCount);
        EXPECT_EQ(distinct.size(), static_cast<std::size_t>(group.memberCount));
        EXPECT_GE(*distinct.begin(), 0);
        EXPECT_LT(*distinct.rbegin(), nodeCount);
        EXPECT_TRUE(distinct.count(group.source)) << "the source is one of the members";
        EXPECT_TRUE(std::all_of(group.members + group.memberCount, group.members + GroupResult::memberCapacity,
                                [](int v) { return v == 0; }));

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
        for (std::size_t s = 0; s < set.treeFrom.size(); ++s) {
            const int from = set.treeFrom[s];
            const int to = set.treeTo[s];
            if (from != to)
                slotLines.push_back(std::to_string(from + 1) + " - " + std::to_string(to + 1) + " : ");
        }
        ASSERT_EQ(lines.size() - 3, slotLines.size());
        for (std::size_t e = 0; e < slotLines.size(); ++e)
            EXPECT_EQ(lines[3 + e].rfind(slotLines[e], 0), 0u) << lines[3 + e];
        EXPECT_GE(slotLines.size(), static_cast<std::size_t>(group.memberCount) - 1) << "the tree connects the group";
    }

    apptest::ScratchDirectory scratch;
};

TEST_F(ComputationPhase, MapNetworkFillsEveryRecordAndWritesTheFourReports)
{
    apptest::writeTopology(topology(), 14, apptest::mapNetworkLinks());

    EXPECT_EQ(runComputationPhase(topology()), nullptr);

    // Kruskal's acceptance order over the map's weights (ties: lower row, then lower column).
    EXPECT_EQ(mstFrom, (std::vector<int>{11, 12, 8, 1, 3, 6, 7, 4, 10, 8, 1, 0, 4}));
    EXPECT_EQ(mstTo, (std::vector<int>{12, 13, 11, 2, 4, 7, 8, 6, 11, 9, 3, 1, 5}));

    const std::vector<std::string> kruskal = readLines(scratch / "network_kruskal.txt");
    ASSERT_EQ(kruskal.size(), 14u);
    EXPECT_EQ(kruskal.front(), "12 - 13 : 300");
    EXPECT_EQ(kruskal.back(), "Total Cost : 9400");

    for (int i = 0; i < resultSetCount; ++i)
        expectResultSetMatchesReport(i, 14);
    EXPECT_EQ(multicastRunCount, 3);
}

TEST_F(ComputationPhase, RecordsHoldOneSlotPerTreeEdgeOfASmallerNetwork)
{
    // Twelve nodes in a ring with one chord: enough for any group of 6 to 11.
    std::vector<Link> links;
    for (int n = 0; n < 12; ++n)
        links.push_back({n, (n + 1) % 12, 10.0 + n});
    links.push_back({0, 6, 1.5});
    apptest::writeTopology(topology(), 12, links);

    EXPECT_EQ(runComputationPhase(topology()), nullptr);

    ASSERT_EQ(mstFrom.size(), 11u);
    ASSERT_EQ(mstTo.size(), 11u);
    EXPECT_EQ(mstFrom[0], 0);
    EXPECT_EQ(mstTo[0], 6);
    for (int i = 0; i < resultSetCount; ++i)
        expectResultSetMatchesReport(i, 12);
}

TEST_F(ComputationPhase, RecordsOfALargerNetworkHoldEveryTreeEdge)
{
    // 40 nodes: more tree edges than the 14 and 21 slots the records once
    // had, so a cut would show as missing slots and report lines.
    constexpr int nodeCount = 40;
    std::vector<Link> links;
    for (int n = 0; n < nodeCount; ++n)
        links.push_back({n, (n + 1) % nodeCount, 5.0 + n % 7});
    for (int n = 0; n < nodeCount; n += 5)
        links.push_back({n, (n + 17) % nodeCount, 2.5});
    apptest::writeTopology(topology(), nodeCount, links);

    ASSERT_EQ(runComputationPhase(topology(), 7u), nullptr);

    const std::vector<std::string> kruskal = readLines(scratch / "network_kruskal.txt");
    ASSERT_EQ(kruskal.size(), static_cast<std::size_t>(nodeCount));
    ASSERT_EQ(mstFrom.size(), static_cast<std::size_t>(nodeCount - 1));
    ASSERT_EQ(mstTo.size(), mstFrom.size());
    for (int r = 0; r < nodeCount - 1; ++r) {
        const std::string edge = std::to_string(mstFrom[r] + 1) + " - " + std::to_string(mstTo[r] + 1) + " : ";
        EXPECT_EQ(kruskal[r].rfind(edge, 0), 0u) << "slot " << r << ": " << kruskal[r];
    }
    for (int i = 0; i < resultSetCount; ++i)
        expectResultSetMatchesReport(i, nodeCount);
}

// The groups that a generator seeded with seed draws for three runs on a
// network of nodeCount nodes: a size of 6 to 11, then distinct nodes.
std::vector<std::vector<int>> groupsDrawnFrom(unsigned seed, int nodeCount)
{
    std::srand(seed);
    std::vector<std::vector<int>> groups(resultSetCount);
    for (std::vector<int>& group : groups) {
        const int size = std::rand() % 6 + 6;
        while (static_cast<int>(group.size()) < size) {
            const int node = std::rand() % nodeCount;
            if (std::find(group.begin(), group.end(), node) == group.end())
                group.push_back(node);
        }
    }
    return groups;
}

TEST_F(ComputationPhase, GivenSeedDrawsTheGroupsAfterTheLoadHasSeededFromTheClock)
{
    // Were the seed applied before the load seeds from the clock, the groups
    // would follow the clock: they would match draws from the seed only by
    // chance, for the three groups of all seeds below not at all.
    apptest::writeTopology(topology(), 14, apptest::mapNetworkLinks());
    for (unsigned seed : {1u, 2u, 1234u, 4000000000u}) {
        SCOPED_TRACE("seed " + std::to_string(seed));
        apptest::resetResultRecords();
        ASSERT_EQ(runComputationPhase(topology(), seed), nullptr);
        const std::vector<std::vector<int>> expected = groupsDrawnFrom(seed, 14);
        for (int i = 0; i < resultSetCount; ++i) {
            const GroupResult& group = resultSets[i].group;
            EXPECT_EQ(std::vector<int>(group.members, group.members + group.memberCount), expected[i])
                << "result set " << i + 1;
        }
    }
}

TEST_F(ComputationPhase, SameSeedDrawsTheSameGroups)
{
    apptest::writeTopology(topology(), 14, apptest::mapNetworkLinks());
    std::vector<ResultSet> runs[2];
    for (auto& run : runs) {
        apptest::resetResultRecords();
        ASSERT_EQ(runComputationPhase(topology(), 1234u), nullptr);
        run.assign(std::begin(resultSets), std::end(resultSets));
    }
    for (int i = 0; i < resultSetCount; ++i) {
        SCOPED_TRACE("result set " + std::to_string(i + 1));
        EXPECT_EQ(std::memcmp(&runs[0][i].group, &runs[1][i].group, sizeof(GroupResult)), 0);
        EXPECT_EQ(runs[0][i].treeFrom, runs[1][i].treeFrom);
        EXPECT_EQ(runs[0][i].treeTo, runs[1][i].treeTo);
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
    EXPECT_TRUE(mstFrom.empty());
    EXPECT_TRUE(mstTo.empty());
    EXPECT_TRUE(resultSetsEmpty());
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

    // The phase first builds the graph and sizes the records exactly like
    // this; the allocation after those is the spanning-tree run's first, and
    // it fails.
    const long long before = apptest::allocationCount();
    std::make_unique<Graph>(file).reset();
    sizeResultRecords(14);
    const long long loading = apptest::allocationCount() - before;
    apptest::resetResultRecords();
    apptest::failOneAllocationAfter(loading);
    const char* failure = runComputationPhase(file);
    apptest::stopFailingAllocations();

    ASSERT_NE(failure, nullptr);
    RecordProperty("failure", failure);
    EXPECT_TRUE(allZero(mstFrom));
    EXPECT_TRUE(std::all_of(std::begin(resultSets), std::end(resultSets), holdsNoGroup));
    EXPECT_EQ(multicastRunCount, 0);
    for (int i = 1; i < 4; ++i)
        EXPECT_FALSE(fs::exists(scratch / reportNames[i])) << reportNames[i];
}

}  // namespace
