#pragma once

#include <vector>

#include "layout/link_adjacency.h"
#include "layout/network_map.h"
#include "topology/topology.h"

// Positions for a network of which some nodes have coordinates: those
// projected (geographic_projection.h), nodes on one spot set apart on a
// small ring, the others of their parts placed near their linked
// neighbours, and parts without any coordinates laid out from their links
// at the map's typical link length and packed beside the map or below it,
// where they let the panel hold the map largest (single nodes and pairs in
// a grid: packBeside).
// y grows southward.
std::vector<MapPoint> geographicLayout(const Topology& topology, const LinkAdjacency& adjacency);
