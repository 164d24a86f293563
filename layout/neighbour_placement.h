#pragma once

#include <vector>

#include "layout/link_adjacency.h"
#include "layout/network_map.h"

// Places nodes that have no position near their linked neighbours: first
// in breadth-first order from the placed nodes at the mean of the neighbours
// placed before them, then a few rounds of moving each to the mean of all
// its placed neighbours. Each such node keeps an offset of its own, so that
// nodes do not coincide with the neighbour they hang off or with each
// other: the nodes first reached from one neighbour lie on a sunflower
// spiral around it, spacing apart (siblingOffset).
//
// placed[i] says whether positions[i] holds a position; on return it is set
// for every node in a part that held at least one placed node. Nodes of
// other parts are left as they were.
void placeNearNeighbours(const LinkAdjacency& adjacency, std::vector<MapPoint>& positions, std::vector<char>& placed,
                         double spacing);

// The offset of the parent's child of this rank (0, 1, ...): golden-angle
// steps (turned by the parent's number, so that chains do not all run one
// way) at spacing times the root of rank + 1, so that any number of
// siblings spread evenly over a disc.
MapPoint siblingOffset(int parent, int rank, double spacing);
