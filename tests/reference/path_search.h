#pragma once

#include <vector>

#include "tests/reference/weight_matrix.h"

// Label of one node during a hop search.
struct SearchLabel {
    int parent;    // node this one was last reached from; -1 for the source
    int distance;  // hops from the source; 2147483647 unreached
    int state;     // -1 unreached, 1 reached, 2 settled
};

// Label of one node during a cost search.
struct CostLabel {
    int parent;       // node this one was last reached from; -1 for the source
    double distance;  // exact sum of the link weights from the source; infinity unreached
    int state;        // -1 unreached, 1 reached, 2 settled
};

// Can the target be reached from the source at all? Counts hops.
// A cell is a link when it is below or above 0.0 (NaN is no link).
class HopSearch {
public:
    HopSearch(int source, int target, int nodeCount, const WeightMatrix& matrix);

    // The target's index when it can be reached (under 99999 hops), else -1.
    int findTarget();

    int run();
    int selectNext() const;
    void relax(int node);

    WeightMatrix weights;
    int nodeCount;
    int source;
    int target;
    std::vector<SearchLabel> labels;
};

// Cheapest cost from the source to the target: each step stores the exact
// sum (previous distance + link weight), however long the path.
class CostSearch {
public:
    CostSearch(int source, int target, int nodeCount, const WeightMatrix& matrix);

    // The target's distance when it can be reached, else -1.
    double targetDistance();

    int run();
    int selectNext() const;
    void relax(int node);

    WeightMatrix weights;
    int nodeCount;
    int source;
    int target;
    std::vector<CostLabel> labels;
};
