#include "layout/hop_distances.h"

#include <algorithm>
#include <bit>
#include <cstdint>

void breadthFirstSearch(const LinkAdjacency& adjacency, int source, std::vector<int>& distances,
                        std::vector<int>& order)
{
    order.clear();
    if (distances[source] != unreachable)
        return;
    distances[source] = 0;
    order.push_back(source);
    for (std::size_t head = 0; head < order.size(); ++head) {
        const int node = order[head];
        for (int neighbour : adjacency.neighboursOf(node)) {
            if (distances[neighbour] == unreachable) {
                distances[neighbour] = distances[node] + 1;
                order.push_back(neighbour);
            }
        }
    }
}

// Breadth-first searches from 64 sources at once: bit k of a node's word
// stands for source k, so one pass over the links advances all 64 searches
// by a level. The passes grow with the number of levels (the part's
// diameter) instead of with the number of sources.
HopDistanceMatrix::HopDistanceMatrix(const LinkAdjacency& adjacency)
    : count(adjacency.nodeCount()), hops(std::size_t(count) * std::size_t(count), unreachable)
{
    constexpr int batch = 64;
    std::vector<std::uint64_t> seen(count);
    std::vector<std::uint64_t> frontier(count);
    std::vector<std::uint64_t> next(count);
    for (int first = 0; first < count; first += batch) {
        const int sources = std::min(batch, count - first);
        std::fill(seen.begin(), seen.end(), 0);
        std::fill(frontier.begin(), frontier.end(), 0);
        for (int k = 0; k < sources; ++k) {
            seen[first + k] = frontier[first + k] = std::uint64_t(1) << k;
            hops[std::size_t(first + k) * std::size_t(count) + std::size_t(first + k)] = 0;
        }
        for (std::int32_t level = 1;; ++level) {
            bool reached = false;
            for (int node = 0; node < count; ++node) {
                std::uint64_t bits = 0;
                for (int neighbour : adjacency.neighboursOf(node))
                    bits |= frontier[neighbour];
                bits &= ~seen[node];
                next[node] = bits;
                if (bits == 0)
                    continue;
                reached = true;
                seen[node] |= bits;
                for (; bits != 0; bits &= bits - 1) {
                    const int k = std::countr_zero(bits);
                    hops[std::size_t(first + k) * std::size_t(count) + std::size_t(node)] = level;
                }
            }
            if (!reached)
                break;
            frontier.swap(next);
        }
    }
}
