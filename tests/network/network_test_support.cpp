/*
 * Support code for the network tests: it turns a failed graph load into its message, finds a
 * random seed whose draws suit a test, and checks a multicast result. The check rebuilds the whole
 * tree from the graph's edge list and the kept edges from the caller's slot arrays. From these it
 * works out the connections, the source and the report text and compares them with the run.
 * Distances come from a plain walk over the edges, so the expected values do not depend on the run
 * being checked.
 */
#include "network_test_support.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>

#include "network/report_format.h"

// Catches only a thrown C string; an exception of another type goes on to the calling test. The
// graph is dropped at the end of the try block, since only its construction matters.
std::string loadFailure(const std::string& fileName)
{
    try {
        Graph graph(fileName);
    } catch (const char* message) {
        return message;
    }
    return {};
}

// There is no upper limit: a condition that no seed meets loops forever. The draws made by
// drawsFit are used up on return, so replaying them takes std::srand with the returned seed.
unsigned seedWhere(const std::function<bool()>& drawsFit)
{
    for (unsigned seed = 1;; ++seed) {
        // Seeding anew for each trial makes its draws depend on the seed alone, not on how many
        // draws earlier trials took.
        std::srand(seed);
        if (drawsFit())
            return seed;
    }
}

namespace {

// Exact distances from start over the given undirected edges (-1 unreached).
std::vector<double> treeDistances(int n, const std::vector<Link>& edges, int start)
{
    // -1 doubles as the "not seen yet" mark, so weights must not be negative. In a forest only one
    // path leads to each node, so the first distance found is final and the visiting order is
    // free. Edges 0-1 of 2 and 1-2 of 3 give 0, 2, 5 from node 0.
    std::vector<double> distance(n, -1);
    distance[start] = 0;
    std::vector<int> pending{start};
    while (!pending.empty()) {
        const int node = pending.back();
        pending.pop_back();
        for (const auto& [a, b, w] : edges) {
            // The opposite end if the edge touches node, otherwise -1, which the next test skips.
            const int other = a == node ? b : b == node ? a : -1;
            if (other >= 0 && distance[other] < 0) {
                distance[other] = distance[node] + w;
                pending.push_back(other);
            }
        }
    }
    return distance;
}

}  // namespace

// A failed ASSERT leaves only this function; the calling test carries on after it.
void checkMulticastRun(const Graph& graph, const GroupResult& result, const std::vector<int>& slotFrom,
                       const std::vector<int>& slotTo, const std::string& report)
{
    const int n = graph.nodeCount;
    const int k = result.memberCount;
    // Fatal, because k sets how many entries are read from the member array below.
    ASSERT_GE(k, 6);
    ASSERT_LE(k, 11);
    const std::vector<int> members(result.members, result.members + k);
    for (int i = 0; i < k; ++i) {
        EXPECT_GE(members[i], 0);
        EXPECT_LT(members[i], n);
        for (int j = 0; j < i; ++j)
            EXPECT_NE(members[i], members[j]);
    }
    for (int i = k; i < GroupResult::memberCapacity; ++i)
        EXPECT_EQ(result.members[i], 0);
    ASSERT_EQ(result.edgeSlotCount, n - 1);

    // Kept edges: the filled slots, each entry r of the reversed tree list.
    std::vector<Link> kept;
    std::vector<Link> tree;
    for (int r = 0; r < n - 1; ++r) {
        // Slots run against the tree list: with n = 4, slot 0 belongs to tree edge 2 and slot 2 to
        // tree edge 0.
        const Edge& edge = graph.treeEdges[n - 2 - r];
        // An edge with from = -1 is a place that a forest of several trees leaves unfilled.
        if (edge.getFrom() >= 0)
            tree.push_back({edge.getFrom(), edge.getTo(), edge.getWeight()});
        if (slotFrom[r] == -1) {
            EXPECT_EQ(slotTo[r], -1);
            continue;
        }
        EXPECT_EQ(slotFrom[r], edge.getFrom()) << r;
        EXPECT_EQ(slotTo[r], edge.getTo()) << r;
        kept.push_back({edge.getFrom(), edge.getTo(), edge.getWeight()});
    }
    for (std::size_t r = n - 1; r < slotFrom.size(); ++r)
        EXPECT_EQ(slotFrom[r], -1);

    // Smallest connecting subforest: members that share a tree are connected
    // by the kept edges, and every kept edge has members on both of its sides.
    for (int g : members) {
        // Kept edges are all tree edges, so only one direction needs checking: what the tree
        // connects, the kept edges must connect too.
        const std::vector<double> inTree = treeDistances(n, tree, g);
        const std::vector<double> inKept = treeDistances(n, kept, g);
        for (int m : members) {
            if (inTree[m] >= 0) {
                EXPECT_GE(inKept[m], 0) << "member " << m << " cut off from " << g;
            }
        }
    }
    {
        for (std::size_t e = 0; e < kept.size(); ++e) {
            std::vector<Link> without = kept;
            without.erase(without.begin() + static_cast<std::ptrdiff_t>(e));
            // Without edge e, a member still reached from its first end counts as near, the others
            // as far. With members 0 and 1 and kept edges 0-1 and 1-2, dropping 1-2 leaves both
            // near, so that edge fails.
            const std::vector<double> side = treeDistances(n, without, kept[e].from);
            bool near = false;
            bool far = false;
            for (int m : members)
                (side[m] >= 0 ? near : far) = true;
            EXPECT_TRUE(near && far) << "edge " << kept[e].from << "-" << kept[e].to
                                     << " joins no two members";
        }
    }

    // Most fellow members reached, then least eccentricity over those; the
    // first drawn wins ties, eccentricities within a relative 1e-9 tying.
    double best = -1;
    int bestReached = -1;
    int expectedSource = -1;
    for (int g : members) {
        const std::vector<double> distance = treeDistances(n, kept, g);
        double eccentricity = 0;
        int reached = 0;
        for (int h : members) {
            reached += h != g && distance[h] >= 0;
            // Unreached members carry -1 and so never raise the maximum.
            eccentricity = std::max(eccentricity, distance[h]);
        }
        // Both sides scale with the larger value: against a best of 10, a distance must be smaller
        // by more than 1e-8 to win.
        const bool nearer = best - eccentricity > 1e-9 * std::max(best, eccentricity);
        if (reached > bestReached || (reached == bestReached && nearer)) {
            best = eccentricity;
            bestReached = reached;
            expectedSource = g;
        }
    }
    EXPECT_EQ(result.source, expectedSource);

    // Node numbers in the report start from 1, and the kept edges follow in slot order.
    std::string expected = std::to_string(k) + "  nodes are selected for multicast group:\n";
    for (int m : members)
        expected += std::to_string(m + 1) + " ";
    expected += "\nSourceNode: " + std::to_string(result.source + 1) + "\n";
    for (int r = 0; r < n - 1; ++r) {
        if (slotFrom[r] != -1)
            expected += std::to_string(slotFrom[r] + 1) + " - " + std::to_string(slotTo[r] + 1) + " : " +
                        formatReportNumber(graph.treeWeights[slotFrom[r]][slotTo[r]]) + "\n";
    }
    EXPECT_EQ(report, expected);
}
