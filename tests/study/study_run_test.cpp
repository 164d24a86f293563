/*
 * Runs whole studies on small networks and checks the chain from the plan to the summary: runStudy
 * draws the groups, builds and measures their trees, and returns the outcomes or hands them one by
 * one to a consumer, while LinkLoad and StudySummary add outcomes up. The central rule is that a
 * group depends on the seed, its size and its number, and not on the threads or on the other sizes
 * in the plan. The tests of the load and the summary use outcomes made by hand, so their expected
 * values can be worked out on paper.
 */
#include <gtest/gtest.h>

#include <stdexcept>

#include "study/group_study.h"
#include "study/link_load.h"
#include "study/study_summary.h"
#include "tests/study/study_test_support.h"

namespace {

// Two missing measures count as equal, a missing and a present one do not. The doubles are
// compared exactly, since the same tree measured by the same steps must give the same bits.
bool sameMeasure(const std::optional<TreeMeasure>& a, const std::optional<TreeMeasure>& b)
{
    if (a.has_value() != b.has_value())
        return false;
    return !a || (a->cost == b->cost && a->links == b->links && a->maxDelay == b->maxDelay &&
                  a->meanDelay == b->meanDelay);
}

TEST(Study, SameOutcomesWhateverTheThreadsInPlanOrder)
{
    const StudyNetwork network(studytest::randomConnectedTopology(40, 30, 11, 100, true));
    StudyPlan plan;
    // The sizes are deliberately out of order, as outcomes must follow the plan and not the sorted
    // sizes. The 3 * 37 = 111 groups do not divide evenly among 8 threads.
    plan.sizes = {9, 2, 12};
    plan.groupsPerSize = 37;
    plan.seed = 99;
    plan.threads = 1;
    const std::vector<GroupOutcome> one = runStudy(network, plan);
    plan.threads = 8;
    // Starts below zero so that a first report of 0 passes. Reports may repeat a count but must
    // not go back, and the last must name the full total.
    std::int64_t lastDone = -1;
    std::int64_t lastTotal = 0;
    const std::vector<GroupOutcome> eight = runStudy(network, plan, [&](std::int64_t done, std::int64_t total) {
        EXPECT_GE(done, lastDone);
        lastDone = done;
        lastTotal = total;
    });
    EXPECT_EQ(lastDone, 3 * 37);
    EXPECT_EQ(lastTotal, 3 * 37);
    ASSERT_EQ(one.size(), 3u * 37u);
    ASSERT_EQ(eight.size(), one.size());
    for (std::size_t i = 0; i < one.size(); ++i) {
        // Outcomes lie size by size, with groups numbered from 1: index 40 is 40 / 37 = 1, so size
        // 2, and 40 % 37 + 1 = group 4.
        EXPECT_EQ(one[i].size, plan.sizes[i / 37]);
        EXPECT_EQ(one[i].group, static_cast<int>(i % 37) + 1);
        EXPECT_EQ(eight[i].size, one[i].size);
        EXPECT_EQ(eight[i].group, one[i].group);
        EXPECT_EQ(eight[i].members, one[i].members);
        EXPECT_EQ(eight[i].source, one[i].source);
        for (TreeKind kind : allTreeKinds)
            EXPECT_TRUE(sameMeasure(eight[i].trees[treeIndex(kind)], one[i].trees[treeIndex(kind)])) << i;
        // The plan's default limit applies here: sizes 9 and 2 get an exact tree, size 12 does
        // not.
        EXPECT_EQ(one[i].trees[treeIndex(TreeKind::Steiner)].has_value(), one[i].size <= 11);
    }
    // A group does not depend on the other sizes of the plan.
    plan.sizes = {12};
    const std::vector<GroupOutcome> alone = runStudy(network, plan);
    // Index 5 is group 6; in the full plan size 12 comes third, so the same group is at 2 * 37 + 5
    // = 79.
    EXPECT_EQ(alone[5].members, one[2 * 37 + 5].members);
}

// The consumer sees the groups in order; when it fails, the workers stop
// and its exception comes out of runStudy. The exact tree follows the limit.
TEST(Study, ConsumesInOrderAndStopsWhenTheConsumerFails)
{
    const StudyNetwork network(studytest::randomConnectedTopology(30, 20, 3));
    StudyPlan plan;
    plan.sizes = {5, 6};
    plan.groupsPerSize = 400;
    plan.threads = 4;
    plan.exactLimit = 5;
    std::int64_t seen = 0;
    runStudy(network, plan, [&](GroupOutcome&& outcome) {
        // The first 400 outcomes are the groups of size 5, the next 400 those of size 6. Counting
        // in seen is enough to check the order, although four workers produce the groups.
        EXPECT_EQ(outcome.size, seen < 400 ? 5 : 6);
        EXPECT_EQ(outcome.group, seen % 400 + 1);
        EXPECT_EQ(outcome.trees[treeIndex(TreeKind::Steiner)].has_value(), outcome.size <= 5);
        EXPECT_TRUE(outcome.links[treeIndex(TreeKind::Shared)].empty()) << "links kept unasked";
        ++seen;
    });
    EXPECT_EQ(seen, 800);
    int consumed = 0;
    EXPECT_THROW(runStudy(network, plan,
                          [&](GroupOutcome&&) {
                              if (++consumed == 5)
                                  throw std::runtime_error("disk full");
                          }),
                 std::runtime_error);
    // The count stays at five: after the consumer has thrown, it must not be called again, even if
    // other workers have finished groups waiting.
    EXPECT_EQ(consumed, 5);
}

// Loads count trees per link and kind, whichever way round a tree names
// the link; a link the network lacks is an error.
TEST(LinkLoad, CountsTreesPerLinkAndKind)
{
    const std::vector<TopologyLink> links{{0, 1, 1}, {1, 2, 1}, {2, 3, 1}, {0, 3, 5}};
    LinkLoad load(links);
    GroupOutcome outcome;
    // The link 2-1 is the network's link 1-2 named from its other end and must be counted there.
    outcome.links[treeIndex(TreeKind::Shared)] = {{0, 1, 1}, {2, 1, 1}};
    outcome.links[treeIndex(TreeKind::ShortestPath)] = {{3, 0, 5}};
    load.add(outcome);
    load.add(outcome);
    // Only the shared tree changes. The shortest-path tree is still in the outcome, so the third
    // add counts link 3 for it once more, to 3.
    outcome.links[treeIndex(TreeKind::Shared)] = {{1, 2, 1}, {2, 3, 1}};
    load.add(outcome);
    EXPECT_EQ(load.load(0), (std::array<std::int64_t, 4>{2, 0, 0, 0}));
    EXPECT_EQ(load.load(1), (std::array<std::int64_t, 4>{3, 0, 0, 0}));
    EXPECT_EQ(load.load(2), (std::array<std::int64_t, 4>{1, 0, 0, 0}));
    EXPECT_EQ(load.load(3), (std::array<std::int64_t, 4>{0, 3, 0, 0}));
    EXPECT_EQ(load.largest(TreeKind::Shared), 3);
    // Links that no tree of the kind used: shared trees leave out only link 3, shortest-path trees
    // use nothing but link 3, and no Steiner tree was added, so all four remain.
    EXPECT_EQ(load.unloaded(TreeKind::Shared), 1);
    EXPECT_EQ(load.unloaded(TreeKind::ShortestPath), 3);
    EXPECT_EQ(load.unloaded(TreeKind::Steiner), 4);
    // Nodes 1 and 3 both exist, but no link joins them.
    outcome.links[treeIndex(TreeKind::Steiner)] = {{1, 3, 1}};
    EXPECT_THROW(load.add(outcome), std::invalid_argument);
}

// Builds each group's trees again outside runStudy, from the recorded members, and expects the
// same source and measures. Tree kinds the plan switches off must have neither links nor a
// measure.
TEST(Study, RecordsTheMeasuresOfTheTreesItBuilds)
{
    const StudyNetwork network(studytest::bundledNetwork());
    StudyPlan plan;
    plan.sizes = {6};
    plan.groupsPerSize = 10;
    plan.trees = {true, false, true, false};
    const std::vector<GroupOutcome> outcomes = runStudy(network, plan);
    TreeWorkspace workspace(network.graph);
    for (const GroupOutcome& outcome : outcomes) {
        EXPECT_EQ(outcome.members, network.drawGroup(plan.seed, 6, outcome.group));
        const GroupTrees trees = network.buildTrees(outcome.members, plan.trees, workspace);
        EXPECT_EQ(outcome.source, trees.source);
        for (TreeKind kind : allTreeKinds) {
            const auto& links = trees.trees[treeIndex(kind)];
            EXPECT_EQ(outcome.trees[treeIndex(kind)].has_value(), links.has_value());
            if (links) {
                EXPECT_TRUE(sameMeasure(outcome.trees[treeIndex(kind)],
                                        measureTree(network.nodeCount(), *links, trees.source, outcome.members)));
            }
        }
    }
}

// Size 5 fits the larger part only, while size 2 fits both. The nodes of a group must all lie on
// the same side of 5, as no tree could join members of different parts.
TEST(Study, RefusesSizesNoConnectedPartHolds)
{
    // Two parts of 5 and 3 nodes.
    const StudyNetwork network(studytest::topologyOf(
        8, {{0, 1, 1}, {1, 2, 1}, {2, 3, 1}, {3, 4, 1}, {5, 6, 1}, {6, 7, 1}}));
    EXPECT_EQ(network.largestPart(), 5);
    StudyPlan plan;
    plan.groupsPerSize = 50;
    plan.sizes = {2, 5};
    for (const GroupOutcome& outcome : runStudy(network, plan))
        for (int m : outcome.members)
            EXPECT_EQ(m < 5, outcome.members[0] < 5);
    plan.sizes = {2, 6};
    try {
        runStudy(network, plan);
        ADD_FAILURE() << "size 6 accepted";
    } catch (const std::invalid_argument& error) {
        EXPECT_STREQ(error.what(), "no connected part holds a group of 6 nodes: the largest has 5");
    }
    plan.sizes = {0};
    EXPECT_THROW(runStudy(network, plan), std::invalid_argument);
}

// The Steiner tree gets twice the shortest-path delay, so its delay ratio is 2 in every group.
// Link count and mean delay are fixed fillers.
GroupOutcome outcomeOf(int size, double shared, double spt, std::optional<double> steiner, double sharedDelay,
                       double sptDelay)
{
    GroupOutcome outcome;
    outcome.size = size;
    outcome.trees[treeIndex(TreeKind::Shared)] = TreeMeasure{shared, 1, sharedDelay, 0.0};
    outcome.trees[treeIndex(TreeKind::ShortestPath)] = TreeMeasure{spt, 1, sptDelay, 0.0};
    if (steiner)
        outcome.trees[treeIndex(TreeKind::Steiner)] = TreeMeasure{*steiner, 1, 2.0 * sptDelay, 0.0};
    return outcome;
}

// The summary keeps floats: seven digits, compared to that.
constexpr double floatDigits = 1e-6;

TEST(StudySummary, RatiosToTheBestTreeAndToShortestPathDelay)
{
    StudyPlan plan;
    plan.sizes = {4, 12};
    plan.trees = {true, true, false, true};
    const std::vector<GroupOutcome> outcomes{
        outcomeOf(4, 10, 12, 10, 5, 5),  outcomeOf(4, 12, 12, 10, 6, 5), outcomeOf(4, 15, 20, 10, 7, 5),
        outcomeOf(4, 20, 30, 10, 10, 5), outcomeOf(12, 8, 9, std::nullopt, 3, 3),
        outcomeOf(12, 10, 8, std::nullopt, 3, 3),
    };
    // One row per size and chosen tree, sizes first: 2 * 3 = 6. The kind switched off in the plan
    // gets no row.
    const std::vector<SummaryRow> rows = summarizeStudy(outcomes, plan);
    ASSERT_EQ(rows.size(), 6u);
    EXPECT_EQ(rows[0].tree, TreeKind::Shared);
    EXPECT_EQ(rows[0].groups, 4);
    ASSERT_TRUE(rows[0].costRatio && rows[0].delayRatio);
    // cost ratios 1, 1.2, 1.5, 2 and delay ratios 1, 1.2, 1.4, 2
    EXPECT_NEAR(rows[0].costRatio->median, 1.35, floatDigits);
    // Quantiles interpolate at p * (n - 1): 0.9 * 3 = 2.7 lies between 1.5 and 2, giving 1.5 + 0.7
    // * 0.5 = 1.85.
    EXPECT_NEAR(rows[0].costRatio->percentile90, 1.85, floatDigits);
    EXPECT_NEAR(rows[0].costRatio->percentile10, 1.06, floatDigits);
    EXPECT_NEAR(rows[0].costRatio->mean, 1.425, floatDigits);
    EXPECT_NEAR(rows[0].costRatio->lowerQuartile, 1.15, floatDigits);
    EXPECT_NEAR(rows[0].costRatio->upperQuartile, 1.625, floatDigits);
    EXPECT_NEAR(rows[0].delayRatio->median, 1.3, floatDigits);
    EXPECT_NEAR(rows[0].medianCost, 13.5, floatDigits);
    EXPECT_NEAR(rows[0].medianLinks, 1.0, floatDigits);
    EXPECT_EQ(rows[1].tree, TreeKind::ShortestPath);
    EXPECT_NEAR(rows[1].delayRatio->percentile90, 1.0, floatDigits);
    // The costs 12, 12, 20 and 30 have their median halfway between 12 and 20.
    EXPECT_NEAR(rows[1].medianCost, 16.0, floatDigits);
    EXPECT_EQ(rows[2].tree, TreeKind::Steiner);
    EXPECT_NEAR(rows[2].costRatio->median, 1.0, floatDigits);
    EXPECT_NEAR(rows[2].delayRatio->median, 2.0, floatDigits);
    // Size 12: no Steiner tree, so the cheaper of shared and spt divides:
    // shared 8 / 8 and 10 / 8, spt 9 / 8 and 8 / 8.
    EXPECT_EQ(rows[3].size, 12);
    ASSERT_TRUE(rows[3].costRatio.has_value());
    EXPECT_NEAR(rows[3].costRatio->median, 1.125, floatDigits);
    EXPECT_NEAR(rows[4].costRatio->mean, 1.0625, floatDigits);
    EXPECT_NEAR(rows[3].delayRatio->median, 1.0, floatDigits);
    EXPECT_EQ(rows[5].tree, TreeKind::Steiner);
    // The plan asks for the Steiner tree, so its row is there even though no group of size 12 has
    // one.
    EXPECT_EQ(rows[5].groups, 0);
    EXPECT_FALSE(rows[5].delayRatio.has_value());
    EXPECT_FALSE(rows[5].costRatio.has_value());
}

// One tree alone has nothing to be compared with; appending keeps the
// samples of both summaries.
TEST(StudySummary, OneTreeHasNoCostRatioAndAppendingPoolsTheGroups)
{
    StudySummary first({4}, {true, false, false, false});
    StudySummary second({4}, {true, false, false, false});
    GroupOutcome outcome;
    outcome.size = 4;
    outcome.trees[treeIndex(TreeKind::Shared)] = TreeMeasure{6, 3, 2, 1};
    first.add(outcome);
    outcome.trees[treeIndex(TreeKind::Shared)] = TreeMeasure{10, 5, 2, 1};
    second.add(outcome);
    second.add(outcome);
    // The second summary is moved from and not used again. The pooled costs are 6, 10 and 10, so
    // the median is 10; a median of the two separate medians would be 8.
    first.append(std::move(second));
    const std::vector<SummaryRow> rows = first.rows();
    ASSERT_EQ(rows.size(), 1u);
    EXPECT_EQ(rows[0].groups, 3);
    EXPECT_FALSE(rows[0].costRatio.has_value());
    EXPECT_FALSE(rows[0].delayRatio.has_value());
    EXPECT_DOUBLE_EQ(rows[0].medianCost, 10.0);
    EXPECT_DOUBLE_EQ(rows[0].medianLinks, 5.0);
    // A summary takes only the sizes it was made with.
    outcome.size = 5;
    EXPECT_THROW(first.add(outcome), std::invalid_argument);

    // Link counts are kept as counts: the median interpolates between the middle two.
    StudySummary links({4}, {true, false, false, false});
    outcome.size = 4;
    for (int count : {9, 2, 5, 2}) {
        outcome.trees[treeIndex(TreeKind::Shared)] = TreeMeasure{10, count, 2, 1};
        links.add(outcome);
    }
    // Sorted, the counts are 2, 2, 5, 9, and the median is (2 + 5) / 2. Reading the rows must not
    // disturb the counts: after 7 is added the middle of five values is 5.
    EXPECT_DOUBLE_EQ(links.rows()[0].medianLinks, 3.5);
    outcome.trees[treeIndex(TreeKind::Shared)] = TreeMeasure{10, 7, 2, 1};
    links.add(outcome);
    EXPECT_DOUBLE_EQ(links.rows()[0].medianLinks, 5.0);
}

}  // namespace
