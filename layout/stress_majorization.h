#pragma once

#include <vector>

#include "layout/link_adjacency.h"
#include "layout/network_map.h"

// Stress majorization (Gansner, Koren and North, as Graphviz neato's
// mode=major): hop distances d between all pairs, a classical scaling
// start, then localized majorization sweeps with weights d^-2 until the
// stress falls by less than a relative tolerance, after at most maxSweeps
// sweeps and at most pairBudget node pairs visited in all (but never fewer
// than 30 sweeps): under half a second for 1000 nodes. Time and memory grow
// with the square of the node count.
//
// Needs a connected part. Returns one position per node, one hop about one
// unit apart.
struct StressOptions {
    double tolerance = 1e-6;
    int maxSweeps = 500;
    double pairBudget = 6e7;
};

std::vector<MapPoint> stressMajorizationLayout(const LinkAdjacency& connectedPart, const StressOptions& options = {});
