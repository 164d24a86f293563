#include <algorithm>
#include <array>
#include <bit>
#include <cmath>
#include <cstdint>
#include <utility>

#include "network/spanning_forest.h"

namespace {

// Below this many links a comparison sort is as fast.
constexpr std::size_t radixFrom = 4096;

// For positive finite doubles the bit pattern orders as the value does.
std::uint64_t keyOf(const TopologyLink& link) { return std::bit_cast<std::uint64_t>(link.weight); }

// Least significant digit first, 11 bits a pass: every pass is stable, so
// the whole sort is, and a pass whose digit is the same for all links is
// passed over.
void radixSortByWeight(std::vector<TopologyLink>& links)
{
    constexpr int digitBits = 11;
    constexpr std::size_t buckets = std::size_t(1) << digitBits;
    std::vector<TopologyLink> buffer(links.size());
    std::vector<std::size_t> start(buckets);
    for (int shift = 0; shift < 64; shift += digitBits) {
        std::fill(start.begin(), start.end(), 0);
        for (const TopologyLink& link : links)
            ++start[(keyOf(link) >> shift) & (buckets - 1)];
        if (std::find(start.begin(), start.end(), links.size()) != start.end())
            continue;
        std::size_t sum = 0;
        for (std::size_t& count : start)
            sum += std::exchange(count, sum);
        for (const TopologyLink& link : links)
            buffer[start[(keyOf(link) >> shift) & (buckets - 1)]++] = link;
        links.swap(buffer);
    }
}

}  // namespace

std::vector<TopologyLink> rankLinks(std::span<const TopologyLink> links)
{
    std::vector<TopologyLink> ranked(links.begin(), links.end());
    const bool positiveWeights = std::all_of(ranked.begin(), ranked.end(), [](const TopologyLink& link) {
        return link.weight > 0.0 && std::isfinite(link.weight);
    });
    if (ranked.size() >= radixFrom && positiveWeights) {
        radixSortByWeight(ranked);
    } else {
        std::stable_sort(ranked.begin(), ranked.end(),
                         [](const TopologyLink& a, const TopologyLink& b) { return a.weight < b.weight; });
    }
    return ranked;
}
