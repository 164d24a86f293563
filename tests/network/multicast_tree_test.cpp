/*
 * Checks Graph::buildMulticastTree from the drawing of a group to the written report: the source
 * chosen, the tree edges kept in the caller's slots, and what is left when the group or the file
 * fails. Typically a test loads links into the fixture's Graph, which builds the spanning tree,
 * seeds std::rand and passes a RunRecord through the graph. Tests that need a certain group size
 * first search for a seed that gives it, then set that seed right before the run. The global
 * multicastRunCount picks the number in the report's file name, so it has to be reset between
 * tests.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <optional>
#include <random>
#include <vector>

#include "network/report_format.h"
#include "network_test_support.h"
#include "tests/reference/graph.h"
#include "tests/reference/path_search.h"

namespace {

// Repeats the first draw of a run, giving 6 to 11. Used inside seedWhere, it has to follow the
// same formula as the graph, or the seeds found would give other sizes.
int drawGroupSize() { return std::rand() % 6 + 6; }

// The caller's side of one run: the zeroed result and the two slot arrays. The fill value shows
// afterwards which slots the run left alone.
struct RunRecord {
    explicit RunRecord(std::size_t slots = 21, int fill = -1) : from(slots, fill), to(slots, fill) {}

    void on(Graph& graph) { graph.buildMulticastTree(result, from, to); }

    GroupResult result{};
    std::vector<int> from;
    std::vector<int> to;
};

// GoogleTest makes a new fixture object for each test, so directory and graph are not shared. dir
// is declared before graph and therefore outlives it.
class MulticastTree : public testing::Test {
protected:
    // The count is global and survives from one test to the next; from 0, the first run writes
    // network_broadcast1.txt.
    void SetUp() override { multicastRunCount = 0; }

    // Loads the links and builds the spanning tree.
    Graph& load(int n, const std::vector<Link>& links)
    {
        // A second load destroys the Graph before it, so a reference returned earlier must not be
        // used any more.
        graph.emplace(dir.write("network.txt", topologyText(n, links)));
        std::vector<int> from(n), to(n);
        graph->spanningTree(from, to);
        return *graph;
    }

    std::string report(int run) const { return readFile(dir.file("network_broadcast" + std::to_string(run) + ".txt")); }

    ScratchDirectory dir;
    std::optional<Graph> graph;
};

// Gives n - 1 links between neighbours, and none when n is 0 or 1.
std::vector<Link> pathOf(int n, double weight)
{
    std::vector<Link> links;
    for (int i = 0; i + 1 < n; ++i)
        links.push_back({i, i + 1, weight});
    return links;
}

// Six members out of six nodes means that the seed changes only the draw order. Nodes 2 and 3 both
// have their farthest member three links away, 3 x 4 = 12, so the one drawn first wins.
TEST_F(MulticastTree, SixMemberPathKeepsEveryEdgeAndPicksTheFirstDrawnMiddleMember)
{
    Graph& g = load(6, pathOf(6, 4));
    std::srand(seedWhere([] { return drawGroupSize() == 6; }));
    RunRecord run;
    run.on(g);

    const std::vector<int> members(run.result.members, run.result.members + 6);
    const auto middle = std::find_if(members.begin(), members.end(), [](int m) { return m == 2 || m == 3; });
    EXPECT_EQ(run.result.memberCount, 6);
    EXPECT_EQ(run.result.edgeSlotCount, 5);
    EXPECT_EQ(run.result.source, *middle);
    EXPECT_EQ(multicastRunCount, 1);
    // The slots run from edge 4 - 5 down to 0 - 1, and the report lists the edges in the same
    // order with nodes numbered from 1.
    for (int r = 0; r < 5; ++r) {
        EXPECT_EQ(run.from[r], 4 - r);
        EXPECT_EQ(run.to[r], 5 - r);
    }
    // Five edges use five slots; the sixth still has its fill value.
    EXPECT_EQ(run.from[5], -1);

    std::string expected = "6  nodes are selected for multicast group:\n";
    for (int m : members)
        expected += std::to_string(m + 1) + " ";
    expected += "\nSourceNode: " + std::to_string(*middle + 1) + "\n";
    expected += "5 - 6 : 4\n4 - 5 : 4\n3 - 4 : 4\n2 - 3 : 4\n1 - 2 : 4\n";
    EXPECT_EQ(report(1), expected);
}

TEST_F(MulticastTree, ExactDistancesChooseTheSource)
{
    // The path 6 -1.5- 4 -2.7- 2 -1- 1 -1- 3 -3- 5 (numbers from 1), all six nodes members.
    // Node 1 is 5.2 from node 6 and node 2 is 5 from node 5, so node 2 wins
    // (summed in whole units after every step, node 1 would be 4 from both
    // ends and node 2 5 from node 5).
    Graph& g = load(6, {{0, 1, 1}, {0, 2, 1}, {1, 3, 2.7}, {2, 4, 3}, {3, 5, 1.5}});
    std::srand(seedWhere([] { return drawGroupSize() == 6; }));
    RunRecord run;
    run.on(g);
    EXPECT_EQ(run.result.source, 1);
    // The source is node 1 counted from 0 and is printed as 2.
    EXPECT_NE(report(1).find("\nSourceNode: 2\n"), std::string::npos);
    EXPECT_NE(report(1).find("4 - 6 : 1.5\n"), std::string::npos);
}

// Sources chosen by exact distances where links are fractional: each case
// a network, a group size the draws must give, and the source expected of
// the drawn group (-1: the first drawn of the two nodes named in tie).
TEST_F(MulticastTree, FractionalLinksCountInFull)
{
    struct Case {
        const char* title;
        int n;
        std::vector<Link> links;
        int size;
        int source;
        // Read only when source is -1.
        std::pair<int, int> tie;
        double maxDelay;  // from the source to the farthest member
    };
    // Summed in whole units after every step, the row of 0.9 links had every
    // distance 0 (the first drawn won) and 1.9 + 1.9 counted 2 (nodes 0 and 1
    // tied). In the second network, 2 -1.9- 1 -1.9- 0 -1.1- 3 -0.5- 4 -0.5- 5,
    // node 0 is 3.8 from node 2, node 1 4 from node 5, node 3 4.9 from node 2.
    const Case cases[] = {
        {"seven nodes in a row, links of 0.9: the middle one, 2.7 from both ends", 7, pathOf(7, 0.9), 7, 3, {}, 2.7},
        {"1.9 + 1.9 counts 3.8", 6, {{2, 1, 1.9}, {1, 0, 1.9}, {0, 3, 1.1}, {3, 4, 0.5}, {4, 5, 0.5}}, 6, 0, {}, 3.8},
        {"eccentricities 3 and 3 + 1e-12 tie", 6, {{0, 1, 1 + 1e-12}, {1, 2, 1}, {2, 3, 1}, {3, 4, 1}, {4, 5, 1}}, 6, -1,
         {2, 3}, 3},
        {"eccentricities 3 and 3 + 1e-6 differ", 6, {{0, 1, 1 + 1e-6}, {1, 2, 1}, {2, 3, 1}, {3, 4, 1}, {4, 5, 1}}, 6, 2,
         {}, 3},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.title);
        // Each case starts again at report 1 and overwrites the one before.
        multicastRunCount = 0;
        Graph& g = load(c.n, c.links);
        std::srand(seedWhere([&] { return drawGroupSize() == c.size; }));
        RunRecord run;
        run.on(g);
        const std::vector<int> members(run.result.members, run.result.members + run.result.memberCount);
        int expected = c.source;
        if (expected < 0)
            expected = *std::find_if(members.begin(), members.end(),
                                     [&](int m) { return m == c.tie.first || m == c.tie.second; });
        EXPECT_EQ(run.result.source, expected);
        checkMulticastRun(g, run.result, run.from, run.to, report(1));
        // Measures the delay separately, by searching the tree weights from the source to each
        // member. The tolerance of 1e-9 also covers the tie case, where node 3 as source gives 3 +
        // 1e-12.
        double farthest = 0;
        for (int m : members)
            farthest = std::max(farthest, CostSearch(run.result.source, m, c.n, g.treeWeights).targetDistance());
        EXPECT_NEAR(farthest, c.maxDelay, 1e-9);
    }
}

// Two trees of four nodes have six edges between them, but eight nodes have seven slots, so one
// entry stays unfilled. A group of six or more must have at least two members in each tree, since
// the other one holds only four.
TEST_F(MulticastTree, ForestKeepsWhatEachTreesMembersNeedAndPassesOverUnfilledEntries)
{
    Graph& g = load(8, {{0, 1, 1}, {1, 2, 2}, {2, 3, 3}, {4, 5, 1}, {5, 6, 2}, {6, 7, 3}});
    ASSERT_EQ(g.treeEdges.back().getFrom(), -1);
    std::srand(seedWhere([] { return drawGroupSize() <= 8; }));
    RunRecord run;
    run.on(g);

    // Counts the slots, the unfilled one included, and not the edges.
    EXPECT_EQ(run.result.edgeSlotCount, 7);
    EXPECT_EQ(run.from[0], -1);  // the unfilled entry comes first
    checkMulticastRun(g, run.result, run.from, run.to, report(1));
}

// No seed is needed: the smallest group has six members and the network five nodes. The arrays
// start at 0 here, so any node number other than 0 written by the run would show.
TEST_F(MulticastTree, GroupLargerThanTheNetworkLeavesEverythingUntouched)
{
    Graph& g = load(5, pathOf(5, 1));
    EXPECT_TRUE(g.pickGroup(6).empty());
    RunRecord run(21, 0);
    run.on(g);
    // A run that draws no group still uses up a number.
    EXPECT_EQ(multicastRunCount, 1);
    EXPECT_EQ(run.result.memberCount, 0);
    EXPECT_EQ(run.result.edgeSlotCount, 0);
    EXPECT_EQ(run.result.source, 0);
    EXPECT_TRUE(std::all_of(run.result.members, run.result.members + 14, [](int m) { return m == 0; }));
    EXPECT_TRUE(std::all_of(run.from.begin(), run.from.end(), [](int v) { return v == 0; }));
    EXPECT_TRUE(std::all_of(run.to.begin(), run.to.end(), [](int v) { return v == 0; }));
    EXPECT_FALSE(std::filesystem::exists(dir.file("network_broadcast1.txt")));
}

TEST_F(MulticastTree, RunAfterAFailedRunWritesItsOwnNumber)
{
    Graph& g = load(6, pathOf(6, 1));
    // The first size must fail on six nodes and the second must fit. This works because a failed
    // run takes one draw only, so the second call here matches the size draw of the second run.
    std::srand(seedWhere([] { return drawGroupSize() != 6 && drawGroupSize() == 6; }));
    RunRecord first;
    RunRecord second;
    first.on(g);
    second.on(g);
    EXPECT_EQ(multicastRunCount, 2);
    EXPECT_EQ(first.result.memberCount, 0);
    EXPECT_FALSE(std::filesystem::exists(dir.file("network_broadcast1.txt")));
    EXPECT_EQ(second.result.memberCount, 6);
    checkMulticastRun(g, second.result, second.from, second.to, report(2));
}

// Works out all three groups beforehand from the same seed: a size, then nodes drawn again until
// they differ from those already in the group. A run that took one draw more or less would shift
// every group after it.
TEST_F(MulticastTree, RunsDrawTheirGroupsFromOneSequenceInOrder)
{
    Graph& g = load(12, pathOf(12, 1));
    std::srand(2024);
    std::vector<std::vector<int>> expected;
    for (int run = 0; run < 3; ++run) {
        std::vector<int> group(drawGroupSize(), -1);
        for (std::size_t i = 0; i < group.size(); ++i) {
            // Ends because a group has at most 11 members and there are 12 nodes to draw from.
            do
                group[i] = std::rand() % 12;
            while (std::count(group.begin(), group.begin() + static_cast<std::ptrdiff_t>(i), group[i]) > 0);
        }
        expected.push_back(group);
    }
    std::srand(2024);
    for (int i = 0; i < 3; ++i) {
        RunRecord run;
        run.on(g);
        EXPECT_EQ(std::vector<int>(run.result.members, run.result.members + run.result.memberCount), expected[i]);
        checkMulticastRun(g, run.result, run.from, run.to, report(i + 1));
    }
}

TEST_F(MulticastTree, StoresOnlyTheSlotsThatFitTheCallersArrays)
{
    Graph& g = load(30, pathOf(30, 1));
    std::srand(7);
    RunRecord run(24, -1);
    // The run is given only 21 of the 24 entries; the last three show whether it writes past the
    // end of its spans.
    g.buildMulticastTree(run.result, std::span<int>(run.from).first(21), std::span<int>(run.to).first(21));

    const std::vector<int> members(run.result.members, run.result.members + run.result.memberCount);
    const int low = *std::min_element(members.begin(), members.end());
    const int high = *std::max_element(members.begin(), members.end());
    EXPECT_EQ(run.result.edgeSlotCount, 21);
    // Entry r is the edge (28 - r, 29 - r); it stays when it lies between the outermost members.
    for (int r = 0; r < 21; ++r) {
        // With outermost members 4 and 27, entry 0 is edge 28 - 29 and is dropped, while entry 2
        // is edge 26 - 27 and stays.
        const bool stays = low <= 28 - r && 29 - r <= high;
        EXPECT_EQ(run.from[r], stays ? 28 - r : -1) << r;
    }
    for (int r = 21; r < 24; ++r)
        EXPECT_EQ(run.from[r], -1);
    const std::string text = report(1);
    // The report is not cut to the caller's slots: three lines of heading, then one line for each
    // edge between the outermost members. Members 4 to 27 give 3 + 23 = 26 lines.
    EXPECT_EQ(std::count(text.begin(), text.end(), '\n'), 3 + (high - low));
}

TEST_F(MulticastTree, UnwritableReportIsNamedOnceAndTheRecordStillFilled)
{
    Graph& g = load(12, pathOf(12, 1));
    // A directory under the report's name makes opening the file for writing fail.
    std::filesystem::create_directory(dir.file("network_broadcast1.txt"));
    RunRecord run;
    testing::internal::CaptureStderr();
    run.on(g);
    const std::string errors = testing::internal::GetCapturedStderr();
    // Named once, with the system's reason.
    const std::string named = "Report file can not be written: " + dir.file("network_broadcast1.txt") + ": ";
    // rfind from position 0 only tests whether the text starts with named.
    EXPECT_EQ(errors.rfind(named, 0), 0u) << errors;
    // More than the newline has to follow the prefix, so the reason can not be empty.
    EXPECT_GT(errors.size(), named.size() + 1);
    EXPECT_EQ(std::count(errors.begin(), errors.end(), '\n'), 1) << errors;
    EXPECT_GE(run.result.memberCount, 6);
    EXPECT_EQ(run.result.edgeSlotCount, 11);
    EXPECT_TRUE(std::any_of(run.from.begin(), run.from.end(), [](int v) { return v != -1; }));
}

TEST_F(MulticastTree, CopyOfTheTreeWeightsIsEqualAndIndependent)
{
    // The link of 9 closes a cycle and is left out of the tree, so the tree weights differ from
    // the weights loaded.
    Graph& g = load(4, {{0, 1, 3}, {1, 2, 4}, {2, 3, 5}, {0, 3, 9}});
    WeightMatrix copy = g.copyTreeWeights();
    ASSERT_EQ(copy.size(), 4);
    for (int i = 0; i < 4; ++i)
        for (int j = 0; j < 4; ++j)
            EXPECT_EQ(copy[i][j], g.treeWeights[i][j]);
    copy[0][1] = 0.0;
    EXPECT_EQ(g.treeWeights[0][1], 3.0);
}

TEST_F(MulticastTree, GroupsAreDistinctNodesInRange)
{
    Graph& g = load(6, pathOf(6, 1));
    for (unsigned seed = 1; seed <= 20; ++seed) {
        std::srand(seed);
        for (int k = 1; k <= 6; ++k) {
            std::vector<int> group = g.pickGroup(k);
            ASSERT_EQ(group.size(), static_cast<std::size_t>(k));
            // Sorting puts equal nodes side by side for adjacent_find and the smallest and largest
            // at the ends for the range checks.
            std::sort(group.begin(), group.end());
            EXPECT_EQ(std::adjacent_find(group.begin(), group.end()), group.end());
            EXPECT_GE(group.front(), 0);
            EXPECT_LT(group.back(), 6);
        }
    }
    EXPECT_TRUE(g.pickGroup(7).empty());
}

// Random connected networks with whole-number weights, ties included, and
// with fractional weights of 0.5 to 1.49, which only exact sums tell apart.
TEST_F(MulticastTree, RandomNetworksGiveMinimalTreesAndLeastEccentricSources)
{
    for (unsigned trial = 1; trial <= 24; ++trial) {
        // Trials 13 to 24 use seeds 1 to 12 again, this time with fractional weights.
        const unsigned seed = (trial - 1) % 12 + 1;
        const bool fractional = trial > 12;
        SCOPED_TRACE(std::to_string(seed) + (fractional ? ", fractional weights" : ", whole weights"));
        std::mt19937 random(seed);
        // Between 12 and 22 nodes: enough for the largest group of 11, and at most 21 tree edges,
        // which fit the 21 slots.
        const int n = 12 + static_cast<int>(random() % 11);
        std::vector<Link> links;
        std::vector<std::vector<bool>> linked(n, std::vector<bool>(n));
        auto add = [&](int a, int b) {
            if (a == b || linked[a][b])
                return;
            linked[a][b] = linked[b][a] = true;
            links.push_back({a, b, fractional ? 0.5 + static_cast<int>(random() % 100) / 100.0
                                              : 1.0 + static_cast<int>(random() % 20)});
        };
        // Linking each node to an earlier one connects the network, which the Prim loop below
        // needs to reach every node at a real cost.
        for (int i = 1; i < n; ++i)
            add(i, static_cast<int>(random() % i));
        for (int extra = 0; extra < n; ++extra)
            add(static_cast<int>(random() % n), static_cast<int>(random() % n));

        multicastRunCount = 0;
        // A directory for each trial keeps its reports apart from those of the others.
        ScratchDirectory here;
        Graph g(here.write("network.txt", topologyText(n, links)));
        std::vector<int> from(21, -1), to(21, -1);
        g.spanningTree(from, to);

        // Prim's total over the same links.
        std::vector<double> weight(static_cast<std::size_t>(n) * n, 0.0);
        for (const auto& [a, b, w] : links)
            weight[a * n + b] = weight[b * n + a] = w;
        // Holds the lightest link known from the tree to each node, with 1e18 for none yet. Node 0
        // starts at 0, so it is taken first and adds nothing. Links 0 - 1 of 2, 1 - 2 of 3 and 0 -
        // 2 of 4 add 0 + 2 + 3 = 5.
        std::vector<double> reach(n, 1e18);
        std::vector<bool> inTree(n, false);
        reach[0] = 0;
        double primTotal = 0;
        for (int step = 0; step < n; ++step) {
            int next = -1;
            for (int v = 0; v < n; ++v)
                if (!inTree[v] && (next < 0 || reach[v] < reach[next]))
                    next = v;
            inTree[next] = true;
            primTotal += reach[next];
            for (int v = 0; v < n; ++v)
                if (!inTree[v] && weight[next * n + v] > 0)
                    reach[v] = std::min(reach[v], weight[next * n + v]);
        }
        const std::string kruskal = readFile(here.file("network_kruskal.txt"));
        // Only the totals are compared, because tied weights allow different trees of the same
        // least cost.
        EXPECT_NE(kruskal.find("Total Cost : " + formatReportNumber(primTotal) + "\n"),
                  std::string::npos);
        EXPECT_EQ(std::count(kruskal.begin(), kruskal.end(), '\n'), n);
        for (int r = 0; r < n - 1; ++r)
            EXPECT_GT(weight[from[r] * n + to[r]], 0.0) << r;

        std::srand(seed);
        // The three runs go on from one seed, and the count reset above makes their reports 1 to
        // 3.
        for (int i = 1; i <= 3; ++i) {
            RunRecord run;
            run.on(g);
            checkMulticastRun(g, run.result, run.from, run.to,
                              readFile(here.file("network_broadcast" + std::to_string(i) + ".txt")));
        }
    }
}

}  // namespace
