#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <vector>

#include "tests/reference/path_search.h"

namespace {

// Directed cells (from, to, value); everything else 0.0.
WeightMatrix matrixOf(int n, const std::vector<std::tuple<int, int, double>>& cells)
{
    WeightMatrix matrix(n, 0.0);
    for (const auto& [from, to, value] : cells)
        matrix[from][to] = value;
    return matrix;
}

struct Case {
    const char* title;
    int n;
    std::vector<std::tuple<int, int, double>> cells;
    int source;
    int target;
    int hopResult;   // findTarget
    double costResult;  // targetDistance
};

TEST(PathSearch, AnswersOfBothSearches)
{
    const double nan = std::numeric_limits<double>::quiet_NaN();
    const Case cases[] = {
        {"source is the target", 3, {}, 1, 1, 1, 0},
        {"no link at all", 3, {}, 0, 2, -1, -1},
        {"a link of 100000 counts in full", 2, {{0, 1, 100000}}, 0, 1, 1, 100000},
        {"a fraction of a link counts", 2, {{0, 1, 99998.9}}, 0, 1, 1, 99998.9},
        {"each step adds the whole weight: 1.9 then 1.9 gives 3.8", 3, {{0, 1, 1.9}, {1, 2, 1.9}}, 0, 2, 2, 1.9 + 1.9},
        {"2.7 then 3.6 gives 6.3", 3, {{0, 1, 2.7}, {1, 2, 3.6}}, 0, 2, 2, 2.7 + 3.6},
        {"six links of 0.9 give 5.4", 7, {{0, 1, 0.9}, {1, 2, 0.9}, {2, 3, 0.9}, {3, 4, 0.9}, {4, 5, 0.9}, {5, 6, 0.9}},
         0, 6, 6, 0.9 + 0.9 + 0.9 + 0.9 + 0.9 + 0.9},
        {"distances beyond 32 bits", 3, {{0, 1, 3e9}, {1, 2, 3e9}}, 0, 2, 2, 6e9},
        {"the cheaper of two paths", 4, {{0, 1, 1}, {1, 3, 1}, {0, 2, 1}, {2, 3, 0.5}, {0, 3, 9}}, 0, 3, 3, 1.5},
        {"a negative cell is a link", 2, {{0, 1, -2.5}}, 0, 1, 1, -2.5},
        {"only the row of the settled node is read", 2, {{1, 0, 4}}, 0, 1, -1, -1},
        {"a NaN cell is no link", 2, {{0, 1, nan}}, 0, 1, -1, -1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.title);
        const WeightMatrix matrix = matrixOf(c.n, c.cells);
        HopSearch hops(c.source, c.target, c.n, matrix);
        CostSearch cost(c.source, c.target, c.n, matrix);
        EXPECT_EQ(hops.findTarget(), c.hopResult);
        EXPECT_EQ(cost.targetDistance(), c.costResult);
        // Each call starts from fresh labels.
        EXPECT_EQ(hops.findTarget(), c.hopResult);
        EXPECT_EQ(cost.targetDistance(), c.costResult);
    }
}

TEST(PathSearch, SearchesKeepTheirOwnCopyOfTheMatrix)
{
    WeightMatrix matrix = matrixOf(2, {{0, 1, 3}});
    HopSearch hops(0, 1, 2, matrix);
    CostSearch cost(0, 1, 2, matrix);
    matrix[0][1] = 0.0;
    EXPECT_EQ(hops.findTarget(), 1);
    EXPECT_EQ(cost.targetDistance(), 3);
}

TEST(CostSearch, StoresOnlyStrictImprovementsAtTheirExactCost)
{
    // Node 1 gets 5 from the source; the path over node 2 offers exactly 5.0,
    // which changes nothing; the parent stays the source.
    const WeightMatrix equal = matrixOf(4, {{0, 1, 5}, {0, 2, 2}, {2, 1, 3}, {1, 3, 1}});
    CostSearch tie(0, 3, 4, equal);
    EXPECT_EQ(tie.targetDistance(), 6);
    EXPECT_EQ(tie.labels[1].parent, 0);
    EXPECT_EQ(tie.labels[1].distance, 5);

    // 2 + 2.9 = 4.9 beats 5 and is stored as it is.
    const WeightMatrix better = matrixOf(4, {{0, 1, 5}, {0, 2, 2}, {2, 1, 2.9}, {1, 3, 1}});
    CostSearch improved(0, 3, 4, better);
    EXPECT_EQ(improved.targetDistance(), 2 + 2.9 + 1);
    EXPECT_EQ(improved.labels[1].parent, 2);
    EXPECT_EQ(improved.labels[1].distance, 2 + 2.9);
}

TEST(CostSearch, SettledNodesAreNeverUpdatedAgain)
{
    // Node 1 is settled at 1; the detour over node 2 would reach it at 3 - 5 = -2.
    const WeightMatrix matrix = matrixOf(4, {{0, 1, 1}, {0, 2, 3}, {2, 1, -5}, {1, 3, 10}, {2, 3, 20}});
    CostSearch search(0, 3, 4, matrix);
    EXPECT_EQ(search.targetDistance(), 11);
    EXPECT_EQ(search.labels[1].distance, 1);
    EXPECT_EQ(search.labels[1].parent, 0);
}

TEST(CostSearch, HugeCellsKeepTheirValue)
{
    const WeightMatrix negative = matrixOf(2, {{0, 1, -1e300}});
    EXPECT_EQ(CostSearch(0, 1, 2, negative).targetDistance(), -1e300);
    const WeightMatrix positive = matrixOf(3, {{0, 1, 1e300}, {1, 2, 1e300}});
    EXPECT_EQ(CostSearch(0, 2, 3, positive).targetDistance(), 2e300);
}

TEST(PathSearch, EqualDistancesSettleTheLowerIndexFirst)
{
    // Nodes 1 and 2 are both one hop away; node 1 is settled first and reaches
    // node 3, so node 3's parent is 1 in both searches.
    const WeightMatrix matrix = matrixOf(4, {{0, 2, 1}, {0, 1, 1}, {2, 3, 1}, {1, 3, 1}});
    HopSearch hops(0, 3, 4, matrix);
    CostSearch cost(0, 3, 4, matrix);
    EXPECT_EQ(hops.findTarget(), 3);
    EXPECT_EQ(cost.targetDistance(), 2);
    EXPECT_EQ(hops.labels[3].parent, 1);
    EXPECT_EQ(cost.labels[3].parent, 1);
    EXPECT_EQ(hops.labels[2].state, 2);
    EXPECT_EQ(hops.labels[3].distance, 2);
}

TEST(HopSearch, KeepsTheFirstLabelOfAReachedNode)
{
    // Node 2 is reached from the source in one hop; node 1 would offer it two.
    const WeightMatrix matrix = matrixOf(4, {{0, 1, 1}, {0, 2, 9}, {1, 2, 1}, {2, 3, 1}});
    HopSearch search(0, 3, 4, matrix);
    EXPECT_EQ(search.findTarget(), 3);
    EXPECT_EQ(search.labels[2].parent, 0);
    EXPECT_EQ(search.labels[2].distance, 1);
    EXPECT_EQ(search.labels[3].distance, 2);
    EXPECT_EQ(search.labels[3].state, 1);  // the target itself is never relaxed
}

}  // namespace
