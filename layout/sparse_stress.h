#pragma once

#include <vector>

#include "layout/link_adjacency.h"
#include "layout/network_map.h"
#include "layout/pivot_mds.h"

inline constexpr int sparseStressSweeps = 4;

// Sparse stress majorization (after Ortmann, Klimenta and Brandes), to
// refine a PivotMDS layout: localized majorization sweeps in which each
// node sees only its linked neighbours (ideal distance 1, weight 1) and the
// pivots (ideal distance its hops to each, weight the number of nodes
// nearest to that pivot over the square of the distance), so that a sweep
// costs nodes x (degree + pivots). The layout is first scaled to the best
// fit of the pivot distances, and nodes on one spot (the leaves of a hub
// all look alike to the pivots) are set apart, for their links to spread
// them. Needs a connected part and the pivot distances of the same part.
void refineBySparseStress(const LinkAdjacency& connectedPart, const PivotDistances& distances,
                          std::vector<MapPoint>& positions, int sweeps = sparseStressSweeps);
