// The computation phase on small topologies in a scratch directory: what its
// result hands the window and which reports it writes.

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <memory>
#include <optional>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "allocation_failure.h"
#include "app/computation_phase.h"
#include "app/run_reports.h"
#include "app/run_result.h"
#include "app_test_support.h"
#include "tests/reference/graph.h"
#include "topology/load_topology.h"

namespace fs = std::filesystem;
using apptest::Link;
using apptest::readLines;

namespace {

// Index 0 is the spanning tree's report; result set i has its report at index i + 1.
const char* const reportNames[] = {"network_kruskal.txt", "network_broadcast1.txt", "network_broadcast2.txt",
                                   "network_broadcast3.txt"};

constexpr int resultSetCount = multicastTreeCount;

// What the window is handed of a run, as slot lists.
struct ResultSet {
    std::vector<int> members;  // draw order
    // -1 means that no group was drawn, since 0 is a valid node.
    int source = -1;
    std::vector<int> treeFrom;
    std::vector<int> treeTo;
    // Compares all four fields, including the order of members and links, so two equal sets come
    // from the same draws and the same order of tree edges.
    bool operator==(const ResultSet&) const = default;
};
// The lists are parallel: entry s of a from list and entry s of its to list are the two ends of
// one edge. Nodes count from 0 here, while the reports count from 1.
struct Records {
    std::vector<int> mstFrom, mstTo;
    ResultSet resultSets[resultSetCount];
};

Records recordsOf(const RunResult& run)
{
    const WindowInput input = windowInputOf(run);
    Records records;
    for (const TreeLink& link : input.spanningTree) {
        records.mstFrom.push_back(link.from);
        records.mstTo.push_back(link.to);
    }
    // Bounded by both counts: a set without a tree keeps its defaults, and trees beyond the array
    // are left out.
    for (std::size_t i = 0; i < input.multicastTrees.size() && i < resultSetCount; ++i) {
        const ShownGroupTree& tree = input.multicastTrees[i];
        ResultSet& set = records.resultSets[i];
        set.members = tree.members;
        set.source = tree.source;
        for (const TreeLink& link : tree.links) {
            set.treeFrom.push_back(link.from);
            set.treeTo.push_back(link.to);
        }
    }
    return records;
}

// Each test gets a fixture of its own, and with it a new scratch directory, so no report of one
// test can be taken for that of another. run() replaces records each time; a test that compares
// two runs must copy what it needs before the second.
class ComputationPhase : public ::testing::Test {
protected:
    // Runs the phase as nodvarel does and keeps what the window is handed.
    RunResult run(std::optional<unsigned> seed = std::nullopt)
    {
        // Without a seed the groups differ between runs, so tests that expect certain members pass
        // one.
        RunResult result = runComputationPhase(topology(), seed);
        records = recordsOf(result);
        return result;
    }
    std::string failureOfRun(std::optional<unsigned> seed = std::nullopt) { return run(seed).report.failure; }

    std::string topology() const { return (scratch / "network.txt").string(); }

    static bool holdsNoGroup(const ResultSet& set) { return set.members.empty() && set.source == -1; }

    // Stricter than holdsNoGroup alone: the edge lists must be empty as well, in all the sets.
    bool resultSetsEmpty() const
    {
        return std::all_of(std::begin(records.resultSets), std::end(records.resultSets), [](const ResultSet& set) {
            return holdsNoGroup(set) && set.treeFrom.empty() && set.treeTo.empty();
        });
    }

    // Checks result set i against its report, network_broadcast<i+1>.txt,
    // for a run on a connected topology of nodeCount nodes.
    void expectResultSetMatchesReport(int i, int nodeCount) const
    {
        SCOPED_TRACE("result set " + std::to_string(i + 1));
        const ResultSet& set = records.resultSets[i];
        const int memberCount = static_cast<int>(set.members.size());
        // The size is drawn as a remainder of 6 plus 6, which gives 6 to 11. These checks are
        // assertions because the code below takes the first and last element of the set and would
        // fail on an empty one.
        ASSERT_GE(memberCount, 6);
        ASSERT_LE(memberCount, 11);
        ASSERT_EQ(set.treeFrom.size(), static_cast<std::size_t>(nodeCount - 1)) << "one slot per tree edge";
        ASSERT_EQ(set.treeTo.size(), set.treeFrom.size());

        // A std::set drops duplicates and sorts, so equal sizes prove the members distinct, and
        // its first and last element bound all the others.
        const std::set<int> distinct(set.members.begin(), set.members.end());
        EXPECT_EQ(distinct.size(), set.members.size());
        EXPECT_GE(*distinct.begin(), 0);
        EXPECT_LT(*distinct.rbegin(), nodeCount);
        EXPECT_TRUE(distinct.count(set.source)) << "the source is one of the members";

        const std::vector<std::string> lines = readLines(scratch / reportNames[i + 1]);
        ASSERT_GE(lines.size(), 3u);
        EXPECT_EQ(lines[0], std::to_string(memberCount) + "  nodes are selected for multicast group:");
        std::string memberLine;
        // Every number is followed by a space, the last one too, so the expected line ends in a
        // space.
        for (int m : set.members)
            memberLine += std::to_string(m + 1) + " ";
        EXPECT_EQ(lines[1], memberLine) << "members in the order they were drawn";
        EXPECT_EQ(lines[2], "SourceNode: " + std::to_string(set.source + 1));

        // The edge lines are exactly the slots that were written; a pruned
        // slot keeps 0 and 0, which is no tree edge.
        std::vector<std::string> slotLines;
        for (std::size_t s = 0; s < set.treeFrom.size(); ++s) {
            const int from = set.treeFrom[s];
            const int to = set.treeTo[s];
            if (from != to)
                slotLines.push_back(std::to_string(from + 1) + " - " + std::to_string(to + 1) + " : ");
        }
        // The first three lines are the header: size, members and source. With 8 edges kept the
        // file must have 11 lines. The assertion also keeps the index 3 + e below within the file.
        ASSERT_EQ(lines.size() - 3, slotLines.size());
        // rfind with position 0 tests for a prefix, so the two ends are compared and the weight
        // after the colon is not.
        for (std::size_t e = 0; e < slotLines.size(); ++e)
            EXPECT_EQ(lines[3 + e].rfind(slotLines[e], 0), 0u) << lines[3 + e];
        // Joining k members takes at least k - 1 edges, and more when the tree passes through
        // nodes outside the group.
        EXPECT_GE(slotLines.size(), set.members.size() - 1) << "the tree connects the group";
    }

    apptest::ScratchDirectory scratch;
    Records records;
};

TEST_F(ComputationPhase, MapNetworkFillsEveryRecordAndWritesTheFourReports)
{
    apptest::writeTopology(topology(), 14, apptest::mapNetworkLinks());

    EXPECT_EQ(failureOfRun(), "");

    // Kruskal's acceptance order over the map's weights (ties: lower row, then lower column).
    EXPECT_EQ(records.mstFrom, (std::vector<int>{11, 12, 8, 1, 3, 6, 7, 4, 10, 8, 1, 0, 4}));
    // The 13 edges weigh 300, 300, 500, 600, 600, 700, 700, 800, 800, 900, 1000, 1100 and 1100,
    // together 9400. The link 8 - 13 of weight 500 is passed over, because 8, 11, 12 and 13 are
    // joined by then.
    EXPECT_EQ(records.mstTo, (std::vector<int>{12, 13, 11, 2, 4, 7, 8, 6, 11, 9, 3, 1, 5}));

    const std::vector<std::string> kruskal = readLines(scratch / "network_kruskal.txt");
    // Thirteen edges and the line with the total.
    ASSERT_EQ(kruskal.size(), 14u);
    EXPECT_EQ(kruskal.front(), "12 - 13 : 300");
    EXPECT_EQ(kruskal.back(), "Total Cost : 9400");

    for (int i = 0; i < resultSetCount; ++i)
        expectResultSetMatchesReport(i, 14);
}

TEST_F(ComputationPhase, RecordsHoldOneSlotPerTreeEdgeOfASmallerNetwork)
{
    // Twelve nodes in a ring with one chord: enough for any group of 6 to 11.
    std::vector<Link> links;
    // The remainder closes the ring: node 11 links to node 0. The ring's weights run from 10 to
    // 21.
    for (int n = 0; n < 12; ++n)
        links.push_back({n, (n + 1) % 12, 10.0 + n});
    // At 1.5 the chord is the lightest link, so Kruskal's algorithm must accept it first; the
    // checks on slot 0 rely on that.
    links.push_back({0, 6, 1.5});
    apptest::writeTopology(topology(), 12, links);

    EXPECT_EQ(failureOfRun(), "");

    ASSERT_EQ(records.mstFrom.size(), 11u);
    ASSERT_EQ(records.mstTo.size(), 11u);
    EXPECT_EQ(records.mstFrom[0], 0);
    EXPECT_EQ(records.mstTo[0], 6);
    for (int i = 0; i < resultSetCount; ++i)
        expectResultSetMatchesReport(i, 12);
}

TEST_F(ComputationPhase, RecordsOfALargerNetworkHoldEveryTreeEdge)
{
    // 40 nodes: more tree edges than the 14 and 21 slots the records once
    // had, so a cut would show as missing slots and report lines.
    constexpr int nodeCount = 40;
    // The ring alone connects all the nodes, so a spanning tree has 39 edges. The weights 5 to 11
    // repeat every seven nodes and give many ties.
    std::vector<Link> links;
    for (int n = 0; n < nodeCount; ++n)
        links.push_back({n, (n + 1) % nodeCount, 5.0 + n % 7});
    // Eight chords, from nodes 0, 5 and so on to 35, each lighter than any ring link.
    for (int n = 0; n < nodeCount; n += 5)
        links.push_back({n, (n + 17) % nodeCount, 2.5});
    apptest::writeTopology(topology(), nodeCount, links);

    ASSERT_EQ(failureOfRun(7u), "");

    const std::vector<std::string> kruskal = readLines(scratch / "network_kruskal.txt");
    // 39 edge lines and the total make 40, the node count.
    ASSERT_EQ(kruskal.size(), static_cast<std::size_t>(nodeCount));
    ASSERT_EQ(records.mstFrom.size(), static_cast<std::size_t>(nodeCount - 1));
    ASSERT_EQ(records.mstTo.size(), records.mstFrom.size());
    // Stops before the line with the total, which has no slot.
    for (int r = 0; r < nodeCount - 1; ++r) {
        const std::string edge =
            std::to_string(records.mstFrom[r] + 1) + " - " + std::to_string(records.mstTo[r] + 1) + " : ";
        EXPECT_EQ(kruskal[r].rfind(edge, 0), 0u) << "slot " << r << ": " << kruskal[r];
    }
    for (int i = 0; i < resultSetCount; ++i)
        expectResultSetMatchesReport(i, nodeCount);
}

// The groups that a generator seeded with seed draws for runs (three by
// default) on a network of nodeCount nodes: a size of 6 to 11, then distinct
// nodes.
std::vector<std::vector<int>> groupsDrawnFrom(unsigned seed, int nodeCount, int runs = resultSetCount)
{
    // Restarts the generator that the whole process shares, so a caller must finish the run it
    // wants to check before asking for the expected groups.
    std::srand(seed);
    std::vector<std::vector<int>> groups(static_cast<std::size_t>(runs));
    for (std::vector<int>& group : groups) {
        const int size = std::rand() % 6 + 6;
        // A node drawn twice uses up a random number without adding a member, and the next group
        // starts from there. Drawing in another way would shift every later group. The network
        // needs at least as many nodes as the size, 11 to be sure, or this loop does not end.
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
    // 4000000000 is above the largest 32-bit signed number, so a seed squeezed through an int on
    // its way would show.
    for (unsigned seed : {1u, 2u, 1234u, 4000000000u}) {
        SCOPED_TRACE("seed " + std::to_string(seed));
        ASSERT_EQ(failureOfRun(seed), "");
        const std::vector<std::vector<int>> expected = groupsDrawnFrom(seed, 14);
        for (int i = 0; i < resultSetCount; ++i)
            EXPECT_EQ(records.resultSets[i].members, expected[i]) << "result set " << i + 1;
    }
}

TEST_F(ComputationPhase, SameSeedDrawsTheSameGroups)
{
    apptest::writeTopology(topology(), 14, apptest::mapNetworkLinks());
    std::vector<ResultSet> runs[2];
    for (auto& sets : runs) {
        ASSERT_EQ(failureOfRun(1234u), "");
        // Copied out, because the next run replaces records.
        sets.assign(std::begin(records.resultSets), std::end(records.resultSets));
    }
    EXPECT_EQ(runs[0], runs[1]);
}

TEST_F(ComputationPhase, NewGroupsContinueTheSequenceAndRewriteTheirReports)
{
    apptest::writeTopology(topology(), 14, apptest::mapNetworkLinks());
    RunResult result = run(42u);
    // Kept for the comparison below, since records is filled anew after the second draw.
    const std::vector<int> treeFrom = records.mstFrom;
    // Carries on from where the run left the shared generator. A draw or a reseeding between the
    // two calls would change the groups expected here.
    drawNewGroups(result);
    records = recordsOf(result);

    // Six groups drawn from the seed: the run's three, then the new three.
    const std::vector<std::vector<int>> six = groupsDrawnFrom(42u, 14, 2 * resultSetCount);
    EXPECT_EQ(records.mstFrom, treeFrom) << "the spanning tree stays";
    for (int i = 0; i < resultSetCount; ++i) {
        // Entries 0 to 2 of the six are the run's own groups, so new group i is entry 3 + i.
        EXPECT_EQ(records.resultSets[i].members, six[resultSetCount + i]) << "new group " << i + 1;
        expectResultSetMatchesReport(i, 14);
    }
    // Still four: redrawing rewrites the three group reports and must not list them a second time.
    EXPECT_EQ(result.report.reportsWritten.size(), 4u);
}

struct LoadFailureCase {
    const char* what;
    const char* content;  // nullptr: no topology file at all
    const char* failure;
};

void PrintTo(const LoadFailureCase& c, std::ostream* out) { *out << c.what; }

// Joins the fixture with a parameter, so the cases below can use run() and the scratch directory.
class ComputationPhaseLoadFailure : public ComputationPhase,
                                    public ::testing::WithParamInterface<LoadFailureCase> {};

TEST_P(ComputationPhaseLoadFailure, ReturnsTheFailureAndLeavesEverythingAtZero)
{
    if (GetParam().content) {
        std::ofstream(topology()) << GetParam().content;
    }

    const std::string failure = failureOfRun();

    ASSERT_NE(failure, "");
    // Compares the start of the message and leaves open what follows it.
    EXPECT_EQ(failure.rfind(GetParam().failure, 0), 0u) << failure;
    EXPECT_TRUE(records.mstFrom.empty());
    EXPECT_TRUE(records.mstTo.empty());
    EXPECT_TRUE(resultSetsEmpty());
    for (const char* report : reportNames)
        EXPECT_FALSE(fs::exists(scratch / report)) << report;
}

// The short file announces 3 nodes, which takes 9 matrix entries, but holds 5. The text file has
// no number where the node count belongs.
INSTANTIATE_TEST_SUITE_P(
    Topologies, ComputationPhaseLoadFailure,
    ::testing::Values(LoadFailureCase{"missing", nullptr, "Graph file can not be opened for reading"},
                      LoadFailureCase{"short", "3\n0 1 2\n1 0\n", "Graph can not be read to matrix from file"},
                      LoadFailureCase{"text", "three\n", "Graph can not be read to matrix from file"}),
    [](const auto& info) { return std::string(info.param.what); });

// The records and reports of the reference model (Graph, as the window was
// first fed) for the same network and the same draws.
struct ReferenceRun {
    Records records;
    std::vector<std::string> reports[4];
};

// The slots that hold an edge, as the window draws them.
void keepEdgeSlotsOnly(std::vector<int>& from, std::vector<int>& to)
{
    std::size_t kept = 0;
    for (std::size_t s = 0; s < from.size(); ++s) {
        if (from[s] != to[s]) {
            from[kept] = from[s];
            to[kept++] = to[s];
        }
    }
    from.resize(kept);
    to.resize(kept);
}

// Runs the reference model in the order the phase must match: load, seed, spanning tree, then the
// three groups.
ReferenceRun referenceRun(const fs::path& topology, unsigned seed)
{
    ReferenceRun run;
    // This count outlives a single Graph, so it is set back for each reference run to start from
    // the same state.
    multicastRunCount = 0;
    Graph graph(topology.string());
    // Seeded after the graph is loaded, so that the first number drawn from the seed is the size
    // of the first group.
    std::srand(seed);
    const std::size_t slots = static_cast<std::size_t>(graph.nodeCount - 1);
    Records& records = run.records;
    // Slots that the model leaves unwritten keep 0 and 0, which marks them as holding no edge. A
    // network in several parts leaves such slots.
    records.mstFrom.assign(slots, 0);
    records.mstTo.assign(slots, 0);
    graph.spanningTree(records.mstFrom, records.mstTo);
    keepEdgeSlotsOnly(records.mstFrom, records.mstTo);
    for (ResultSet& set : records.resultSets) {
        set.treeFrom.assign(slots, 0);
        set.treeTo.assign(slots, 0);
        GroupResult group{};
        graph.buildMulticastTree(group, set.treeFrom, set.treeTo);
        // A group that could not be drawn must equal a default ResultSet, so its zero slots go. A
        // drawn group keeps them, because the phase's sets have one slot per spanning-tree edge
        // too.
        if (group.memberCount == 0) {
            set.treeFrom.clear();
            set.treeTo.clear();
            continue;
        }
        set.members.assign(group.members, group.members + group.memberCount);
        set.source = group.source;
    }
    // Read into memory at once: the phase later writes files of the same names in the same
    // directory.
    for (int i = 0; i < 4; ++i)
        run.reports[i] = readLines(topology.parent_path() / reportNames[i]);
    return run;
}

TEST_F(ComputationPhase, RecordsAndReportsAreThoseOfTheReferenceModel)
{
    struct Network {
        const char* what;
        int nodeCount;
        std::vector<Link> links;
    };
    std::vector<Link> ring;
    // Weights 1 to 4 repeat around the ring, so the order among equal links decides which edges
    // are taken and in what order.
    for (int n = 0; n < 30; ++n)
        ring.push_back({n, (n + 1) % 30, 1.0 + n % 4});
    ring.push_back({3, 20, 2.0});
    // The forest has 12 nodes and 10 links in two parts, 0 to 5 and 6 to 11. Its spanning forest
    // has 10 edges for 11 slots, which exercises the dropping of empty slots.
    const Network networks[] = {
        {"the bundled network", 14, apptest::mapNetworkLinks()},
        {"a 30-node ring with one chord and ties", 30, ring},
        {"a forest: two parts", 12, {{0, 1, 3}, {1, 2, 4}, {2, 3, 5}, {3, 4, 1}, {4, 5, 2}, {6, 7, 3}, {7, 8, 3},
                                     {8, 9, 1}, {9, 10, 2}, {10, 11, 6}}},
    };
    for (const Network& network : networks) {
        for (unsigned seed : {1u, 2u, 42u, 1234u}) {
            SCOPED_TRACE(std::string(network.what) + ", seed " + std::to_string(seed));
            apptest::writeTopology(topology(), network.nodeCount, network.links);
            // Must come before the phase's run, which overwrites the reports in the scratch
            // directory. Each side seeds the generator itself, so neither depends on what the
            // other has drawn.
            const ReferenceRun expected = referenceRun(topology(), seed);

            ASSERT_EQ(failureOfRun(seed), "");
            EXPECT_EQ(records.mstFrom, expected.records.mstFrom);
            EXPECT_EQ(records.mstTo, expected.records.mstTo);
            for (int i = 0; i < resultSetCount; ++i)
                EXPECT_EQ(records.resultSets[i], expected.records.resultSets[i]) << "result set " << i + 1;
            for (int i = 0; i < 4; ++i)
                EXPECT_EQ(readLines(scratch / reportNames[i]), expected.reports[i]) << reportNames[i];
        }
    }
}

TEST_F(ComputationPhase, RunsThatCannotDrawAGroupAreNotedAndLeaveTheirSetsEmpty)
{
    // A path of 5 nodes is too small for even the smallest group of 6, so all three runs must fail
    // to draw.
    apptest::writeTopology(topology(), 5, {{0, 1, 2}, {1, 2, 2}, {2, 3, 2}, {3, 4, 2}});
    // An earlier start's report must not stay as if this start wrote it.
    std::ofstream(scratch / "network_broadcast2.txt") << "stale\n";

    const RunResult result = run(3u);
    const PhaseReport& report = result.report;

    EXPECT_EQ(report.failure, "");
    ASSERT_EQ(report.notes.size(), 3u);
    // Replays the sizes after the run is over. One number per run is enough here, as a refused
    // group draws no nodes.
    std::srand(3u);  // each run draws its size and nothing more
    for (int i = 0; i < resultSetCount; ++i) {
        const int size = std::rand() % 6 + 6;
        EXPECT_EQ(report.notes[i], "run " + std::to_string(i + 1) + ": a group of " + std::to_string(size) +
                                       " nodes cannot be drawn from 5");
        EXPECT_TRUE(holdsNoGroup(records.resultSets[i])) << "result set " << i + 1;
        EXPECT_TRUE(records.resultSets[i].treeFrom.empty());
        EXPECT_FALSE(fs::exists(scratch / reportNames[i + 1])) << reportNames[i + 1];
    }
    // All links weigh 2, so the ties are settled by row and the edges come in path order.
    EXPECT_EQ(records.mstFrom, (std::vector<int>{0, 1, 2, 3}));
    // The list names the spanning tree's report alone, since no group had one to write.
    EXPECT_EQ(result.report.reportsWritten, std::vector<std::string>{(scratch / reportNames[0]).string()});
}

TEST_F(ComputationPhase, GroupAcrossPartsIsNotedWithTheNumberOfParts)
{
    // Two parts of six nodes each: a group of seven or more spans both.
    std::vector<Link> links;
    // Links n to n + 1 among nodes 0 to 5 and, shifted by 6, among nodes 6 to 11; no link joins
    // the halves.
    for (int n = 0; n < 5; ++n) {
        links.push_back({n, n + 1, 1.0 + n});
        links.push_back({n + 6, n + 7, 2.0 + n});
    }
    apptest::writeTopology(topology(), 12, links);

    // Counts the groups that span both parts. Without it the test would also pass if no seed drew
    // such a group and every expected list were empty.
    int runsAcross = 0;
    for (unsigned seed = 1; seed <= 5; ++seed) {
        const PhaseReport report = run(seed).report;
        std::vector<std::string> expected;
        for (int i = 0; i < resultSetCount; ++i) {
            const std::vector<int>& members = records.resultSets[i].members;
            // A node below 6 lies in the first part. A group of six can lie within one part, so
            // the members decide whether a note is due, not the size.
            const bool first = std::any_of(members.begin(), members.end(), [](int m) { return m < 6; });
            const bool second = std::any_of(members.begin(), members.end(), [](int m) { return m >= 6; });
            if (first && second)
                expected.push_back("run " + std::to_string(i + 1) + ": the group of " +
                                   std::to_string(members.size()) + " nodes spans 2 parts of the network");
        }
        // Comparing the whole list also catches a note for a group that stays within one part, and
        // notes out of run order.
        EXPECT_EQ(report.notes, expected) << "seed " << seed;
        runsAcross += static_cast<int>(expected.size());
    }
    EXPECT_GT(runsAcross, 0) << "the seeds draw groups across the parts";
}

TEST_F(ComputationPhase, ReaderWarningsComeFirstAndTheWeightRuleIsTold)
{
    // A matrix of 3 nodes in which the pair 0 and 1 has weight -4, the entry the reader is to warn
    // about.
    std::ofstream(topology()) << "3\n0 -4 1\n-4 0 2\n1 2 0\n";

    const PhaseReport report = computationPhase(topology(), "", 1u).report;

    EXPECT_EQ(report.failure, "");
    EXPECT_TRUE(report.loaded);
    EXPECT_TRUE(report.matrixFile);
    EXPECT_EQ(report.weightRule, "matrix");
    ASSERT_FALSE(report.notes.empty());
    EXPECT_NE(report.notes[0].find("negative"), std::string::npos) << report.notes[0];
    // Every group has at least 6 nodes, so each of the three runs adds its note after the single
    // warning.
    EXPECT_EQ(report.notes.size(), 4u) << "the warning, then the three runs of a 3-node network";
}

TEST_F(ComputationPhase, FailureInTheSpanningTreeRunLeavesEveryRecordEmptyAndWritesNoMulticastReport)
{
    if (!apptest::allocationFailuresAvailable())
        GTEST_SKIP() << "needs the test's own operator new, which sanitizer builds do not have";
    apptest::writeTopology(topology(), 14, apptest::mapNetworkLinks());
    const std::string file = topology();

    // The phase first loads the topology exactly like this; the allocation
    // after those is the spanning-tree run's first (its ranking), and it
    // fails.
    const long long before = apptest::allocationCount();
    loadTopology(file);
    const long long loading = apptest::allocationCount() - before;
    apptest::failOneAllocationAfter(loading);
    const std::string failure = failureOfRun();
    // Clears a failure still pending, so that it cannot strike the checks below or a later test in
    // this process.
    apptest::stopFailingAllocations();

    EXPECT_EQ(failure, "out of memory");
    EXPECT_TRUE(records.mstFrom.empty());
    // The groups are drawn after the spanning tree, so a failure before that point must leave
    // their sets at the defaults.
    EXPECT_TRUE(resultSetsEmpty());
    for (const char* report : reportNames)
        EXPECT_FALSE(fs::exists(scratch / report)) << report;
}

// Reports are written over the files of an earlier start: what they held
// before, longer or shorter, must leave no trace.
TEST(RunReports, ReplaceTheFilesOfAnEarlierStartWhateverTheirLength)
{
    apptest::ScratchDirectory dir;
    const std::string file = dir.file("network_kruskal.txt");
    const std::string expected = "2 - 3 : 2\n1 - 2 : 5\nTotal Cost : 7\n";
    // Longer, shorter, empty and identical contents. After the 5000 bytes, a file that was
    // overwritten without being cut would keep a tail of x.
    for (const std::string& before : {std::string(5000, 'x'), std::string("1 -"), std::string(), expected}) {
        dir.write("network_kruskal.txt", before);
        // An empty return value means that the report was written; otherwise it is the message.
        EXPECT_EQ(replaceReport(file, expected), "");
        EXPECT_EQ(apptest::readFile(file), expected) << before.size() << " bytes before";
    }
    // With no file there, the same call has to create it.
    fs::remove(file);
    EXPECT_EQ(replaceReport(file, expected), "");
    EXPECT_EQ(apptest::readFile(file), expected);
    // The folder does not exist, so the write must fail. The message must begin with the fixed
    // text and the full path; the reason after the last colon is left open.
    EXPECT_EQ(replaceReport((dir / "missing" / "network_kruskal.txt").string(), expected)
                  .rfind("Report file can not be written: " + (dir / "missing" / "network_kruskal.txt").string() + ": ", 0),
              0u);
}

}  // namespace
