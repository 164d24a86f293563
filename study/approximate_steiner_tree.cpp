/*
 * Builds a tree over a group from one shortest-path run, turning links between regions into
 * candidate joins and unrolling the accepted ones into real links. The search's arrays are read
 * until the last join, so it must not be rerun in between.
 */
#include "study/approximate_steiner_tree.h"

#include <algorithm>
#include <cmath>

#include "network/disjoint_sets.h"
#include "study/tree_paths.h"

namespace {

struct Bridge {
    double cost;
    int link;
};

}  // namespace

std::vector<TopologyLink> approximateSteinerTree(DijkstraSearch& search, std::span<const int> group)
{
    const LinkGraph& graph = search.graph;
    search.fromSources(group);

    std::vector<Bridge> bridges;
    for (int link = 0; link < static_cast<int>(graph.links.size()); ++link) {
        const TopologyLink& l = graph.links[link];
        // The search's reset leaves origin untouched, so an unreached node may hold one from an
        // earlier run; the distance tests keep it out.
        if (std::isinf(search.distance[l.from]) || std::isinf(search.distance[l.to]) ||
            search.origin[l.from] == search.origin[l.to])
            continue;
        // With ends 2 and 3 from their members and a link of 4, the cost is 9.
        bridges.push_back({search.distance[l.from] + l.weight + search.distance[l.to], link});
    }
    std::sort(bridges.begin(), bridges.end(), [](const Bridge& a, const Bridge& b) {
        return a.cost != b.cost ? a.cost < b.cost : a.link < b.link;
    });

    std::vector<int> memberIndex(graph.nodeCount, -1);
    for (int i = 0; i < static_cast<int>(group.size()); ++i)
        memberIndex[group[i]] = i;
    DisjointSets sets(static_cast<int>(group.size()));
    TreePaths tree(graph);
    for (int member : group)
        tree.addNode(member);
    int joins = 0;
    for (const Bridge& bridge : bridges) {
        // A group of k needs k - 1 joins, so a single member takes none.
        if (joins + 1 >= static_cast<int>(group.size()))
            break;
        const TopologyLink& l = graph.links[bridge.link];
        if (!sets.join(memberIndex[search.origin[l.from]], memberIndex[search.origin[l.to]]))
            continue;
        ++joins;
        // Both ends' paths first: addLink marks the ends as in the tree.
        tree.addPathTo(l.from, search.viaArc);
        tree.addPathTo(l.to, search.viaArc);
        tree.addLink(bridge.link);
    }
    return tree.links();
}
