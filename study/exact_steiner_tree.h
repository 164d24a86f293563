#pragma once

#include <span>
#include <vector>

#include "study/dijkstra_search.h"

// Groups up to this size get an exact Steiner tree: the table below grows
// with 2^(k - 1) node rows and the work with 3^(k - 1).
constexpr int exactSteinerMemberLimit = 11;

// A minimum Steiner tree of the group: the cheapest tree that connects all
// members, over any other nodes. Dreyfus-Wagner in the form of Erickson,
// Monma and Veinott: the last member is the root; for every subset S of the
// others (a bit mask, in increasing order) cost[S][v] is the cheapest tree
// holding S and node v, found by merging two smaller subsets at v and then
// one search from all nodes at once over the merged costs. The tree is
// read back by finding, for each entry it needs, the sum that made it.
// Needs 1 to exactSteinerMemberLimit distinct members in one connected part
// (throws std::invalid_argument otherwise); search must be over the same
// graph.
std::vector<TopologyLink> exactSteinerTree(DijkstraSearch& search, std::span<const int> group);

// The cost table, kept between calls so that a worker allocates it once.
class ExactSteinerTables {
    friend std::vector<TopologyLink> exactSteinerTree(DijkstraSearch&, std::span<const int>, ExactSteinerTables&);

    void reset(int nodeCount, int others);
    double* costRow(unsigned subset) { return &cost[static_cast<std::size_t>(subset) * nodeCount]; }
    void extend(unsigned subset, DijkstraSearch& search);
    void merge(unsigned subset);

    int nodeCount = 0;
    std::vector<double> cost;  // 2^others rows of nodeCount entries
};

// The same, on tables of the caller's.
std::vector<TopologyLink> exactSteinerTree(DijkstraSearch& search, std::span<const int> group,
                                           ExactSteinerTables& tables);
