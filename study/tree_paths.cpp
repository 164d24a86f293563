/*
 * Collects the links of a tree as numbers into the graph, while a mark per node tells where a new
 * path may stop. The tree needs a first node before a path is added, and links() looks the numbers
 * up at the end.
 */
#include "study/tree_paths.h"

#include <stdexcept>

TreePaths::TreePaths(const LinkGraph& graph) : graph(graph), inTree(graph.nodeCount, 0) {}

void TreePaths::addPathTo(int node, std::span<const int> viaArc)
{
    while (!inTree[node]) {
        // Marking while walking ends the loop at the first node already joined, so shared
        // stretches are not added twice.
        inTree[node] = 1;
        const int arc = viaArc[node];
        if (arc < 0)
            throw std::logic_error("a path of the search does not lead back to the tree");
        linkNumbers.push_back(graph.arcs[arc].link);
        node = graph.arcs[arc].from;
    }
}

void TreePaths::addLink(int link)
{
    linkNumbers.push_back(link);
    inTree[graph.links[link].from] = 1;
    inTree[graph.links[link].to] = 1;
}

std::vector<TopologyLink> TreePaths::links() const
{
    std::vector<TopologyLink> result;
    result.reserve(linkNumbers.size());
    for (int link : linkNumbers)
        result.push_back(graph.links[link]);
    return result;
}
