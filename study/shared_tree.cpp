/*
 * Cuts a group's tree out of a spanning forest: connectGroup marks the edges to keep, and
 * chooseSource picks the source from those same marks.
 */
#include "study/shared_tree.h"

#include "network/multicast_run.h"

SpanningForest minimumSpanningForest(const Topology& topology)
{
    return spanningForest(topology.nodeCount, rankLinks(topology.links));
}

SharedTree sharedTree(const SpanningForest& forest, std::span<const int> group)
{
    const std::vector<char> kept = connectGroup(forest, group);
    SharedTree tree;
    for (std::size_t e = 0; e < forest.edges.size(); ++e)
        if (kept[e])
            tree.links.push_back(forest.edges[e]);
    tree.source = chooseSource(forest, kept, group);
    return tree;
}
