/*
 * Builds compressed neighbour rows from a link list, cuts out the rows of a node subset and splits
 * a network into connected parts. The node lists from connectedParts can go straight into
 * inducedAdjacency, whose local numbers then follow breadth-first order. Both ways of looking up
 * local numbers there share the row building in renumbered.
 */
#include "layout/link_adjacency.h"

#include <unordered_map>

#include "layout/hop_distances.h"
#include "topology/link_rows.h"

LinkAdjacency buildLinkAdjacency(int nodeCount, const std::vector<TopologyLink>& links)
{
    LinkAdjacency adjacency;
    // Sized before linkRows runs, because the callback writes entries by index.
    adjacency.neighbours.resize(2 * links.size());
    adjacency.first = linkRows(nodeCount, links, [&](int i, int atFrom, int atTo) {
        adjacency.neighbours[atFrom] = links[i].to;
        adjacency.neighbours[atTo] = links[i].from;
    });
    return adjacency;
}

namespace {

// localIndex gives a node's new number, or a negative one for a node outside the subset, whose
// links are dropped. For nodes {5, 2} joined by one link, neighbours becomes {1, 0} and first {0,
// 1, 2}.
template <typename LocalIndex>
LinkAdjacency renumbered(const LinkAdjacency& adjacency, const std::vector<int>& nodes, LocalIndex localIndex)
{
    LinkAdjacency part;
    part.first.reserve(nodes.size() + 1);
    part.first.push_back(0);
    for (int node : nodes) {
        for (int neighbour : adjacency.neighboursOf(node)) {
            const int local = localIndex(neighbour);
            if (local >= 0)
                part.neighbours.push_back(local);
        }
        // Added even for a node without neighbours, so that its row is empty and the later rows
        // keep their places.
        part.first.push_back(int(part.neighbours.size()));
    }
    return part;
}

}  // namespace

LinkAdjacency inducedAdjacency(const LinkAdjacency& adjacency, const std::vector<int>& nodes)
{
    // A small part of a large network (one of many) looks its nodes up in a
    // table of its own size, so that laying out all parts stays linear.
    if (nodes.size() * 16 < std::size_t(adjacency.nodeCount())) {
        // In a network of 1000 nodes, parts of up to 62 nodes come here (62 * 16 = 992); from 63
        // on the full table is used.
        std::unordered_map<int, int> localIndex;
        for (int i = 0; i < int(nodes.size()); ++i)
            localIndex.emplace(nodes[i], i);
        return renumbered(adjacency, nodes, [&](int node) {
            const auto found = localIndex.find(node);
            return found == localIndex.end() ? -1 : found->second;
        });
    }
    std::vector<int> localIndex(adjacency.nodeCount(), -1);
    for (int i = 0; i < int(nodes.size()); ++i)
        localIndex[nodes[i]] = i;
    return renumbered(adjacency, nodes, [&](int node) { return localIndex[node]; });
}

std::vector<std::vector<int>> connectedParts(const LinkAdjacency& adjacency)
{
    const int nodeCount = adjacency.nodeCount();
    std::vector<std::vector<int>> parts;
    // Shared by all searches: a node with a distance already belongs to a part. As starts are
    // tried upward, each new start is the smallest node of its part.
    std::vector<int> distances(nodeCount, unreachable);
    std::vector<int> order;
    for (int start = 0; start < nodeCount; ++start) {
        if (distances[start] != unreachable)
            continue;
        breadthFirstSearch(adjacency, start, distances, order);
        parts.push_back(order);
    }
    return parts;
}
