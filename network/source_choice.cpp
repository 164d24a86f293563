#include <algorithm>
#include <cstdint>

#include "network/multicast_run.h"

namespace {

// Whole-unit distances from one node over the kept edges, as far as they reach.
class TreeWalk {
public:
    explicit TreeWalk(const SpanningForest& forest, std::span<const char> kept)
        : forest(forest), kept(kept), distance(static_cast<std::size_t>(forest.nodeCount)),
          walkOf(static_cast<std::size_t>(forest.nodeCount), -1)
    {
    }

    // Walk number `walk` from start; afterwards reached(walk, v) and distanceTo(v).
    void from(int start, int walk)
    {
        walkOf[start] = walk;
        distance[start] = 0;
        pending.assign(1, start);
        while (!pending.empty()) {
            const int node = pending.back();
            pending.pop_back();
            for (int i = forest.adjacencyStart[node]; i < forest.adjacencyStart[node + 1]; ++i) {
                const int edge = forest.adjacentEdges[i];
                const int next = forest.otherEnd(edge, node);
                if (!kept[edge] || walkOf[next] == walk)
                    continue;
                walkOf[next] = walk;
                // The search's step: the truncation of (whole distance so far + weight).
                distance[next] = static_cast<std::int64_t>(static_cast<double>(distance[node]) + forest.edges[edge].weight);
                pending.push_back(next);
            }
        }
    }

    bool reached(int walk, int node) const { return walkOf[node] == walk; }
    std::int64_t distanceTo(int node) const { return distance[node]; }

private:
    const SpanningForest& forest;
    std::span<const char> kept;
    std::vector<std::int64_t> distance;
    std::vector<int> walkOf;
    std::vector<int> pending;
};

}  // namespace

int chooseSource(const SpanningForest& forest, std::span<const char> kept, std::span<const int> group)
{
    TreeWalk walk(forest, kept);
    int source = -1;
    int bestReached = -1;
    std::int64_t bestEccentricity = 0;
    for (int g = 0; g < static_cast<int>(group.size()); ++g) {
        walk.from(group[g], g);
        int reached = 0;
        std::int64_t eccentricity = 0;
        for (int h : group) {
            if (h == group[g] || !walk.reached(g, h))
                continue;
            ++reached;
            eccentricity = std::max(eccentricity, walk.distanceTo(h));
        }
        if (reached > bestReached || (reached == bestReached && eccentricity < bestEccentricity)) {
            bestReached = reached;
            bestEccentricity = eccentricity;
            source = group[g];
        }
    }
    return source;
}
