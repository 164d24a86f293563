#pragma once

#include <limits>
#include <span>
#include <vector>

// Distances over a tree, the one walk that both the source choice and the
// study's tree measure go by.

// One link end in the compressed rows of a tree: the node at the far end and
// the link's weight.
struct TreeNeighbour {
    int node;
    double weight;
};

inline constexpr double unreachedDistance = std::numeric_limits<double>::infinity();

// Distances from start over a tree or forest held as compressed rows (row v:
// neighbours[rowStart[v]] up to neighbours[rowStart[v + 1]], rowStart.size()
// - 1 nodes). A node's distance is its parent's plus the weight of the link
// between them, summed from the start outward, so that whole weights give
// exact whole units whatever the path's length; nodes in other trees get
// unreachedDistance. pending is the walk's own scratch space, kept by a
// caller that walks many times.
inline void walkTreeDistances(std::span<const int> rowStart, std::span<const TreeNeighbour> neighbours, int start,
                              std::vector<double>& distance, std::vector<int>& pending)
{
    distance.assign(rowStart.size() - 1, unreachedDistance);
    distance[start] = 0.0;
    pending.assign(1, start);
    while (!pending.empty()) {
        const int node = pending.back();
        pending.pop_back();
        for (int i = rowStart[node]; i < rowStart[node + 1]; ++i) {
            const auto [next, weight] = neighbours[i];
            if (distance[next] != unreachedDistance)
                continue;
            distance[next] = distance[node] + weight;
            pending.push_back(next);
        }
    }
}
