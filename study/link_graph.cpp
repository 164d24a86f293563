/*
 * Turns a list of links into rows of arcs by node, filling in one arc for each end of a link.
 */
#include "study/link_graph.h"

#include "topology/link_rows.h"

LinkGraph makeLinkGraph(int nodeCount, const std::vector<TopologyLink>& links)
{
    LinkGraph graph;
    graph.nodeCount = nodeCount;
    graph.links = links;
    // Sized beforehand, because the callback writes the arcs by position.
    graph.arcs.resize(2 * links.size());
    graph.arcStart = linkRows(nodeCount, links, [&](int i, int atFrom, int atTo) {
        const TopologyLink& link = links[i];
        graph.arcs[atFrom] = {link.from, link.to, i, link.weight};
        graph.arcs[atTo] = {link.to, link.from, i, link.weight};
    });
    return graph;
}
