#pragma once

#include <span>
#include <vector>

#include "study/dijkstra_search.h"

// The exact Steiner tree as the study first computed it, kept as the
// reference for the faster one and as the benchmarks' baseline:
// Dreyfus-Wagner in the form of Erickson, Monma and Veinott over the whole
// network. The last member is the root; for every subset S of the others
// (a bit mask, in increasing order) cost[S][v] is the cheapest tree holding
// S and node v, found by merging two smaller subsets at v and then one
// search from all nodes at once over the merged costs. The tree is read
// back by finding, for each entry it needs, the sum that made it. Needs 1
// to dreyfusWagnerMemberLimit distinct members in one connected part
// (throws std::invalid_argument otherwise); search must be over the same
// graph.
constexpr int dreyfusWagnerMemberLimit = 16;

// The cost table, kept between calls so that a worker allocates it once.
class DreyfusWagnerTables {
    friend std::vector<TopologyLink> dreyfusWagnerSteinerTree(DijkstraSearch&, std::span<const int>,
                                                              DreyfusWagnerTables&);

    void reset(int nodeCount, int others);
    double* costRow(unsigned subset) { return &cost[static_cast<std::size_t>(subset) * nodeCount]; }
    void extend(unsigned subset, DijkstraSearch& search);
    void merge(unsigned subset);

    int nodeCount = 0;
    std::vector<double> cost;  // 2^others rows of nodeCount entries
};

std::vector<TopologyLink> dreyfusWagnerSteinerTree(DijkstraSearch& search, std::span<const int> group,
                                                   DreyfusWagnerTables& tables);
std::vector<TopologyLink> dreyfusWagnerSteinerTree(DijkstraSearch& search, std::span<const int> group);
