#pragma once

#include <vector>

#include "network/weight_matrix.h"

// Label of one node during a search.
struct SearchLabel {
    int parent;    // node this one was last reached from; -1 for the source
    int distance;  // hops or whole cost units from the source; 2147483647 unreached
    int state;     // -1 unreached, 1 reached, 2 settled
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

// Cheapest cost from the source to the target in whole units: each step
// stores the truncation of (previous whole distance + link weight).
class CostSearch {
public:
    CostSearch(int source, int target, int nodeCount, const WeightMatrix& matrix);

    // The target's distance (0 to 99998) when it can be reached, else -1.
    int targetDistance();

    int run();
    int selectNext() const;
    void relax(int node);

    WeightMatrix weights;
    int nodeCount;
    int source;
    int target;
    std::vector<SearchLabel> labels;
};
