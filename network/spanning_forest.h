#pragma once

#include <span>
#include <string>
#include <vector>

#include "topology/topology.h"

// The engine's minimum spanning forest: Kruskal over the ranked links with a
// union-find. Its edges and their order are exactly those of
// Graph::spanningTree on the same network.

// The links in ranking order: one stable sort by weight of links given in
// row-major order (Topology::links), so that equal weights keep that order,
// as the reference's repeated search for the lightest cell orders them.
std::vector<TopologyLink> rankLinks(std::span<const TopologyLink> links);

struct SpanningForest {
    int nodeCount = 0;
    std::vector<TopologyLink> edges;  // accepted links in acceptance order; at most nodeCount - 1
    double totalCost = 0.0;           // summed in acceptance order, as the report prints it
    // The edges at node v are edges[adjacentEdges[i]] for i in [adjacencyStart[v], adjacencyStart[v + 1]).
    std::vector<int> adjacencyStart;  // nodeCount + 1 entries
    std::vector<int> adjacentEdges;
    std::vector<int> adjacentNodes;  // the other end of adjacentEdges[i], beside it
    std::vector<int> part;  // the tree of the forest that holds each node, 0 .. partCount - 1
    int partCount = 0;
    // Every tree rooted at its lowest node and laid out breadth first, tree
    // after tree: position p holds node treeOrder[p], whose edge towards the
    // root is upEdge[p] and whose parent stands at upPosition[p] (both -1 at
    // a root). A parent stands before its children, and upPosition never
    // decreases along the order, so passes over it read memory in order.
    std::vector<int> treeOrder;
    std::vector<int> upEdge;
    std::vector<int> upPosition;
    std::vector<int> positionOf;  // per node: its position in treeOrder

    int otherEnd(int edge, int node) const
    {
        return edges[edge].from == node ? edges[edge].to : edges[edge].from;
    }
};

// Kruskal over links already in ranking order, with a union-find: a link
// is accepted when its ends lie in different trees. Needs every end in
// 0 .. nodeCount - 1. Storage grows with nodeCount + links.
SpanningForest spanningForest(int nodeCount, std::span<const TopologyLink> ranked);

// The spanning tree's report: "<from> - <to> : <weight>" per edge in
// acceptance order, then "Total Cost : <sum>", each line ended by '\n'.
std::string spanningTreeReportText(const SpanningForest& forest);
