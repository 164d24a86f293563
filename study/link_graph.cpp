#include "study/link_graph.h"

LinkGraph makeLinkGraph(int nodeCount, const std::vector<TopologyLink>& links)
{
    LinkGraph graph;
    graph.nodeCount = nodeCount;
    graph.links = links;
    graph.arcStart.assign(static_cast<std::size_t>(nodeCount) + 1, 0);
    for (const TopologyLink& link : links) {
        ++graph.arcStart[link.from + 1];
        ++graph.arcStart[link.to + 1];
    }
    for (int v = 0; v < nodeCount; ++v)
        graph.arcStart[v + 1] += graph.arcStart[v];
    graph.arcs.resize(2 * links.size());
    std::vector<int> next(graph.arcStart.begin(), graph.arcStart.end() - 1);
    for (int i = 0; i < static_cast<int>(links.size()); ++i) {
        const TopologyLink& link = links[i];
        graph.arcs[next[link.from]++] = {link.from, link.to, i, link.weight};
        graph.arcs[next[link.to]++] = {link.to, link.from, i, link.weight};
    }
    return graph;
}
