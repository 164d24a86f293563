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
        runByLevels(first, sources, [&](const int* nodes, std::size_t count, const std::uint64_t* bits, std::int32_t depth) {
            for (std::size_t k = 0; k < count; ++k)
                reached(nodes[k], bits[nodes[k]], depth);
        });
    }

    // The same, a level at a time: reachedLevel(nodes, count, bits, depth)
    // is told the nodes of the level, in the order above, and bits[node]
    // holds the sources that reach each of them first there.
    template <typename ReachedLevel>
    void runByLevels(int first, int sources, ReachedLevel&& reachedLevel)
    {
        std::fill(seen.begin(), seen.end(), 0);
        std::size_t count = 0;
        for (int k = 0; k < sources; ++k) {
            seen[first + k] = reachedNow[first + k] = std::uint64_t(1) << k;
            level[count++] = first + k;
        }
        for (std::int32_t depth = 1; count != 0; ++depth) {
            const std::size_t next = passOn(count);
            for (std::size_t k = 0; k < next; ++k)
                seen[nextLevel[k]] |= reachedNext[nextLevel[k]];
            if (next != 0)
                reachedLevel(nextLevel.data(), next, reachedNext.data(), depth);
            level.swap(nextLevel);
            count = next;
            reachedNow.swap(reachedNext);
        }
    }

private:
    // Passes the bits of the level's count nodes on to their neighbours;
    // returns how many the next level holds.
    std::size_t passOn(std::size_t count);

    const LinkAdjacency& adjacency;
    std::vector<std::uint64_t> seen;
    std::vector<std::uint64_t> reachedNow;  // bits of the current level
    std::vector<std::uint64_t> reachedNext;
    std::vector<int> level;      // the nodes just reached, and room for one more
    std::vector<int> nextLevel;
};

