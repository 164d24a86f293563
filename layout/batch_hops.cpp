#include "layout/batch_hops.h"

#include <algorithm>
#include <bit>
#include <cstdint>
#include <cstring>
#include <memory>

#include "layout/batch_search.h"

BatchHops::BatchHops(const LinkAdjacency& part, TaskTeam& team)
    : batches((part.nodeCount() + batch - 1) / batch),
      bytes(new unsigned char[std::size_t(batches) * std::size_t(batches + 1) / 2 * tileBytes]),
      weights(std::size_t(batches) * batch, 0.0)
{
    const int n = part.nodeCount();
    std::vector<std::unique_ptr<BatchSearch>> searches;
    for (int worker = 0; worker < team.workers(); ++worker)
        searches.push_back(std::make_unique<BatchSearch>(part));
    std::vector<int> deepest(batches, 0);
    // Each search clears the tiles of its row (one after the other in
    // memory), so that the threads share the first touch of the pages, and
    // sums its weights on its own.
    team.run(batches, [&](int a, int worker) {
        const int first = a * batch;
        std::memset(tile(a, a), 0, std::size_t(batches - a) * tileBytes);
        double weight[batch] = {};
        int deepestHere = 0;
        const auto reached = [&](int node, std::uint64_t bits, std::int32_t depth) {
            deepestHere = int(depth);
            const double pairWeight = 1.0 / (double(depth) * double(depth));
            const int b = node / batch;
            unsigned char* run = b >= a ? tile(a, b) + std::size_t(node - b * batch) * batch : nullptr;
            for (; bits != 0; bits &= bits - 1) {
                const int k = std::countr_zero(bits);
                weight[k] += pairWeight;
                if (run != nullptr)
                    run[k] = static_cast<unsigned char>(depth);
            }
        };
        searches[worker]->run(first, std::min(batch, n - first), reached);
        std::copy(std::begin(weight), std::end(weight), weights.begin() + first);
        deepest[a] = deepestHere;
    });
    for (int depth : deepest)
        most = std::max(most, depth);
}
