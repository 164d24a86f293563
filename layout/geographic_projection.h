#pragma once

#include <optional>
#include <vector>

#include "layout/network_map.h"
#include "topology/topology.h"

// Equirectangular projection of the nodes that have coordinates: x is the
// longitude times the cosine of the mean latitude of those nodes, y the
// latitude negated (north up, as panel y grows downward), both in degrees.
// A network that spans the 180th meridian is cut at its widest empty range
// of longitudes instead, so it stays in one piece. Nodes without
// coordinates get no position.
std::vector<std::optional<MapPoint>> projectCoordinates(const std::vector<TopologyNode>& nodes);

// True when the node has both coordinates and both are finite numbers:
// a node with any other counts as one without coordinates.
bool hasUsableCoordinates(const TopologyNode& node);
