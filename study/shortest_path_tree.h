#pragma once

#include <span>
#include <vector>

#include "study/dijkstra_search.h"

// The shortest-path tree from a source to the members: the union of one
// shortest path (Dijkstra's, lowest node first on ties) per member, so
// nothing the members do not need. Needs every member reachable from the
// source; search must be over the same graph and is reused.
std::vector<TopologyLink> shortestPathTree(DijkstraSearch& search, int source, std::span<const int> group);
