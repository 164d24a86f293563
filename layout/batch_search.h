#pragma once

#include <algorithm>
#include <cstdint>
#include <vector>

#include "layout/link_adjacency.h"

// Breadth-first searches from the sources first .. first + sources - 1 (at
// most 64) at once: bit k of a node's word stands for source first + k, and
// each level passes the bits of the nodes just reached on to their
// neighbours. reached(node, bits, depth) is told the sources that reach node
// first at that depth. The sources of one batch are consecutive numbers,
// near each other in a part numbered breadth first, so a node is reached at
// only a few levels and the work stays near a few passes over the links.
class BatchSearch {
public:
    static constexpr int most = 64;

    explicit BatchSearch(const LinkAdjacency& adjacency)
        : adjacency(adjacency), seen(adjacency.nodeCount()), reachedNow(adjacency.nodeCount()),
          reachedNext(adjacency.nodeCount())
    {
    }

    template <typename Reached>
    void run(int first, int sources, Reached&& reached)
    {
        std::fill(seen.begin(), seen.end(), 0);
        level.clear();
        for (int k = 0; k < sources; ++k) {
            seen[first + k] = reachedNow[first + k] = std::uint64_t(1) << k;
            level.push_back(first + k);
        }
        for (std::int32_t depth = 1; !level.empty(); ++depth) {
            nextLevel.clear();
            for (int node : level) {
                const std::uint64_t bits = reachedNow[node];
                reachedNow[node] = 0;
                for (int neighbour : adjacency.neighboursOf(node)) {
                    const std::uint64_t fresh = bits & ~seen[neighbour];
                    if (fresh == 0)
                        continue;
                    if (reachedNext[neighbour] == 0)
                        nextLevel.push_back(neighbour);
                    reachedNext[neighbour] |= fresh;
                }
            }
            for (int node : nextLevel) {
                seen[node] |= reachedNext[node];
                reached(node, reachedNext[node], depth);
            }
            level.swap(nextLevel);
            reachedNow.swap(reachedNext);
        }
    }

private:
    const LinkAdjacency& adjacency;
    std::vector<std::uint64_t> seen;
    std::vector<std::uint64_t> reachedNow;  // bits of the current level
    std::vector<std::uint64_t> reachedNext;
    std::vector<int> level;
    std::vector<int> nextLevel;
};

