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

void DijkstraSearch::startFromSources(std::span<const int> sources)
{
    reset();
    for (int source : sources) {
        distance[source] = 0.0;
        origin[source] = source;
    }
    startOrder.clear();
    for (int source : sources)
        startOrder.emplace_back(0.0, source);
    std::sort(startOrder.begin(), startOrder.end());
}

void DijkstraSearch::fromSources(std::span<const int> sources, std::span<const int> until)
{
    startFromSources(sources);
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

int DijkstraSearch::nearestTarget(std::span<const int> sources, std::span<const int> targets)
{
    startFromSources(sources);
    for (int node : targets)
        isTarget[node] = 1;
    const int nearest = settle(targets.empty() ? 0 : 1);
    for (int node : targets)
        isTarget[node] = 0;
    return nearest;
}

void DijkstraSearch::fromLabels(std::span<const double> start)
{
    reset();
    startOrder.clear();
    for (int v = 0; v < graph.nodeCount; ++v) {
        distance[v] = start[v];
        origin[v] = v;
        if (start[v] < unreached)
            startOrder.emplace_back(start[v], v);
    }
    // The start labels once sorted, and a heap only for the labels the
    // search lowers: most nodes keep their start label, so most of them
    // never pass through the heap.
    std::sort(startOrder.begin(), startOrder.end());
    settle(-1);
}

// Settles nodes in order of distance, taking the nearer of the next start
// label and the heap's top, until both are used up or, when
// stopAfterTargets is not negative, that many target nodes are settled.
// Returns the last target node settled, -1 when none was.
int DijkstraSearch::settle(int stopAfterTargets)
{
    const auto later = std::greater<>();
    std::size_t nextStart = 0;
    int lastTarget = -1;
    while (stopAfterTargets != 0) {
        int node;
        if (nextStart < startOrder.size() && (heap.empty() || startOrder[nextStart] < heap.front())) {
            node = startOrder[nextStart++].second;
        } else if (!heap.empty()) {
            std::pop_heap(heap.begin(), heap.end(), later);
            node = heap.back().second;
            heap.pop_back();
        } else {
            break;
        }
        if (settled[node])
            continue;
        settled[node] = 1;
        if (isTarget[node]) {
            --stopAfterTargets;
            lastTarget = node;
        }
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
    return lastTarget;
}
