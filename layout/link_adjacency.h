#pragma once

#include <span>
#include <vector>

#include "topology/topology.h"

// The neighbours of every node, each link seen from both ends (compressed
// rows: the neighbours of node n are neighbours[first[n] .. first[n + 1])).
struct LinkAdjacency {
    std::vector<int> first;       // nodeCount() + 1 offsets
    std::vector<int> neighbours;  // twice the link count

    int nodeCount() const { return int(first.size()) - 1; }
    std::span<const int> neighboursOf(int node) const
    {
        return {neighbours.data() + first[node], neighbours.data() + first[node + 1]};
    }
};

// Needs every link end in 0 .. nodeCount - 1.
LinkAdjacency buildLinkAdjacency(int nodeCount, const std::vector<TopologyLink>& links);

// The links among the given nodes only, renumbered 0 .. nodes.size() - 1 in
// the order given. Needs distinct nodes.
LinkAdjacency inducedAdjacency(const LinkAdjacency& adjacency, const std::vector<int>& nodes);

// The connected parts, each as its nodes in breadth-first order from its
// smallest node, which comes first (numbered in this order, a part's nodes
// lie near their neighbours in memory); parts in the order of their
// smallest node.
std::vector<std::vector<int>> connectedParts(const LinkAdjacency& adjacency);
