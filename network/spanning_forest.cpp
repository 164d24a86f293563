/*
 * Grows a spanning forest by taking links in ranked order and keeping those that join two trees,
 * then indexes the result. The adjacency rows are filled from the accepted edges first, because
 * the breadth-first layout walks them to number the parts and place each node after its parent.
 */
#include "network/disjoint_sets.h"
#include "network/spanning_forest.h"
#include "topology/link_rows.h"

namespace {

// Edges by end node, in compressed rows.
void buildAdjacency(SpanningForest& forest)
{
    forest.adjacentEdges.resize(forest.edges.size() * 2);
    forest.adjacentNodes.resize(forest.edges.size() * 2);
    forest.adjacencyStart = linkRows(forest.nodeCount, forest.edges, [&](int e, int atFrom, int atTo) {
        forest.adjacentEdges[atFrom] = e;
        forest.adjacentNodes[atFrom] = forest.edges[e].to;
        forest.adjacentEdges[atTo] = e;
        forest.adjacentNodes[atTo] = forest.edges[e].from;
    });
}

// Breadth first from each tree's lowest node, trees in the order of their
// lowest nodes, which numbers the parts.
void layOutTrees(SpanningForest& forest)
{
    const auto n = static_cast<std::size_t>(forest.nodeCount);
    forest.part.assign(n, -1);
    forest.partCount = 0;
    forest.treeOrder.clear();
    forest.treeOrder.reserve(n);
    forest.upEdge.assign(n, -1);
    forest.upPosition.assign(n, -1);
    forest.positionOf.assign(n, -1);
    for (int root = 0; root < forest.nodeCount; ++root) {
        if (forest.positionOf[root] >= 0)
            continue;
        const int part = forest.partCount++;
        forest.part[root] = part;
        forest.positionOf[root] = static_cast<int>(forest.treeOrder.size());
        forest.treeOrder.push_back(root);
        // treeOrder doubles as the queue: the loop ends when p catches up with the nodes it
        // appends. With edges 0-2 and 2-1, nodes 0, 2, 1 take positions 0, 1, 2, and upPosition
        // becomes -1, 0, 1.
        for (auto p = static_cast<std::size_t>(forest.positionOf[root]); p < forest.treeOrder.size(); ++p) {
            const int node = forest.treeOrder[p];
            // In a tree the one neighbour already placed is the parent.
            const int parent = forest.upPosition[p] >= 0 ? forest.treeOrder[forest.upPosition[p]] : -1;
            for (int i = forest.adjacencyStart[node]; i < forest.adjacencyStart[node + 1]; ++i) {
                const int child = forest.adjacentNodes[i];
                // Nothing else here stops a second visit, so the edges must hold no cycle and no
                // parallel link.
                if (child == parent)
                    continue;
                const auto at = forest.treeOrder.size();
                forest.part[child] = part;
                forest.positionOf[child] = static_cast<int>(at);
                forest.treeOrder.push_back(child);
                forest.upEdge[at] = forest.adjacentEdges[i];
                forest.upPosition[at] = static_cast<int>(p);
            }
        }
    }
}

}  // namespace

SpanningForest spanningForest(int nodeCount, std::span<const TopologyLink> ranked)
{
    SpanningForest forest;
    forest.nodeCount = nodeCount;
    DisjointSets trees(nodeCount);
    const std::size_t treeSize = nodeCount > 0 ? static_cast<std::size_t>(nodeCount) - 1 : 0;
    for (const TopologyLink& link : ranked) {
        // With nodeCount - 1 edges accepted, one tree spans all nodes and any further link would
        // close a cycle. A disconnected network never gets here and tries every link.
        if (forest.edges.size() == treeSize)
            break;
        if (trees.join(link.from, link.to)) {
            forest.edges.push_back(link);
            forest.totalCost += link.weight;
        }
    }
    buildAdjacency(forest);
    layOutTrees(forest);
    return forest;
}
