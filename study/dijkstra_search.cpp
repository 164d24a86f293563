#include "study/dijkstra_search.h"

#include <algorithm>
#include <functional>
#include <limits>

namespace {

constexpr double unreached = std::numeric_limits<double>::infinity();

}  // namespace

DijkstraSearch::DijkstraSearch(const LinkGraph& graph)
    : graph(graph),
      distance(graph.nodeCount, unreached),
      viaArc(graph.nodeCount, -1),
      origin(graph.nodeCount, -1),
      settled(graph.nodeCount, 0),
      isTarget(graph.nodeCount, 0)
{
}

void DijkstraSearch::reset()
{
    std::fill(distance.begin(), distance.end(), unreached);
    std::fill(viaArc.begin(), viaArc.end(), -1);
    std::fill(settled.begin(), settled.end(), 0);
    heap.clear();
}

void DijkstraSearch::fromSources(std::span<const int> sources, std::span<const int> until)
{
    reset();
    for (int source : sources) {
        distance[source] = 0.0;
        origin[source] = source;
        heap.emplace_back(0.0, source);
    }
    std::make_heap(heap.begin(), heap.end(), std::greater<>());
    int targets = 0;
    for (int node : until) {
        if (!isTarget[node]) {
            isTarget[node] = 1;
            ++targets;
        }
    }
    settle(until.empty() ? -1 : targets);
    for (int node : until)
        isTarget[node] = 0;
}

void DijkstraSearch::fromLabels(std::span<const double> start)
{
    reset();
    for (int v = 0; v < graph.nodeCount; ++v) {
        distance[v] = start[v];
        origin[v] = v;
        if (start[v] < unreached)
            heap.emplace_back(start[v], v);
    }
    std::make_heap(heap.begin(), heap.end(), std::greater<>());
    settle(-1);
}

// Settles nodes in order of distance until the heap is empty or, when
// stopAfterTargets is not negative, that many target nodes are settled.
void DijkstraSearch::settle(int stopAfterTargets)
{
    const auto later = std::greater<>();
    while (!heap.empty() && stopAfterTargets != 0) {
        std::pop_heap(heap.begin(), heap.end(), later);
        const int node = heap.back().second;
        heap.pop_back();
        if (settled[node])
            continue;
        settled[node] = 1;
        if (isTarget[node])
            --stopAfterTargets;
        for (int a = graph.arcStart[node]; a < graph.arcStart[node + 1]; ++a) {
            const LinkGraph::Arc& arc = graph.arcs[a];
            const double candidate = distance[node] + arc.weight;
            if (!settled[arc.to] && candidate < distance[arc.to]) {
                distance[arc.to] = candidate;
                viaArc[arc.to] = a;
                origin[arc.to] = origin[node];
                heap.emplace_back(candidate, arc.to);
                std::push_heap(heap.begin(), heap.end(), later);
            }
        }
    }
}
