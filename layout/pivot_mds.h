#pragma once

#include <vector>

#include "layout/link_adjacency.h"
#include "layout/network_map.h"

// PivotMDS (Brandes and Pich): hop distances from a few pivots chosen far
// apart (each the node farthest from those before), double-centred, and the
// two leading eigenvectors of the small pivot matrix C^T C give an
// approximation of classical scaling. Time grows with pivots x (nodes +
// links) and nodes x pivots^2, memory with nodes x pivots: the layout of
// networks too large for stress majorization.
//
// Needs a connected part. Returns one position per node, one hop roughly
// one unit apart.
inline constexpr int pivotCount = 50;

std::vector<MapPoint> pivotMdsLayout(const LinkAdjacency& connectedPart, int pivots = pivotCount);
