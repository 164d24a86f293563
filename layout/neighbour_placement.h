#pragma once

#include <vector>

#include "layout/link_adjacency.h"
#include "layout/network_map.h"

// Places nodes that have no position near their linked neighbours: first
// in breadth-first order from the placed nodes at the mean of the neighbours
// placed before them, then a few rounds of moving each to the mean of all
// its neighbours. Each such node keeps its own small offset (spacing units
// long, in a fixed direction of its own) so that nodes hanging off one
// neighbour do not coincide with it or with each other.
//
// placed[i] says whether positions[i] holds a position; on return it is set
// for every node in a part that held at least one placed node. Nodes of
// other parts are left as they were.
void placeNearNeighbours(const LinkAdjacency& adjacency, std::vector<MapPoint>& positions, std::vector<char>& placed,
                         double spacing);

// The direction of node i's offset: golden-angle steps, so that the
// offsets of consecutive nodes spread around the circle.
MapPoint offsetDirection(int node);
