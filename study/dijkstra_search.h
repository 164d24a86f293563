#pragma once

#include <span>
#include <utility>
#include <vector>

#include "study/link_graph.h"

// Dijkstra's method over a LinkGraph with a binary heap, reusable for many
// searches on the same graph. Costs are doubles summed from the start
// outward (distance[v] = distance[u] + weight), the order in which a tree
// walk from the same start adds them, so a path has the same cost here as
// in measureTree. Weights must be positive.
class DijkstraSearch {
public:
    explicit DijkstraSearch(const LinkGraph& graph);

    // Distance 0 at every source, each the origin of the nodes it reaches
    // first. Stops once every node of `until` is settled; with `until` empty
    // it settles every node the sources reach.
    void fromSources(std::span<const int> sources, std::span<const int> until = {});

    // Distance 0 at every source; settles nodes, nearest first (the lowest
    // node among equally near ones), until a node of targets is settled, and
    // returns that node; -1 when the sources reach none.
    int nearestTarget(std::span<const int> sources, std::span<const int> targets);

    // Starts from a label per node (infinity for none) and settles every
    // node: distance[v] = min over u of start[u] + cost of the path u .. v.
    // A node whose own start label stays best keeps viaArc -1.
    void fromLabels(std::span<const double> start);

    const LinkGraph& graph;
    std::vector<double> distance;  // infinity where not reached
    std::vector<int> viaArc;       // graph.arcs index of the arc that reached the node; -1 for a start or unreached
    std::vector<int> origin;       // the source whose path reached the node (fromSources), else the node itself

private:
    void reset();
    void startFromSources(std::span<const int> sources);
    int settle(int stopAfterTargets);

    std::vector<std::pair<double, int>> startOrder;  // (label, node) of the starts, ascending
    std::vector<std::pair<double, int>> heap;         // labels lowered by the search
    std::vector<char> settled;
    std::vector<char> isTarget;
};
