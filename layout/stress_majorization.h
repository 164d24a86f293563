#pragma once

#include <vector>

#include "layout/hop_distances.h"
#include "layout/link_adjacency.h"
#include "layout/network_map.h"

// Stress majorization (Gansner, Koren and North, as Graphviz neato's
// mode=major): hop distances d between all pairs, a classical scaling
// start, then localized majorization sweeps with weights d^-2 until the
// stress falls by less than a relative tolerance, after at most maxSweeps
// sweeps and at most pairBudget node pairs visited in all (but never fewer
// than minimumSweeps): under half a second for 1000 nodes. Time and memory grow
// with the square of the node count. Each node may go on past the mean its
// pairs ask for, overRelaxation times the way there (under 2), which
// settles a slow layout in fewer sweeps; should a sweep's stress rise, the
// sweeps after it go to the mean.
//
// Needs a connected part. Returns one position per node, one hop about one
// unit apart.
struct StressOptions {
    double tolerance = 1e-6;
    int maxSweeps = 500;
    double pairBudget = 6e7;
    int minimumSweeps = 30;
    double overRelaxation = 1.0;
    // Four pairs in one AVX register where the processor has it (the same bits).
    bool wideLanes = true;
};

std::vector<MapPoint> stressMajorizationLayout(const LinkAdjacency& connectedPart, const StressOptions& options = {});

// The same sweeps from the positions given (one per node of the matrix's
// connected part).
std::vector<MapPoint> majorized(const HopDistanceMatrix& hops, std::vector<MapPoint> positions,
                                const StressOptions& options = {});
