#include <numeric>
#include <utility>

#include "network/spanning_forest.h"

namespace {

// Trees of the forest so far: each node points towards its tree's root.
class DisjointSets {
public:
    explicit DisjointSets(int nodeCount) : parent(static_cast<std::size_t>(nodeCount)), size(parent.size(), 1)
    {
        std::iota(parent.begin(), parent.end(), 0);
    }

    int find(int node)
    {
        while (parent[node] != node) {
            parent[node] = parent[parent[node]];  // path halving
            node = parent[node];
        }
        return node;
    }

    // False when a and b already share a tree.
    bool join(int a, int b)
    {
        a = find(a);
        b = find(b);
        if (a == b)
            return false;
        if (size[a] < size[b])
            std::swap(a, b);
        parent[b] = a;
        size[a] += size[b];
        return true;
    }

private:
    std::vector<int> parent;
    std::vector<int> size;
};

// Edges by end node, in compressed rows.
void buildAdjacency(SpanningForest& forest)
{
    forest.adjacencyStart.assign(static_cast<std::size_t>(forest.nodeCount) + 1, 0);
    for (const TopologyLink& edge : forest.edges) {
        ++forest.adjacencyStart[edge.from + 1];
        ++forest.adjacencyStart[edge.to + 1];
    }
    std::partial_sum(forest.adjacencyStart.begin(), forest.adjacencyStart.end(), forest.adjacencyStart.begin());
    forest.adjacentEdges.resize(forest.edges.size() * 2);
    forest.adjacentNodes.resize(forest.edges.size() * 2);
    std::vector<int> next(forest.adjacencyStart.begin(), forest.adjacencyStart.end() - 1);
    for (int e = 0; e < static_cast<int>(forest.edges.size()); ++e) {
        const int from = forest.edges[e].from;
        const int to = forest.edges[e].to;
        forest.adjacentEdges[next[from]] = e;
        forest.adjacentNodes[next[from]++] = to;
        forest.adjacentEdges[next[to]] = e;
        forest.adjacentNodes[next[to]++] = from;
    }
}

// Trees numbered in the order of their lowest node.
void numberParts(SpanningForest& forest, DisjointSets& trees)
{
    std::vector<int> partOfRoot(static_cast<std::size_t>(forest.nodeCount), -1);
    forest.part.resize(static_cast<std::size_t>(forest.nodeCount));
    forest.partCount = 0;
    for (int node = 0; node < forest.nodeCount; ++node) {
        int& part = partOfRoot[trees.find(node)];
        if (part < 0)
            part = forest.partCount++;
        forest.part[node] = part;
    }
}

// Breadth first from each tree's lowest node, trees in the order of their lowest nodes.
void layOutTrees(SpanningForest& forest)
{
    const auto n = static_cast<std::size_t>(forest.nodeCount);
    forest.treeOrder.clear();
    forest.treeOrder.reserve(n);
    forest.upEdge.assign(n, -1);
    forest.upPosition.assign(n, -1);
    forest.positionOf.assign(n, -1);
    for (int root = 0; root < forest.nodeCount; ++root) {
        if (forest.positionOf[root] >= 0)
            continue;
        forest.positionOf[root] = static_cast<int>(forest.treeOrder.size());
        forest.treeOrder.push_back(root);
        for (std::size_t p = forest.positionOf[root]; p < forest.treeOrder.size(); ++p) {
            const int node = forest.treeOrder[p];
            for (int i = forest.adjacencyStart[node]; i < forest.adjacencyStart[node + 1]; ++i) {
                const int child = forest.adjacentNodes[i];
                if (forest.positionOf[child] >= 0)
                    continue;
                const auto at = forest.treeOrder.size();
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
        if (forest.edges.size() == treeSize)
            break;
        if (trees.join(link.from, link.to)) {
            forest.edges.push_back(link);
            forest.totalCost += link.weight;
        }
    }
    buildAdjacency(forest);
    numberParts(forest, trees);
    layOutTrees(forest);
    return forest;
}
