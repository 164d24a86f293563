#pragma once

#include <vector>

#include "layout/link_adjacency.h"
#include "layout/network_map.h"

// Stress minimized by stochastic gradient descent (Zheng, Pawar and Goodman,
// "Graph drawing by stochastic gradient descent"): the same stress as
// stress majorization (hop distances d between all pairs, weights d^-2),
// but instead of moving each node to the mean its pairs ask for, every pair
// in turn is pulled or pushed towards its ideal distance, by a step that
// shrinks from sweep to sweep. It reaches the stress of many majorization
// sweeps in a few, from a PivotMDS start.
//
// Each sweep visits every pair once, in a fixed pseudo-random order that
// changes from sweep to sweep (the same for the same part every time);
// there are as many sweeps as pairBudget pair visits allow, but at least
// minimumSweeps and at most maxSweeps.
//
// Needs a connected part of at most 65 536 nodes. Returns one position per
// node, one hop about one unit apart. Time grows with the square of the
// node count, memory with eight bytes a pair.
struct StochasticStressOptions {
    int minimumSweeps = 8;
    int maxSweeps = 20;
    double pairBudget = 6e6;
};

std::vector<MapPoint> stochasticStressLayout(const LinkAdjacency& connectedPart,
                                             const StochasticStressOptions& options = {});
