#pragma once

#include <vector>

#include "layout/link_adjacency.h"
#include "layout/network_map.h"
#include "topology/topology.h"

// Positions for a network of which some nodes have coordinates: those
// projected (geographic_projection.h), nodes on one spot set apart on a
// small ring, the others of their parts placed near their linked
// neighbours, and parts without any coordinates laid out from their links
// and lined up in rows below the map, at the map's typical link length.
// y grows southward.
std::vector<MapPoint> geographicLayout(const Topology& topology, const LinkAdjacency& adjacency);
