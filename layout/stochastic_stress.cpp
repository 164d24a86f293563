#include "layout/stochastic_stress.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <numeric>
#include <utility>

#include "layout/hop_distances.h"
#include "layout/pivot_mds.h"
#include "layout/same_spot.h"

namespace {

// The first sweep moves a pair fully to its ideal distance up to three
// tenths of the part's diameter, the last one by a fifth of the way at one
// hop: from a PivotMDS start, larger first steps only undo its shape (the
// standard schedule starts at the whole diameter, from a random start).
constexpr double firstStepReach = 0.3;
constexpr double lastStep = 0.2;
// The pairs are shuffled once and cut into runs of this many, and every
// sweep visits the runs in a new order: nearly as good as a new order of
// all pairs every sweep, for a fraction of its cost.
constexpr std::size_t runLength = 256;
constexpr std::uint64_t orderSeed = 1;

struct Point {
    float x;
    float y;
};

// splitmix64: the same numbers on every system, unlike the standard
// library's distributions.
class PairOrder {
public:
    explicit PairOrder(std::uint64_t seed) : state(seed) {}

    std::uint32_t below(std::uint32_t bound)
    {
        state += 0x9e3779b97f4a7c15ULL;
        std::uint64_t z = state;
        z = (z ^ (z >> 30)) * 0xbf58476d1ce4e5b9ULL;
        z = (z ^ (z >> 27)) * 0x94d049bb133111ebULL;
        z ^= z >> 31;
        return std::uint32_t((std::uint64_t(std::uint32_t(z)) * bound) >> 32);
    }

    template <typename T>
    void shuffle(T* items, std::size_t count)
    {
        for (std::size_t k = count; k > 1; --k)
            std::swap(items[k - 1], items[below(std::uint32_t(k))]);
    }

private:
    std::uint64_t state;
};

// Moves both nodes of every pair of the runs towards their ideal distance d
// by the share min(step / d^2, 1) of the difference, shares[d].
void sweep(const std::vector<HopPair>& pairs, const std::vector<std::uint32_t>& runs,
           const std::vector<float>& shares, std::vector<Point>& points)
{
    for (std::uint32_t run : runs) {
        const std::size_t begin = std::size_t(run) * runLength;
        const std::size_t end = std::min(pairs.size(), begin + runLength);
        for (std::size_t k = begin; k < end; ++k) {
            const HopPair pair = pairs[k];
            Point& a = points[pair.a];
            Point& b = points[pair.b];
            const float dx = a.x - b.x;
            const float dy = a.y - b.y;
            const float length = std::sqrt(dx * dx + dy * dy);
            if (!(length > 1e-12f))
                continue;
            const float move = shares[pair.hops] * 0.5f * (1.0f - float(pair.hops) / length);
            a.x -= move * dx;
            a.y -= move * dy;
            b.x += move * dx;
            b.y += move * dy;
        }
    }
}

}  // namespace

std::vector<MapPoint> stochasticStressLayout(const LinkAdjacency& connectedPart, const StochasticStressOptions& options)
{
    const int n = connectedPart.nodeCount();
    if (n <= 1)
        return std::vector<MapPoint>(n, MapPoint{0.0, 0.0});
    std::vector<MapPoint> positions = pivotMdsLayout(connectedPart);
    std::vector<int> all(n);
    std::iota(all.begin(), all.end(), 0);
    setApartOnOneSpot(positions, std::move(all), 1e-3);

    std::vector<HopPair> pairs = connectedPairs(connectedPart);
    int diameter = 1;
    for (const HopPair& pair : pairs)
        diameter = std::max(diameter, int(pair.hops));
    PairOrder order(orderSeed);
    order.shuffle(pairs.data(), pairs.size());
    std::vector<Point> points(n);
    for (int i = 0; i < n; ++i)
        points[i] = {float(positions[i].x), float(positions[i].y)};

    const double affordable = std::floor(options.pairBudget / double(pairs.size()));
    const int fewest = std::max(options.minimumSweeps, 1);
    const int sweeps = int(std::clamp(affordable, double(fewest), double(std::max(options.maxSweeps, fewest))));
    const double firstStep = std::max(firstStepReach * diameter * firstStepReach * diameter, lastStep);
    const double shrink = sweeps > 1 ? std::log(firstStep / lastStep) / double(sweeps - 1) : 0.0;
    std::vector<std::uint32_t> runs((pairs.size() + runLength - 1) / runLength);
    std::iota(runs.begin(), runs.end(), 0u);
    std::vector<float> shares(std::size_t(diameter) + 1, 0.0f);
    for (int k = 0; k < sweeps; ++k) {
        const double step = firstStep * std::exp(-shrink * k);
        for (int d = 1; d <= diameter; ++d)
            shares[d] = float(std::min(step / (double(d) * double(d)), 1.0));
        order.shuffle(runs.data(), runs.size());
        sweep(pairs, runs, shares, points);
    }
    for (int i = 0; i < n; ++i)
        positions[i] = {double(points[i].x), double(points[i].y)};
    return positions;
}
