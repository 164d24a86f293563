#pragma once

#include <cstdint>
#include <vector>

#include "layout/link_adjacency.h"
#include "layout/network_map.h"

// The hop distances from a few pivots chosen far apart (each the node
// farthest from those before, the first node first) to every node of a
// connected part: hops[p * nodeCount + node].
struct PivotDistances {
    int nodeCount = 0;
    std::vector<int> pivots;
    std::vector<std::int32_t> hops;

    const std::int32_t* from(int p) const { return hops.data() + std::size_t(p) * std::size_t(nodeCount); }
};

inline constexpr int pivotCount = 32;

// Needs a connected part. Time grows with pivots x (nodes + links).
PivotDistances pivotDistances(const LinkAdjacency& connectedPart, int pivots = pivotCount);

// PivotMDS (Brandes and Pich): the pivot distances double-centred, and the
// two leading eigenvectors of the small pivot matrix C^T C give an
// approximation of classical scaling. Time grows with nodes x pivots^2,
// memory with nodes x pivots: the layout of networks too large for stress
// majorization. Returns one position per node, one hop roughly one unit
// apart.
std::vector<MapPoint> pivotMdsLayout(const PivotDistances& distances);

// Both steps at once.
std::vector<MapPoint> pivotMdsLayout(const LinkAdjacency& connectedPart, int pivots = pivotCount);
