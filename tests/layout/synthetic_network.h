#pragma once

#include <cstdint>
#include <optional>
#include <utility>
#include <vector>

#include "layout/link_adjacency.h"
#include "topology/topology.h"

namespace layouttest {

// A network as large as wanted, like an edge list of a wide-area network:
// nodeCount sites scattered over a square (a fixed pseudo-random sequence
// from seed), each linked to every site within the distance that gives
// about meanDegree links per node, weights 1. The sites' places are not
// part of the topology: no node has coordinates.
Topology randomGeometricNetwork(int nodeCount, double meanDegree, std::uint64_t seed);

// A random network as a new user might write one as a matrix: a random
// spanning tree (each node linked to one of the nodes before it), then
// extraLinks more links between random pairs not yet linked, weights 1 to
// 2000; no coordinates. The same arguments give the same network.
Topology randomTreeAndLinks(int nodeCount, int extraLinks, std::uint64_t seed);

// A site at (latitude, longitude), or one without coordinates.
TopologyNode site(double latitude, double longitude);
TopologyNode siteWithoutCoordinates();

// A topology of these nodes and links (1-based pairs, any order), each
// link weighing 1.
Topology topologyOf(std::vector<TopologyNode> nodes, const std::vector<std::pair<int, int>>& links);

// The largest connected part of a network (the first of equal ones), its
// nodes numbered as in the network.
LinkAdjacency largestPartOf(const Topology& topology);

}  // namespace layouttest
