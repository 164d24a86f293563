#include "layout/link_adjacency.h"

#include <algorithm>

#include "layout/hop_distances.h"

LinkAdjacency buildLinkAdjacency(int nodeCount, const std::vector<TopologyLink>& links)
{
    LinkAdjacency adjacency;
    adjacency.first.assign(nodeCount + 1, 0);
    for (const TopologyLink& link : links) {
        ++adjacency.first[link.from + 1];
        ++adjacency.first[link.to + 1];
    }
    for (int n = 0; n < nodeCount; ++n)
        adjacency.first[n + 1] += adjacency.first[n];
    adjacency.neighbours.resize(adjacency.first[nodeCount]);
    std::vector<int> next(adjacency.first.begin(), adjacency.first.end() - 1);
    for (const TopologyLink& link : links) {
        adjacency.neighbours[next[link.from]++] = link.to;
        adjacency.neighbours[next[link.to]++] = link.from;
    }
    return adjacency;
}

LinkAdjacency inducedAdjacency(const LinkAdjacency& adjacency, const std::vector<int>& nodes)
{
    std::vector<int> localIndex(adjacency.nodeCount(), -1);
    for (int i = 0; i < int(nodes.size()); ++i)
        localIndex[nodes[i]] = i;
    LinkAdjacency part;
    part.first.reserve(nodes.size() + 1);
    part.first.push_back(0);
    for (int node : nodes) {
        for (int neighbour : adjacency.neighboursOf(node)) {
            if (localIndex[neighbour] >= 0)
                part.neighbours.push_back(localIndex[neighbour]);
        }
        part.first.push_back(int(part.neighbours.size()));
    }
    return part;
}

std::vector<std::vector<int>> connectedParts(const LinkAdjacency& adjacency)
{
    const int nodeCount = adjacency.nodeCount();
    std::vector<std::vector<int>> parts;
    std::vector<int> distances(nodeCount, unreachable);
    std::vector<int> order;
    for (int start = 0; start < nodeCount; ++start) {
        if (distances[start] != unreachable)
            continue;
        breadthFirstSearch(adjacency, start, distances, order);
        std::sort(order.begin(), order.end());
        parts.push_back(order);
    }
    return parts;
}
