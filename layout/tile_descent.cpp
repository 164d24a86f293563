#include "layout/tile_descent.h"

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <numeric>
#include <utility>

#include "topology/split_mix.h"

namespace {

constexpr int batch = BatchHops::batch;
constexpr double firstStepReach = 0.3;
constexpr std::uint64_t orderSeed = 1;

struct Point {
    float x;
    float y;
};

// Moves both nodes of every pair of tile (a, b) towards their ideal
// distance d by the share min(step / d^2, 1) of the difference, shares[d];
// 0 hops is no pair.
void descendTile(const unsigned char* tile, int a, int b, std::uint64_t seed, const std::vector<float>& shares,
                 std::vector<Point>& points)
{
    Point* here = points.data() + std::size_t(a) * batch;
    Point* there = points.data() + std::size_t(b) * batch;
    forEachTilePlace(a == b, seed, [&](unsigned place) {
        const unsigned hops = tile[place];
        if (hops == 0)
            return;
        Point& p = here[place % batch];
        Point& q = there[place / batch];
        const float dx = p.x - q.x;
        const float dy = p.y - q.y;
        const float length = std::sqrt(dx * dx + dy * dy);
        if (!(length > 1e-12f))
            return;
        const float move = shares[hops] * 0.5f * (1.0f - float(hops) / length);
        p.x -= move * dx;
        p.y -= move * dy;
        q.x += move * dx;
        q.y += move * dy;
    });
}

}  // namespace

std::vector<std::vector<std::pair<int, int>>> tileRounds(int batches)
{
    const int even = batches + batches % 2;
    std::vector<std::vector<std::pair<int, int>>> rounds;
    for (int r = 0; r + 1 < even; ++r) {
        std::vector<std::pair<int, int>> round;
        for (int i = 0; i < even / 2; ++i) {
            const int a = i == 0 ? even - 1 : (r + i) % (even - 1);
            const int b = (r - i + even - 1) % (even - 1);
            if (a < batches && b < batches)
                round.emplace_back(std::min(a, b), std::max(a, b));
        }
        rounds.push_back(std::move(round));
    }
    std::vector<std::pair<int, int>> within;
    for (int a = 0; a < batches; ++a)
        within.emplace_back(a, a);
    rounds.push_back(std::move(within));
    return rounds;
}

void descendOverTiles(const BatchHops& hops, std::vector<MapPoint>& positions, TaskTeam& team,
                      const TileDescentOptions& options)
{
    const int n = int(positions.size());
    if (n <= 1 || options.sweeps <= 0)
        return;
    const int batches = hops.batchCount();
    std::vector<Point> points(std::size_t(batches) * batch, Point{0.0f, 0.0f});
    for (int i = 0; i < n; ++i)
        points[i] = {float(positions[i].x), float(positions[i].y)};
    const std::vector<std::vector<std::pair<int, int>>> rounds = tileRounds(batches);
    std::vector<int> order(rounds.size());
    std::iota(order.begin(), order.end(), 0);
    SplitMix64 random(orderSeed);

    const int diameter = std::max(hops.longest(), 1);
    const double lastStep = options.lastStep;
    const double reach = firstStepReach * double(diameter);
    const double firstStep = std::max(reach * reach, lastStep);
    const double shrink = options.sweeps > 1 ? std::log(firstStep / lastStep) / double(options.sweeps - 1) : 0.0;
    std::vector<float> shares(std::size_t(BatchHops::mostHops) + 1, 0.0f);
    TaskPacer pacer(team);
    for (int sweep = 0; sweep < options.sweeps; ++sweep) {
        const double step = firstStep * std::exp(-shrink * sweep);
        for (int d = 1; d <= BatchHops::mostHops; ++d)
            shares[d] = float(std::min(step / (double(d) * double(d)), 1.0));
        for (std::size_t k = order.size(); k > 1; --k)
            std::swap(order[k - 1], order[std::size_t(random.next() % k)]);
        const std::uint64_t sweepSeed = random.next();
        for (int r : order) {
            const std::vector<std::pair<int, int>>& round = rounds[r];
            pacer.run(int(round.size()), [&](int task, int) {
                const auto [a, b] = round[task];
                const std::uint64_t key = sweepSeed ^ (std::uint64_t(a) << 32 | std::uint64_t(b));
                descendTile(hops.tile(a, b), a, b, splitMix64(key), shares, points);
            });
        }
    }
    for (int i = 0; i < n; ++i)
        positions[i] = {double(points[i].x), double(points[i].y)};
}
