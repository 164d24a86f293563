/*
 * A single source is searched with a plain queue, all sources in batches through BatchSearch. Its
 * callback receives a node, a depth and a word whose bit k stands for source first + k. The matrix
 * records every such hit, while the pair list keeps only those whose source is the smaller node.
 */
#include "layout/hop_distances.h"

#include <algorithm>
#include <bit>
#include <cstdint>
#include <stdexcept>
#include <string>

#include "layout/batch_search.h"

void breadthFirstSearch(const LinkAdjacency& adjacency, int source, std::vector<int>& distances,
                        std::vector<int>& order)
{
    order.clear();
    // A source already visited leaves order empty and distances untouched.
    if (distances[source] != unreachable)
        return;
    distances[source] = 0;
    order.push_back(source);
    // order doubles as the queue. It grows inside the loop, so it is walked by index, which a
    // reallocation does not upset.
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

namespace {

constexpr int batch = BatchSearch::most;

}  // namespace

HopDistanceMatrix::HopDistanceMatrix(const LinkAdjacency& adjacency)
    : count(adjacency.nodeCount()), hops(std::size_t(count) * std::size_t(count), unreachable)
{
    BatchSearch search(adjacency);
    for (int first = 0; first < count; first += batch) {
        const int sources = std::min(batch, count - first);
        for (int k = 0; k < sources; ++k)
            hops[std::size_t(first + k) * std::size_t(count) + std::size_t(first + k)] = 0;
        search.run(first, sources, [&](int node, std::uint64_t bits, std::int32_t depth) {
            // Each round clears the lowest set bit: binary 1010 writes the rows of sources first +
            // 1 and first + 3.
            for (; bits != 0; bits &= bits - 1) {
                const int k = std::countr_zero(bits);
                hops[std::size_t(first + k) * std::size_t(count) + std::size_t(node)] = depth;
            }
        });
    }
}

std::vector<HopPair> connectedPairs(const LinkAdjacency& adjacency)
{
    const int n = adjacency.nodeCount();
    // Node numbers are stored in 16 bits, so 65535 is the largest that fits.
    if (n > 65536)
        throw std::invalid_argument("hop pairs of " + std::to_string(n) + " nodes: at most 65536 fit");
    std::vector<HopPair> pairs;
    pairs.reserve(std::size_t(n) * std::size_t(std::max(n - 1, 0)) / 2);  // all of them, in a connected part
    BatchSearch search(adjacency);
    for (int first = 0; first < n; first += batch) {
        search.run(first, std::min(batch, n - first), [&](int node, std::uint64_t bits, std::int32_t depth) {
            // Each pair once: from the search of its smaller node.
            if (node < first)
                return;
            // Inside the batch only sources below node may count: with first 64 and node 66 the
            // mask is binary 11, sources 64 and 65. The test also keeps the shift below batch.
            if (node < first + batch)
                bits &= (std::uint64_t(1) << (node - first)) - 1;
            for (; bits != 0; bits &= bits - 1)
                pairs.push_back({std::uint16_t(first + std::countr_zero(bits)), std::uint16_t(node), depth});
        });
    }
    return pairs;
}
