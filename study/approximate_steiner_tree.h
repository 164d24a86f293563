#pragma once

#include <span>
#include <vector>

#include "study/dijkstra_search.h"

// Mehlhorn's 2-approximate Steiner tree: one search from all members at
// once splits the nodes into the members' Voronoi regions; every link
// between two regions stands for a path member .. link .. member; Kruskal
// over those paths (by cost, then link number) joins the members, and the
// chosen paths together form the tree. Its cost is at most 2 (1 - 1/k)
// times the minimum Steiner tree's for k members. Needs the members in one
// connected part; search must be over the same graph and is reused.
std::vector<TopologyLink> approximateSteinerTree(DijkstraSearch& search, std::span<const int> group);
