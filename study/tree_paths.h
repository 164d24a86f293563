#pragma once

#include <span>
#include <vector>

#include "study/link_graph.h"

// A tree grown by joining paths of a search to it: each path is followed
// back along the search's arcs until it meets a node already in the tree.
class TreePaths {
public:
    explicit TreePaths(const LinkGraph& graph);

    void addNode(int node) { inTree[node] = 1; }
    // Adds the path from node back to the tree; viaArc as DijkstraSearch
    // leaves it, and the path must end at a node already in the tree.
    void addPathTo(int node, std::span<const int> viaArc);
    // Adds one link and both its ends.
    void addLink(int link);

    std::vector<TopologyLink> links() const;

private:
    const LinkGraph& graph;
    std::vector<char> inTree;
    std::vector<int> linkNumbers;
};
