#include <algorithm>

#include "network/multicast_run.h"

std::vector<char> connectGroup(const SpanningForest& forest, std::span<const int> group)
{
    const int nodeCount = forest.nodeCount;
    std::vector<char> member(static_cast<std::size_t>(nodeCount), 0);
    for (int m : group)
        member[m] = 1;

    std::vector<char> kept(forest.edges.size(), 1);
    std::vector<int> degree(static_cast<std::size_t>(nodeCount));
    std::vector<int> leaves;
    for (int v = 0; v < nodeCount; ++v) {
        degree[v] = forest.adjacencyStart[v + 1] - forest.adjacencyStart[v];
        if (degree[v] == 1 && !member[v])
            leaves.push_back(v);
    }
    while (!leaves.empty()) {
        const int leaf = leaves.back();
        leaves.pop_back();
        if (degree[leaf] != 1)
            continue;  // its last edge went with the neighbour, itself a stripped leaf
        for (int i = forest.adjacencyStart[leaf]; i < forest.adjacencyStart[leaf + 1]; ++i) {
            const int edge = forest.adjacentEdges[i];
            if (!kept[edge])
                continue;
            kept[edge] = 0;
            degree[leaf] = 0;
            const int neighbour = forest.otherEnd(edge, leaf);
            if (--degree[neighbour] == 1 && !member[neighbour])
                leaves.push_back(neighbour);
            break;
        }
    }
    return kept;
}

int partsSpanned(const SpanningForest& forest, std::span<const int> group)
{
    std::vector<int> parts;
    for (int m : group) {
        if (std::find(parts.begin(), parts.end(), forest.part[m]) == parts.end())
            parts.push_back(forest.part[m]);
    }
    return static_cast<int>(parts.size());
}
