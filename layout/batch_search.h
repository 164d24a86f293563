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
          reachedNext(adjacency.nodeCount()), level(std::size_t(adjacency.nodeCount()) + 1),
          nextLevel(std::size_t(adjacency.nodeCount()) + 1)
    {
    }

    template <typename Reached>
    void run(int first, int sources, Reached&& reached)
    {
        std::fill(seen.begin(), seen.end(), 0);
        std::size_t count = 0;
        for (int k = 0; k < sources; ++k) {
            seen[first + k] = reachedNow[first + k] = std::uint64_t(1) << k;
            level[count++] = first + k;
        }
        for (std::int32_t depth = 1; count != 0; ++depth) {
            // Without a branch on what a neighbour holds (which no predictor
            // foresees): every neighbour's word is written, and the next
            // level takes the neighbour only where it is new to it (once: its
            // word is no longer 0 then).
            std::size_t next = 0;
            for (std::size_t k = 0; k < count; ++k) {
                const int node = level[k];
                const std::uint64_t bits = reachedNow[node];
                reachedNow[node] = 0;
                for (int neighbour : adjacency.neighboursOf(node)) {
                    const std::uint64_t fresh = bits & ~seen[neighbour];
                    const std::uint64_t before = reachedNext[neighbour];
                    reachedNext[neighbour] = before | fresh;
                    nextLevel[next] = neighbour;
                    next += std::size_t(before == 0) & std::size_t(fresh != 0);
                }
            }
            for (std::size_t k = 0; k < next; ++k) {
                const int node = nextLevel[k];
                seen[node] |= reachedNext[node];
                reached(node, reachedNext[node], depth);
            }
            level.swap(nextLevel);
            count = next;
            reachedNow.swap(reachedNext);
        }
    }

private:
    const LinkAdjacency& adjacency;
    std::vector<std::uint64_t> seen;
    std::vector<std::uint64_t> reachedNow;  // bits of the current level
    std::vector<std::uint64_t> reachedNext;
    std::vector<int> level;      // the nodes just reached, and room for one more
    std::vector<int> nextLevel;
};

