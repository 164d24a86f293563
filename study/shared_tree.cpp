#include "study/shared_tree.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <numeric>

// Stand-in for the engine's rankLinks / spanningForest / connectGroup /
// chooseSource until they are in the network library; same contracts.
namespace {

std::vector<TopologyLink> rankedLinks(const std::vector<TopologyLink>& links)
{
    std::vector<TopologyLink> ranked = links;
    std::stable_sort(ranked.begin(), ranked.end(),
                     [](const TopologyLink& a, const TopologyLink& b) { return a.weight < b.weight; });
    return ranked;
}

SpanningForest kruskal(int nodeCount, const std::vector<TopologyLink>& ranked)
{
    SpanningForest forest;
    forest.nodeCount = nodeCount;
    std::vector<int> parent(nodeCount);
    std::iota(parent.begin(), parent.end(), 0);
    auto find = [&parent](int v) {
        while (parent[v] != v)
            v = parent[v] = parent[parent[v]];
        return v;
    };
    for (const TopologyLink& link : ranked) {
        const int a = find(link.from);
        const int b = find(link.to);
        if (a == b)
            continue;
        parent[b] = a;
        forest.edges.push_back(link);
        forest.totalCost += link.weight;
    }
    forest.adjacencyStart.assign(static_cast<std::size_t>(nodeCount) + 1, 0);
    for (const TopologyLink& e : forest.edges) {
        ++forest.adjacencyStart[e.from + 1];
        ++forest.adjacencyStart[e.to + 1];
    }
    for (int v = 0; v < nodeCount; ++v)
        forest.adjacencyStart[v + 1] += forest.adjacencyStart[v];
    forest.adjacentEdges.resize(2 * forest.edges.size());
    std::vector<int> next(forest.adjacencyStart.begin(), forest.adjacencyStart.end() - 1);
    for (int e = 0; e < static_cast<int>(forest.edges.size()); ++e) {
        forest.adjacentEdges[next[forest.edges[e].from]++] = e;
        forest.adjacentEdges[next[forest.edges[e].to]++] = e;
    }
    forest.part.assign(nodeCount, -1);
    for (int v = 0; v < nodeCount; ++v) {
        if (forest.part[v] >= 0)
            continue;
        std::vector<int> stack{v};
        forest.part[v] = forest.partCount;
        while (!stack.empty()) {
            const int node = stack.back();
            stack.pop_back();
            for (int i = forest.adjacencyStart[node]; i < forest.adjacencyStart[node + 1]; ++i) {
                const int other = forest.otherEnd(forest.adjacentEdges[i], node);
                if (forest.part[other] < 0) {
                    forest.part[other] = forest.partCount;
                    stack.push_back(other);
                }
            }
        }
        ++forest.partCount;
    }
    return forest;
}

std::vector<char> keptForGroup(const SpanningForest& forest, std::span<const int> group)
{
    const int n = forest.nodeCount;
    std::vector<char> kept(forest.edges.size(), 1);
    std::vector<char> member(n, 0);
    for (int m : group)
        member[m] = 1;
    std::vector<int> degree(n, 0);
    for (int v = 0; v < n; ++v)
        degree[v] = forest.adjacencyStart[v + 1] - forest.adjacencyStart[v];
    std::vector<int> leaves;
    for (int v = 0; v < n; ++v)
        if (!member[v] && degree[v] == 1)
            leaves.push_back(v);
    while (!leaves.empty()) {
        const int leaf = leaves.back();
        leaves.pop_back();
        for (int i = forest.adjacencyStart[leaf]; i < forest.adjacencyStart[leaf + 1]; ++i) {
            const int e = forest.adjacentEdges[i];
            if (!kept[e])
                continue;
            kept[e] = 0;
            const int other = forest.otherEnd(e, leaf);
            if (--degree[other] == 1 && !member[other])
                leaves.push_back(other);
        }
        degree[leaf] = 0;
    }
    return kept;
}

int leastEccentric(const SpanningForest& forest, std::span<const char> kept, std::span<const int> group)
{
    const int n = forest.nodeCount;
    std::vector<std::int64_t> distance(n);
    int best = -1;
    int bestReached = -1;
    std::int64_t bestEccentricity = 0;
    for (int g : group) {
        std::fill(distance.begin(), distance.end(), -1);
        distance[g] = 0;
        std::vector<int> stack{g};
        while (!stack.empty()) {
            const int node = stack.back();
            stack.pop_back();
            for (int i = forest.adjacencyStart[node]; i < forest.adjacencyStart[node + 1]; ++i) {
                const int e = forest.adjacentEdges[i];
                const int other = forest.otherEnd(e, node);
                if (kept[e] && distance[other] < 0) {
                    distance[other] = distance[node] + static_cast<std::int64_t>(std::floor(forest.edges[e].weight));
                    stack.push_back(other);
                }
            }
        }
        int reached = 0;
        std::int64_t eccentricity = 0;
        for (int h : group) {
            if (distance[h] >= 0) {
                ++reached;
                eccentricity = std::max(eccentricity, distance[h]);
            }
        }
        if (reached > bestReached || (reached == bestReached && eccentricity < bestEccentricity)) {
            best = g;
            bestReached = reached;
            bestEccentricity = eccentricity;
        }
    }
    return best;
}

}  // namespace

SpanningForest minimumSpanningForest(const Topology& topology)
{
    return kruskal(topology.nodeCount, rankedLinks(topology.links));
}

SharedTree sharedTree(const SpanningForest& forest, std::span<const int> group)
{
    const std::vector<char> kept = keptForGroup(forest, group);
    SharedTree tree;
    for (std::size_t e = 0; e < forest.edges.size(); ++e)
        if (kept[e])
            tree.links.push_back(forest.edges[e]);
    tree.source = leastEccentric(forest, kept, group);
    return tree;
}
