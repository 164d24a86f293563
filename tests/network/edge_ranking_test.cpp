/*
 * Checks how a graph read from a matrix file ranks its links by weight. Each test writes a small
 * matrix to a scratch directory, builds a Graph from it, calls rankEdges and compares rankedEdges
 * with a list written out by hand. Ranking also changes the graph: the cells it takes from
 * workWeights are overwritten with 999999, so some tests look at that matrix too. Entries that no
 * link fills keep the values of a default Edge, which the first test fixes.
 */
#include <gtest/gtest.h>

#include <vector>

#include "tests/reference/graph.h"
#include "network_test_support.h"

namespace {

struct Ranked {
    int from;
    int to;
    double weight;
};

// The order counts, not just the set of links. The size is asserted first, since the loop indexes
// both lists by the same k.
void expectRanking(const Graph& graph, const std::vector<Ranked>& expected)
{
    ASSERT_EQ(graph.rankedEdges.size(), expected.size());
    for (std::size_t k = 0; k < expected.size(); ++k) {
        SCOPED_TRACE(k);
        EXPECT_EQ(graph.rankedEdges[k].getFrom(), expected[k].from);
        EXPECT_EQ(graph.rankedEdges[k].getTo(), expected[k].to);
        EXPECT_EQ(graph.rankedEdges[k].getWeight(), expected[k].weight);
    }
}

TEST(Edge, DefaultHoldsNoLinkAndSettersChangeTheirFields)
{
    Edge edge;
    EXPECT_EQ(edge.getFrom(), -1);
    EXPECT_EQ(edge.getTo(), -1);
    EXPECT_EQ(edge.getWeight(), -1.0);
    edge.set(2, 5, 7.5);
    // Only the weight goes back to -1; the ends set just before must stay.
    edge.setWeight(-1.0);
    EXPECT_EQ(edge.getFrom(), 2);
    EXPECT_EQ(edge.getTo(), 5);
    EXPECT_EQ(edge.getWeight(), -1.0);
}

TEST(EdgeRanking, ThreeNodesRankAscendingAndMarkOnlyTheUpperCells)
{
    ScratchDirectory dir;
    Graph graph(dir.write("network.txt", "3\n0 5 7\n5 0 2\n7 2 0\n"));
    graph.rankEdges();
    expectRanking(graph, {{1, 2, 2.0}, {0, 1, 5.0}, {0, 2, 7.0}});
    // Ranked cells above the diagonal now hold the mark 999999, while their mirror cells below
    // keep the weights 5, 7 and 2.
    const double after[3][3] = {{0, 999999, 999999}, {5, 0, 999999}, {7, 2, 0}};
    for (int i = 0; i < 3; ++i)
        for (int j = 0; j < 3; ++j)
            EXPECT_EQ(graph.workWeights[i][j], after[i][j]) << i << "," << j;
    // Every cell above the diagonal is marked by now, so the search finds none and answers with -1
    // for row and column.
    EXPECT_EQ(graph.findLightestEdge().row, -1);
    EXPECT_EQ(graph.findLightestEdge().column, -1);
}

TEST(EdgeRanking, OrdersTheRankingOfAlikeMatrices)
{
    struct Case {
        const char* title;
        std::string text;
        std::vector<Ranked> expected;
    };
    // The graph holds an arcCount from reading, and the cases differ in how it relates to the
    // cells that can be ranked. In the third, 5 counted cells give 5 / 2 = 2 entries, but only the
    // link of weight 9 lies above the diagonal, so the second entry stays default.
    const Case cases[] = {
        {"equal weights: lower row first, then lower column",
         topologyText(4, {{1, 2, 4}, {0, 3, 4}, {0, 1, 9}}),
         {{0, 3, 4}, {1, 2, 4}, {0, 1, 9}}},
        {"a link of exactly 0.5 is ranked though arcCount leaves it out, and the heaviest stays",
         topologyText(3, {{0, 1, 0.5}, {1, 2, 3}, {0, 2, 8}}),
         {{0, 1, 0.5}, {1, 2, 3}, {0, 2, 8}}},  // arcCount 4, three rankable cells
        {"diagonal cells are never ranked; arcCount / 2 entries all the same",
         "3\n1 0 0\n0 2 9\n0 9 3\n",
         {{1, 2, 9}, {-1, -1, -1.0}}},  // arcCount 5: L = 2, one rankable cell
        {"an odd arcCount from a self loop no longer cuts a link",
         "3\n0 5 7\n5 0 2\n7 2 6\n",
         {{1, 2, 2}, {0, 1, 5}, {0, 2, 7}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.title);
        ScratchDirectory dir;
        Graph graph(dir.write("network.txt", c.text));
        graph.rankEdges();
        expectRanking(graph, c.expected);
    }
}

TEST(EdgeRanking, NoListAndNoMarksWithoutTwoCountedCells)
{
    // No cell counted, one on the diagonal, and a single node with a self loop: at most one
    // counted cell each, and half of that rounds down to 0 entries.
    for (const char* text : {"2 0 0 0 0", "2 0.7 0 0 0", "1 9"}) {
        SCOPED_TRACE(text);
        ScratchDirectory dir;
        Graph graph(dir.write("network.txt", text));
        const WeightMatrix before = graph.workWeights;
        graph.rankEdges();
        EXPECT_TRUE(graph.rankedEdges.empty());
        for (int i = 0; i < graph.nodeCount; ++i)
            for (int j = 0; j < graph.nodeCount; ++j)
                EXPECT_EQ(graph.workWeights[i][j], before[i][j]);
    }
}

TEST(EdgeRanking, EntriesWithoutAnEligibleCellStayDefault)
{
    // Links below the diagonal only, or of 999999 and more, are counted but never eligible.
    ScratchDirectory dir;
    Graph graph(dir.write("network.txt", "3\n0 4 0\n0 0 1e6\n5 1e6 0\n"));
    // Four cells count (4, 5 and 1e6 twice), which makes two entries, but only the 4 is both above
    // the diagonal and below 999999.
    ASSERT_EQ(graph.arcCount, 4);
    graph.rankEdges();
    expectRanking(graph, {{0, 1, 4}, {-1, -1, -1.0}});
    // Cells that were not ranked must keep their weights instead of getting the mark.
    EXPECT_EQ(graph.workWeights[2][0], 5.0);
    EXPECT_EQ(graph.workWeights[1][2], 1e6);
}

}  // namespace
