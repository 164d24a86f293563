#pragma once

#include <vector>

#include "topology/topology.h"

// A topology's links as adjacency lists (compressed rows), for the path
// searches of the tree algorithms. Every link appears twice, once at each end.
struct LinkGraph {
    int nodeCount = 0;
    std::vector<TopologyLink> links;  // the topology's links, indexed by link number
    // The arcs at node v are arcs[i] for i in [arcStart[v], arcStart[v + 1]).
    struct Arc {
        int from;
        int to;
        int link;  // index into links
        double weight;
    };
    std::vector<int> arcStart;  // nodeCount + 1 entries
    std::vector<Arc> arcs;      // 2 x links.size() entries
};

// Needs links with ends in [0, nodeCount); keeps their order as link numbers.
LinkGraph makeLinkGraph(int nodeCount, const std::vector<TopologyLink>& links);
inline LinkGraph makeLinkGraph(const Topology& topology) { return makeLinkGraph(topology.nodeCount, topology.links); }
