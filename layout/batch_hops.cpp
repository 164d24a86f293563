#include "layout/batch_hops.h"

#include <algorithm>
#include <bit>
#include <cstdint>
#include <cstring>
#include <memory>

#include "layout/batch_search.h"
#include "layout/wide_lanes.h"

#if defined(LAYOUT_WIDE_LANES)
#include <immintrin.h>
#endif

namespace {

constexpr int batch = BatchHops::batch;
constexpr std::size_t mostCounted = 65535;  // nodes a 16-bit count takes

// What the searches from one batch of sources (row a of the tiles) do with
// a level of nodes they reach: write its hop count into the tiles of the
// row, and add it to the weights. The weights count how many nodes each
// source reaches at the depth, and add that many terms d^-2, one after the
// other, as adding a term for each node reached did: the same bits. With
// AVX-512, a node's 64 bytes are one masked store and the counts two masked
// adds, held in registers through the level.
class BatchLevels {
public:
    // row: the tiles of row a, (a, a) first, one after the other.
    BatchLevels(unsigned char* row, int a, bool byteLanes) : row(row), a(a), byteLanes(byteLanes) {}

    void reach(const int* nodes, std::size_t count, const std::uint64_t* bits, std::int32_t depth)
    {
        for (std::size_t from = 0; from < count; from += mostCounted) {
            const std::size_t some = std::min(count - from, mostCounted);
#if defined(LAYOUT_WIDE_LANES)
            if (byteLanes)
                reachWide(nodes + from, some, bits, depth);
            else
#endif
                reachOneByOne(nodes + from, some, bits, depth);
            addCounts(depth);
        }
    }

    const double* weights() const { return sums; }

private:
    // Node's 64 bytes in the row's tiles, none below the diagonal.
    unsigned char* runOf(int node) const
    {
        const int b = node / batch;
        return b >= a ? row + std::size_t(b - a) * BatchHops::tileBytes + std::size_t(node - b * batch) * batch : nullptr;
    }

    void reachOneByOne(const int* nodes, std::size_t count, const std::uint64_t* bits, std::int32_t depth)
    {
        for (std::size_t k = 0; k < count; ++k) {
            unsigned char* run = runOf(nodes[k]);
            for (std::uint64_t left = bits[nodes[k]]; left != 0; left &= left - 1) {
                const int source = std::countr_zero(left);
                ++counts[source];
                if (run != nullptr)
                    run[source] = static_cast<unsigned char>(depth);
            }
        }
    }

    // All the sources side by side, each adding the term or +0 (which
    // leaves a sum as it is) once for every node the most reached.
    void addCounts(std::int32_t depth)
    {
        const double term = 1.0 / (double(depth) * double(depth));
        const int most = *std::max_element(std::begin(counts), std::end(counts));
#if defined(LAYOUT_WIDE_LANES)
        if (byteLanes)
            addCountsWide(term, most);
        else
#endif
            for (int c = 0; c < most; ++c)
                for (int k = 0; k < batch; ++k)
                    sums[k] += c < counts[k] ? term : 0.0;
        std::fill(std::begin(counts), std::end(counts), std::uint16_t(0));
    }

#if defined(LAYOUT_WIDE_LANES)
    LAYOUT_AVX512BW void reachWide(const int* nodes, std::size_t count, const std::uint64_t* bits, std::int32_t depth)
    {
        const __m512i one = _mm512_set1_epi16(1);
        const __m512i hopCount = _mm512_set1_epi8(char(depth));
        __m512i low = _mm512_setzero_si512();
        __m512i high = _mm512_setzero_si512();
        for (std::size_t k = 0; k < count; ++k) {
            const std::uint64_t reached = bits[nodes[k]];
            low = _mm512_mask_add_epi16(low, __mmask32(reached), low, one);
            high = _mm512_mask_add_epi16(high, __mmask32(reached >> 32), high, one);
            if (unsigned char* run = runOf(nodes[k]))
                _mm512_mask_storeu_epi8(run, __mmask64(reached), hopCount);
        }
        _mm512_storeu_si512(counts, low);
        _mm512_storeu_si512(counts + 32, high);
    }

    LAYOUT_AVX512BW void addCountsWide(double term, int most)
    {
        const __m512i low = _mm512_loadu_si512(counts);
        const __m512i high = _mm512_loadu_si512(counts + 32);
        const __m512d terms = _mm512_set1_pd(term);
        __m512d sum[8];
        for (int v = 0; v < 8; ++v)
            sum[v] = _mm512_loadu_pd(sums + 8 * v);
        for (int c = 0; c < most; ++c) {
            const __m512i done = _mm512_set1_epi16(short(c));
            const std::uint64_t more = std::uint64_t(_mm512_cmpgt_epu16_mask(low, done)) |
                                       std::uint64_t(_mm512_cmpgt_epu16_mask(high, done)) << 32;
            for (int v = 0; v < 8; ++v)
                sum[v] = _mm512_mask_add_pd(sum[v], __mmask8(more >> (8 * v)), sum[v], terms);
        }
        for (int v = 0; v < 8; ++v)
            _mm512_storeu_pd(sums + 8 * v, sum[v]);
    }
#endif

    unsigned char* row;
    int a;
    bool byteLanes;
    std::uint16_t counts[batch] = {};
    double sums[batch] = {};
};

}  // namespace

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
    const bool byteLanes = byteLanesAvailable();
    // Each search clears the tiles of its row (one after the other in
    // memory), so that the threads share the first touch of the pages, and
    // sums its weights on its own.
    team.run(batches, [&](int a, int worker) {
        const int first = a * batch;
        std::memset(tile(a, a), 0, std::size_t(batches - a) * tileBytes);
        BatchLevels levels(tile(a, a), a, byteLanes);
        int deepestHere = 0;
        searches[worker]->runByLevels(
            first, std::min(batch, n - first),
            [&](const int* nodes, std::size_t count, const std::uint64_t* bits, std::int32_t depth) {
                deepestHere = int(depth);
                levels.reach(nodes, count, bits, depth);
            });
        std::copy(levels.weights(), levels.weights() + batch, weights.begin() + first);
        deepest[a] = deepestHere;
    });
    for (int depth : deepest)
        most = std::max(most, depth);
}
