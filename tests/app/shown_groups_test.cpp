// The window's group requests on a run: a click's member joining or
// leaving, T's next kind of tree; each checked against brute force and
// against the report it rewrites.

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <map>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "app/computation_phase.h"
#include "app/run_result.h"
#include "app/shown_groups.h"
#include "app/window_picture.h"
#include "app_test_support.h"
#include "study/exact_steiner_tree.h"
#include "tests/study/study_test_support.h"

namespace fs = std::filesystem;

namespace {

using Edge = std::pair<int, int>;  // lower end first

// edgeOf(7, 3) and edgeOf(3, 7) both give (3, 7), so a link is found whichever way round the
// network or a tree stores it.
Edge edgeOf(int a, int b) { return {std::min(a, b), std::max(a, b)}; }

// The links a multicast panel shows, with the network's weights.
std::vector<TopologyLink> shownLinks(const RunResult& run, const ShownGroupTree& tree)
{
    std::map<Edge, double> weight;
    // emplace keeps the first weight if the network lists the same pair twice.
    for (const TopologyLink& link : run.network.links)
        weight.emplace(edgeOf(link.from, link.to), link.weight);
    std::vector<TopologyLink> links;
    for (const TreeLink& link : tree.links) {
        // An entry with equal ends joins nothing, so it counts neither as a link nor towards the
        // cost.
        if (link.from == link.to)
            continue;
        const auto at = weight.find(edgeOf(link.from, link.to));
        // A link the network lacks fails the test but is still returned, with weight 0, so the
        // caller's other checks run as well.
        EXPECT_NE(at, weight.end()) << "a link of the network: " << link.from << " - " << link.to;
        links.push_back({link.from, link.to, at == weight.end() ? 0.0 : at->second});
    }
    return links;
}

// The group line of a report: its members, 1-based, each followed by a space.
std::string memberLine(const std::vector<int>& members)
{
    // Members 0 and 4 give "1 5 ". The trailing space matters because the report line is compared
    // whole.
    std::string line;
    for (int m : members)
        line += std::to_string(m + 1) + ' ';
    return line;
}

// Least eccentric member over the tree by brute force (each member's
// distances over the tree's links alone), the first drawn among equals.
int bruteForceSource(const RunResult& run, const std::vector<TopologyLink>& tree, const std::vector<int>& members)
{
    // Holding only the tree's links, this topology keeps shortcuts through the rest of the network
    // out of the distances.
    const Topology treeOnly = studytest::topologyOf(run.network.nodeCount, tree);
    int best = -1;
    double bestEccentricity = 0.0;
    for (int m : members) {
        const std::vector<double> distance = studytest::referenceDistances(treeOnly, m);
        double eccentricity = 0.0;
        for (int other : members)
            eccentricity = std::max(eccentricity, distance[other]);
        // The margin of 1e-9 keeps rounding from deciding a tie. With eccentricities 10, 10 and 8
        // the third member wins; with 10 and 9.999999999999 the first one stays. An empty group
        // returns -1.
        if (best < 0 || eccentricity < bestEccentricity * (1 - 1e-9)) {
            best = m;
            bestEccentricity = eccentricity;
        }
    }
    return best;
}

// Runs the computation phase on a topology in a scratch folder, then compares three views of the
// same tree: the run's own group, the input handed to the window and the report on disk. Both run
// helpers set topologyFile before the phase reads it.
class ShownGroups : public ::testing::Test {
protected:
    RunResult runOnBundledNetwork(unsigned seed)
    {
        apptest::writeTopology(topologyFile = scratch.file("network.txt"), 14, apptest::mapNetworkLinks());
        return computationPhase(topologyFile, "", seed);
    }

    // The network is copied first because the phase writes its reports beside the topology it
    // reads.
    RunResult runOnZooNetwork(const std::string& name, unsigned seed)
    {
        topologyFile = scratch.file(name);
        fs::copy_file(testsupport::zooFolder() / name, topologyFile);
        return computationPhase(topologyFile, "", seed);
    }

    // Trees count from 0 in the run but from 1 in the file names: tree 1 is reported in
    // "_broadcast2.txt".
    fs::path reportOf(const RunResult& run, int tree) const
    {
        return run.report.reportBase + "_broadcast" + std::to_string(tree + 1) + ".txt";
    }

    // The panel's report says what the panel shows: the group, the source
    // and exactly its links with their weights.
    void expectReportFollows(const RunResult& run, int tree) const
    {
        SCOPED_TRACE("report of tree " + std::to_string(tree + 1));
        // Taken anew from the run at each call, so the report is held against what the window
        // would show now, not against an earlier state.
        const ShownGroupTree shown = windowInputOf(run).multicastTrees.at(tree);
        const std::vector<std::string> lines = apptest::readLines(reportOf(run, tree));
        // Has to stop the check here: the lines after the third are addressed as begin() + 3
        // below.
        ASSERT_GE(lines.size(), 3u);
        EXPECT_EQ(lines[0], std::to_string(shown.members.size()) + "  nodes are selected for multicast group:");
        EXPECT_EQ(lines[1], memberLine(shown.members));
        EXPECT_EQ(lines[2], "SourceNode: " + std::to_string(shown.source + 1));
        std::set<std::string> expected;
        for (const TopologyLink& link : shownLinks(run, shown)) {
            // A link from 7 to 3 of weight 4.0 is expected as "4 - 8 : 4": lower end first, nodes
            // numbered from 1, and the weight cut to a whole number.
            const Edge e = edgeOf(link.from, link.to);
            expected.insert(std::to_string(e.first + 1) + " - " + std::to_string(e.second + 1) + " : " +
                            std::to_string(static_cast<long long>(link.weight)));
        }
        const std::set<std::string> written(lines.begin() + 3, lines.end());
        EXPECT_EQ(written, expected);
        // The set hides a line written twice; comparing its size with the number of lines brings
        // it out.
        EXPECT_EQ(written.size(), lines.size() - 3) << "each link once";
    }

    // The shared tree of the panel is the smallest subtree of the forest
    // that holds the group, its source the least eccentric member.
    void expectSharedTreeOfGroup(const RunResult& run, int tree) const
    {
        const ShownGroupTree shown = windowInputOf(run).multicastTrees.at(tree);
        const std::vector<TopologyLink> links = shownLinks(run, shown);
        EXPECT_EQ(shown.kind, ShownTreeKind::Shared);
        EXPECT_TRUE(studytest::isTreeOfGroup(run.network, links, shown.members));
        // The source is worked out again from the links shown, so a source left over from the
        // group before a click would be noticed.
        EXPECT_EQ(shown.source, bruteForceSource(run, links, shown.members));
        EXPECT_EQ(shown.cost, studytest::sumOfWeights(links));
    }

    apptest::ScratchDirectory scratch;
    std::string topologyFile;
};

TEST_F(ShownGroups, ClickJoinsAndLeavesTheGroupNeverBelowTwoMembers)
{
    RunResult run = runOnBundledNetwork(42u);
    // The middle tree, so that there is a panel on either side whose report must not change.
    constexpr int tree = 1;
    const std::string otherReports[2] = {apptest::readFile(reportOf(run, 0)), apptest::readFile(reportOf(run, 2))};
    // A copy that the test updates by itself, as the expected group after each click.
    std::vector<int> members = run.multicast[tree].group;
    int outsider = 0;
    // Finds the lowest node outside the group; this relies on the group not holding all 14 nodes.
    while (std::count(members.begin(), members.end(), outsider) != 0)
        ++outsider;

    ASSERT_TRUE(toggleGroupMember(run, tree, outsider));
    members.push_back(outsider);
    EXPECT_EQ(run.multicast[tree].group, members) << "a new member comes last";
    expectSharedTreeOfGroup(run, tree);
    expectReportFollows(run, tree);

    // Removes one member at a time until two are left, checking the tree and its report after each
    // step, since every departure can move the source and prune links.
    while (members.size() > 2) {
        // Leaving from the middle, index 2 of 5 members, shows that the others keep their order;
        // taking the last one would not.
        const int leaving = members[members.size() / 2];
        SCOPED_TRACE("member " + std::to_string(leaving + 1) + " leaves");
        ASSERT_TRUE(toggleGroupMember(run, tree, leaving));
        members.erase(std::find(members.begin(), members.end(), leaving));
        EXPECT_EQ(run.multicast[tree].group, members);
        expectSharedTreeOfGroup(run, tree);
        expectReportFollows(run, tree);
    }

    const std::string lastReport = apptest::readFile(reportOf(run, tree));
    // With two members left neither may leave, and -1 and 14 lie just outside the nodes 0 to 13. A
    // refused click must change neither the group nor the report.
    for (int refused : {members[0], members[1], -1, 14}) {
        EXPECT_FALSE(toggleGroupMember(run, tree, refused)) << refused;
        EXPECT_EQ(run.multicast[tree].group, members);
    }
    EXPECT_FALSE(toggleGroupMember(run, 3, outsider)) << "no fourth multicast tree";
    EXPECT_FALSE(toggleGroupMember(run, -1, outsider));
    EXPECT_EQ(apptest::readFile(reportOf(run, tree)), lastReport);
    EXPECT_EQ(apptest::readFile(reportOf(run, 0)), otherReports[0]) << "the other panels' reports stay";
    EXPECT_EQ(apptest::readFile(reportOf(run, 2)), otherReports[1]);
}

// One run for the cycle test. The network pointer also chooses the helper that prepares the
// topology, so nullptr is a valid value here.
struct CycleCase {
    const char* network;  // a Zoo file, or nullptr for the bundled network
    unsigned seed;
};

// ShownGroups already derives from testing::Test, so only the parameter interface is added;
// TestWithParam would bring in Test a second time.
class TreeKindCycle : public ShownGroups, public ::testing::WithParamInterface<CycleCase> {};

// Four presses lead from the shared tree through the other kinds and back. Each step is checked by
// itself, and its cost is kept so that the kinds can be compared at the end.
TEST_P(TreeKindCycle, TCyclesTheFourKindsForTheSameGroupAndSource)
{
    const CycleCase& c = GetParam();
    RunResult run = c.network == nullptr ? runOnBundledNetwork(c.seed) : runOnZooNetwork(c.network, c.seed);
    ASSERT_EQ(run.report.failure, "");
    const bool small = run.network.nodeCount <= 14;  // brute force over the non-members stays quick
    for (int tree = 0; tree < multicastTreeCount; ++tree) {
        SCOPED_TRACE("tree " + std::to_string(tree + 1));
        const ShownGroupTree first = windowInputOf(run).multicastTrees.at(tree);
        const std::vector<int> members = first.members;
        // A double, so that 1 / k in the bound below is not an integer division that yields 0.
        const double k = static_cast<double>(members.size());
        EXPECT_FALSE(first.steinerCost) << "no exact tree before one is shown";
        // Starts with the shared tree's cost, so the map holds one entry before the first press
        // and gains one with each new kind.
        std::map<ShownTreeKind, double> cost{{ShownTreeKind::Shared, first.cost}};
        for (ShownTreeKind expected : {ShownTreeKind::ShortestPath, ShownTreeKind::Approximate,
                                       ShownTreeKind::Steiner, ShownTreeKind::Shared}) {
            ASSERT_TRUE(cycleTreeKind(run, tree));
            const ShownGroupTree shown = windowInputOf(run).multicastTrees.at(tree);
            const std::vector<TopologyLink> links = shownLinks(run, shown);
            ASSERT_EQ(shown.kind, expected);
            EXPECT_EQ(shown.members, members);
            EXPECT_EQ(shown.source, first.source);
            EXPECT_TRUE(studytest::isTreeOfGroup(run.network, links, members));
            EXPECT_DOUBLE_EQ(shown.cost, studytest::sumOfWeights(links));
            // The map has 1, 2, 3 and 4 entries when this line is reached on the four presses. The
            // exact cost is therefore expected on the third, when the exact tree is shown, and on
            // the fourth, when the shared tree returns and the cost is still known.
            EXPECT_EQ(shown.steinerCost.has_value(), expected == ShownTreeKind::Steiner || cost.size() == 4)
                << "the exact cost is known once the exact tree was shown, and kept";
            expectReportFollows(run, tree);
            cost[expected] = shown.cost;
            if (expected == ShownTreeKind::ShortestPath) {
                // Distances from the source in the whole network are the lower limit; the tree
                // must reach each member at that same distance over its own links.
                const std::vector<double> best = studytest::referenceDistances(run.network, shown.source);
                const std::vector<double> over =
                    studytest::referenceDistances(studytest::topologyOf(run.network.nodeCount, links), shown.source);
                for (int m : members)
                    EXPECT_NEAR(over[m], best[m], 1e-9 * best[m]) << "member " << m + 1 << " by a shortest path";
            }
            if (expected == ShownTreeKind::Steiner && small) {
                EXPECT_DOUBLE_EQ(shown.cost, studytest::bruteForceSteinerCost(run.network, members));
            }
            if (expected == ShownTreeKind::Shared) {
                EXPECT_EQ(links.size(), shownLinks(run, first).size());
                EXPECT_EQ(shown.cost, first.cost) << "the shared tree again";
            }
        }
        const double exact = cost[ShownTreeKind::Steiner];
        // No tree that joins the group can cost less than the exact one. The factor only leaves
        // room for rounding in the sums.
        for (const auto& [kind, other] : cost)
            EXPECT_LE(exact, other * (1 + 1e-12)) << "kind " << static_cast<int>(kind);
        // The known bound for approximating a Steiner tree by shortest paths between the members:
        // 1.5 times the exact cost for four members, and for two members the exact cost itself.
        EXPECT_LE(cost[ShownTreeKind::Approximate], 2 * (1 - 1 / k) * exact * (1 + 1e-12));
    }
}

INSTANTIATE_TEST_SUITE_P(Networks, TreeKindCycle,
                         ::testing::Values(CycleCase{nullptr, 7u}, CycleCase{nullptr, 42u},
                                           CycleCase{"Internet2.gml", 3u}, CycleCase{"Sprint.gml", 5u}),
                         [](const auto& info) {
                             // Test names may not contain a dot, so "Internet2.gml" with seed 3
                             // becomes "Internet2_seed3". "bundled" has no dot; find then returns
                             // npos and substr keeps the whole name.
                             const std::string name = info.param.network == nullptr ? "bundled" : info.param.network;
                             return name.substr(0, name.find('.')) + "_seed" + std::to_string(info.param.seed);
                         });

TEST_F(ShownGroups, ExactTreeIsSkippedForLargeGroupsAndFollowsAClick)
{
    RunResult run = runOnZooNetwork("Geant2012.gml", 11u);
    // The group has to grow to one member over the limit further down, so the network needs more
    // nodes than that.
    ASSERT_GT(run.network.nodeCount, exactSteinerMemberLimit + 1);
    constexpr int tree = 0;
    // Cuts the group to at most six members by removing the last one each time, so that the exact
    // tree is on offer when the presses reach it.
    while (run.multicast[tree].group.size() > 6)
        ASSERT_TRUE(toggleGroupMember(run, tree, run.multicast[tree].group.back()));
    // Three presses go from the shared tree by way of the shortest path and approximate trees to
    // the exact one.
    for (int i = 0; i < 3; ++i)
        ASSERT_TRUE(cycleTreeKind(run, tree));
    ShownGroupTree shown = windowInputOf(run).multicastTrees[tree];
    ASSERT_EQ(shown.kind, ShownTreeKind::Steiner);
    const double before = *shown.steinerCost;

    // A click while the exact tree shows: the exact tree of the new group.
    int outsider = 0;
    // A reference into the run, good for finding an outsider; the click below changes the group it
    // refers to.
    const std::vector<int>& group = run.multicast[tree].group;
    while (std::count(group.begin(), group.end(), outsider) != 0)
        ++outsider;
    ASSERT_TRUE(toggleGroupMember(run, tree, outsider));
    shown = windowInputOf(run).multicastTrees[tree];
    EXPECT_EQ(shown.kind, ShownTreeKind::Steiner);
    ASSERT_TRUE(shown.steinerCost);
    EXPECT_EQ(*shown.steinerCost, shown.cost);
    // A tree that joins the larger group also joins the old one, so it cannot cost less than the
    // old group's cheapest tree.
    EXPECT_GE(shown.cost, before) << "one member more never makes the exact tree cheaper";
    expectReportFollows(run, tree);

    // Beyond the limit the panel falls back to the shared tree, and T skips the exact one.
    for (int node = 0; static_cast<int>(run.multicast[tree].group.size()) <= exactSteinerMemberLimit; ++node) {
        const std::vector<int>& members = run.multicast[tree].group;
        if (std::count(members.begin(), members.end(), node) == 0) {
            ASSERT_TRUE(toggleGroupMember(run, tree, node));
        }
    }
    shown = windowInputOf(run).multicastTrees[tree];
    EXPECT_EQ(shown.kind, ShownTreeKind::Shared);
    EXPECT_FALSE(shown.steinerCost) << "a new group's exact cost is not known";
    expectSharedTreeOfGroup(run, tree);
    // Three presses now complete the cycle instead of four, with the shared tree following
    // directly on the approximate one.
    for (ShownTreeKind expected : {ShownTreeKind::ShortestPath, ShownTreeKind::Approximate, ShownTreeKind::Shared}) {
        ASSERT_TRUE(cycleTreeKind(run, tree));
        shown = windowInputOf(run).multicastTrees[tree];
        EXPECT_EQ(shown.kind, expected);
        EXPECT_FALSE(shown.steinerCost);
        expectReportFollows(run, tree);
    }
}

// Checks that a group spread over two unconnected parts gets one tree in each part, for each kind
// of tree shown.
TEST_F(ShownGroups, GroupsAcrossPartsAreJoinedWithinEachPart)
{
    // Two parts of six nodes, each a path with a shortcut: groups of seven or more span both.
    std::vector<apptest::Link> links;
    // Builds the paths 0 to 5, with weights 1 to 5, and 6 to 11, with weights 2 to 6. The
    // shortcuts close each path to a ring, so there is a choice of trees: the spanning forest
    // leaves out 4-5 and 10-11, the heaviest link of each ring, while a shortest path may use
    // them.
    for (int n = 0; n < 5; ++n) {
        links.push_back({n, n + 1, 1.0 + n});
        links.push_back({n + 6, n + 7, 2.0 + n});
    }
    links.push_back({0, 5, 4.0});
    links.push_back({6, 11, 3.0});
    apptest::writeTopology(topologyFile = scratch.file("network.txt"), 12, links);
    RunResult run = computationPhase(topologyFile, "", 5u);
    int across = 0;
    for (int tree = 0; tree < multicastTreeCount; ++tree) {
        const std::vector<int> members = run.multicast[tree].group;
        std::vector<int> parts[2];
        for (int m : members)
            parts[m < 6 ? 0 : 1].push_back(m);
        // A group inside one part says nothing about joining across parts; the count after the
        // loop makes sure that not every tree is passed over here.
        if (parts[0].empty() || parts[1].empty())
            continue;
        ++across;
        // Noted before the first press: which members cannot be reached depends on the network and
        // the group, so every kind of tree must name the same ones.
        const std::vector<int> unreachable = windowInputOf(run).multicastTrees[tree].unreachable;
        for (int step = 0; step < 4; ++step) {
            ASSERT_TRUE(cycleTreeKind(run, tree));
            const ShownGroupTree shown = windowInputOf(run).multicastTrees[tree];
            SCOPED_TRACE("kind " + std::to_string(static_cast<int>(shown.kind)));
            std::vector<TopologyLink> inPart[2];
            // No link crosses the parts, so one end is enough to tell which part a link belongs
            // to.
            for (const TopologyLink& link : shownLinks(run, shown))
                inPart[link.from < 6 ? 0 : 1].push_back(link);
            for (int p = 0; p < 2; ++p) {
                // A single member in a part has nothing to be joined to there, so no link may be
                // drawn in that part.
                if (parts[p].size() > 1)
                    EXPECT_TRUE(studytest::isTreeOfGroup(run.network, inPart[p], parts[p])) << "part " << p;
                else
                    EXPECT_TRUE(inPart[p].empty());
            }
            EXPECT_EQ(shown.unreachable, unreachable);
            expectReportFollows(run, tree);
        }
    }
    EXPECT_GT(across, 0) << "the seed draws a group across the parts";
}

TEST(WindowPicture, IsWrittenBesideTheReportsOrTheCaptionSaysWhyNot)
{
    apptest::ScratchDirectory scratch;
    PhaseReport report;
    // Only the base name is filled in; the picture's file name is expected to follow from it
    // alone, as "net" plus "_window.png".
    report.reportBase = scratch.file("net");
    const std::string file = windowPictureFile(report);
    EXPECT_EQ(file, scratch.file("net_window.png"));
    // The length is given because the bytes contain a zero: without it the string would end after
    // 8 of its 14 bytes, and a save that stops at a zero would go unnoticed.
    const std::string png("\x89PNG\r\n\x1a\n\0bytes", 14);
    const std::string saved = saveWindowPicture(file, png);
    // canonical needs an existing file, so it can only be called once the picture has been saved.
    EXPECT_EQ(saved, "nodvarel - picture saved as " + fs::canonical(file).string());
    // Read in binary mode, since text mode may translate the line ends among these bytes on some
    // platforms.
    EXPECT_EQ(apptest::readFile(file, std::ios::binary), png);

    const std::string nowhere = scratch.file("missing/net_window.png");
    const std::string caption = saveWindowPicture(nowhere, png);
    // rfind from position 0 can match only at the start, so this tests the beginning of the
    // caption. The reason after it depends on the system, hence the next check asks only that
    // there is one.
    EXPECT_EQ(caption.rfind("nodvarel - the picture could not be saved: " + nowhere + ": ", 0), 0u) << caption;
    EXPECT_GT(caption.size(), ("nodvarel - the picture could not be saved: " + nowhere + ": ").size()) << "and why";
    EXPECT_FALSE(fs::exists(nowhere));
}

}  // namespace
