/*
 * Builds topologies in memory, so that tests need no file: random ones from a seed, and small ones
 * from a given list of nodes and links. The random builders carry their own generator state, so
 * equal arguments give equal networks. Each builder stores a link with its smaller node first,
 * counts nodes from 0 and sorts the links by their two ends before it returns. A last helper cuts
 * a topology down to its largest connected part.
 */
#include "tests/layout/synthetic_network.h"

#include <algorithm>
#include <cmath>
#include <numbers>
#include <set>
#include <utility>
#include <vector>

namespace layouttest {

// Scatters nodes evenly over a unit square and links each two that lie within reach of each other.
// Nodes near the border have part of their disc outside the square, so the mean degree comes out
// somewhat below meanDegree.
Topology randomGeometricNetwork(int nodeCount, double meanDegree, std::uint64_t seed)
{
    std::uint64_t state = seed;
    const auto next = [&] {
        state = state * 6364136223846793005ULL + 1442695040888963407ULL;
        return double(state >> 11) / double(1ULL << 53);
    };
    std::vector<double> x(nodeCount);
    std::vector<double> y(nodeCount);
    for (int i = 0; i < nodeCount; ++i) {
        x[i] = next();
        y[i] = next();
    }
    // A disc of radius r holds meanDegree other sites on average.
    const double reach = std::sqrt(meanDegree / (std::numbers::pi * std::max(nodeCount, 1)));
    // Rounding down keeps a cell at least as wide as the reach, so linked nodes are in the same or
    // adjoining cells. For 5000 nodes and degree 6 the reach is about 0.0195, which gives 51 cells
    // a side, each about 0.0196 wide.
    const int cells = std::max(1, int(1.0 / reach));
    const auto cellOf = [&](double value) { return std::min(int(value * cells), cells - 1); };
    std::vector<std::vector<int>> grid(std::size_t(cells) * cells);
    for (int i = 0; i < nodeCount; ++i)
        grid[std::size_t(cellOf(y[i])) * cells + cellOf(x[i])].push_back(i);

    Topology topology;
    topology.format = TopologyFormat::EdgeList;
    topology.fileName = "synthetic.edges";
    topology.reportBase = "synthetic";
    topology.weightRule = "hops";
    topology.nodeCount = nodeCount;
    // The nodes get no coordinates: x and y serve only to choose the links.
    topology.nodes.resize(nodeCount);
    for (int i = 0; i < nodeCount; ++i) {
        const int column = cellOf(x[i]);
        const int row = cellOf(y[i]);
        // Looks at the node's own cell and those around it, cut off at the border. Taking only j >
        // i adds a pair once, smaller node first.
        for (int r = std::max(row - 1, 0); r <= std::min(row + 1, cells - 1); ++r)
            for (int c = std::max(column - 1, 0); c <= std::min(column + 1, cells - 1); ++c)
                for (int j : grid[std::size_t(r) * cells + c])
                    if (j > i && std::hypot(x[i] - x[j], y[i] - y[j]) <= reach)
                        topology.links.push_back({i, j, 1.0});
    }
    std::sort(topology.links.begin(), topology.links.end(),
              [](const TopologyLink& a, const TopologyLink& b) { return a.from != b.from ? a.from < b.from : a.to < b.to; });
    return topology;
}

// A random tree first, which connects all nodes, then extra links between random pairs.
Topology randomTreeAndLinks(int nodeCount, int extraLinks, std::uint64_t seed)
{
    std::uint64_t state = seed;
    const auto below = [&](int bound) {
        state = state * 6364136223846793005ULL + 1442695040888963407ULL;
        // Scales the upper 32 bits to 0 up to bound - 1 by a multiplication: half of their range
        // with a bound of 10 gives 5.
        return int(((state >> 32) * std::uint64_t(bound)) >> 32);
    };
    Topology topology;
    topology.format = TopologyFormat::Matrix;
    topology.fileName = "random.txt";
    topology.reportBase = "random";
    topology.nodeCount = nodeCount;
    topology.nodes.resize(nodeCount);
    std::set<std::pair<int, int>> linked;
    // Refuses a link from a node to itself and a pair already linked. A weight, 1 to 2000, is
    // drawn only for a link that is added.
    const auto link = [&](int a, int b) {
        if (a == b || !linked.insert({std::min(a, b), std::max(a, b)}).second)
            return false;
        topology.links.push_back({std::min(a, b), std::max(a, b), double(1 + below(2000))});
        return true;
    };
    // Each node joins one with a smaller index, so it hangs on to node 0 in the end.
    for (int node = 1; node < nodeCount; ++node)
        link(node, below(node));
    // Stops the loop once every pair is linked, when no draw could add another: 4 nodes have 6
    // pairs, so after the 3 tree links at most 3 follow. The product is taken in long long because
    // it outgrows an int for large networks.
    const long long pairs = (long long)nodeCount * (nodeCount - 1) / 2;
    for (int added = 0; added < extraLinks && (long long)topology.links.size() < pairs;)
        added += link(below(nodeCount), below(nodeCount)) ? 1 : 0;
    std::sort(topology.links.begin(), topology.links.end(),
              [](const TopologyLink& a, const TopologyLink& b) { return a.from != b.from ? a.from < b.from : a.to < b.to; });
    return topology;
}

TopologyNode site(double latitude, double longitude)
{
    TopologyNode node;
    node.latitude = latitude;
    node.longitude = longitude;
    return node;
}

TopologyNode siteWithoutCoordinates() { return TopologyNode{}; }

// The links name nodes from 1, as the map shows them: {3, 1} is stored as from 0 to 2. Sorting may
// change their order, so a caller can't index them by their place in its list.
Topology topologyOf(std::vector<TopologyNode> nodes, const std::vector<std::pair<int, int>>& links)
{
    Topology topology;
    topology.format = TopologyFormat::Gml;
    topology.fileName = "test.gml";
    topology.reportBase = "test";
    topology.weightRule = "hops";
    topology.nodeCount = int(nodes.size());
    topology.nodes = std::move(nodes);
    for (const auto& [a, b] : links)
        topology.links.push_back({std::min(a, b) - 1, std::max(a, b) - 1, 1.0});
    std::sort(topology.links.begin(), topology.links.end(),
              [](const TopologyLink& a, const TopologyLink& b) { return a.from != b.from ? a.from < b.from : a.to < b.to; });
    return topology;
}

// Of parts equal in size the first one wins. There must be at least one part, as parts[largest] is
// read in any case.
LinkAdjacency largestPartOf(const Topology& topology)
{
    const LinkAdjacency all = buildLinkAdjacency(topology.nodeCount, topology.links);
    const std::vector<std::vector<int>> parts = connectedParts(all);
    std::size_t largest = 0;
    for (std::size_t k = 1; k < parts.size(); ++k)
        if (parts[k].size() > parts[largest].size())
            largest = k;
    return inducedAdjacency(all, parts[largest]);
}

}  // namespace layouttest
