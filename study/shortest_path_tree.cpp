/*
 * Runs one Dijkstra search from the source and merges the members' paths from the arcs it
 * recorded.
 */
#include "study/shortest_path_tree.h"

#include "study/tree_paths.h"

std::vector<TopologyLink> shortestPathTree(DijkstraSearch& search, int source, std::span<const int> group)
{
    search.fromSources(std::span<const int>(&source, 1), group);
    TreePaths tree(search.graph);
    tree.addNode(source);
    for (int member : group)
        tree.addPathTo(member, search.viaArc);
    return tree.links();
}
