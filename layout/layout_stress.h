#pragma once

#include <vector>

#include "layout/hop_distances.h"
#include "layout/link_adjacency.h"
#include "layout/network_map.h"

// The stress of a layout with weights d^-2, as Graphviz neato minimizes it:
// over the pairs of nodes in one connected part, with hop distance d and
// drawn distance D, the sums of D / d and (D / d)^2.
struct StressSums {
    double ratioSum = 0.0;
    double ratioSquareSum = 0.0;
    double pairCount = 0.0;

    // sum of (D / d - 1)^2: what majorization lowers.
    double stress() const { return ratioSquareSum - 2.0 * ratioSum + pairCount; }
    // sum of (a D / d - 1)^2 / pairs at the best scale a: 0 for a perfect
    // layout, the same for a layout moved, turned or scaled.
    double normalized() const;
};

// 1 / d for every hop count d a connected part can hold (entry 0 unused).
std::vector<double> inverseHops(const HopDistanceMatrix& hops);

// Over every pair of a connected part; positions[i] belongs to node i of the matrix.
StressSums stressSums(const std::vector<MapPoint>& positions, const HopDistanceMatrix& hops);

// Normalized stress of a whole layout: pairs in different parts do not count.
double normalizedStress(const std::vector<MapPoint>& positions, const LinkAdjacency& adjacency);
