/*
 * Turns node positions into float coordinate arrays, moves them pair by pair towards their hop
 * distances, and writes them back. descendOverTiles first fixes the whole schedule on the calling
 * thread: the rounds, their order in each sweep, the seeds and the share tables. The team then
 * runs one round per step and one tile per task. Each task copies its batches out of the shared
 * arrays, lets descendTile work on the copy and publishes it back. As random draws depend only on
 * the schedule and the tile, the thread that runs a task has no effect on the result.
 */
#include "layout/tile_descent.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <numeric>
#include <utility>

#include "layout/float_lanes.h"
#include "layout/pair_move.h"
#include "topology/split_mix.h"

namespace {

constexpr int batch = BatchHops::batch;
constexpr double firstStepReach = 0.3;
constexpr std::uint64_t orderSeed = 1;

}  // namespace

std::array<unsigned char, BatchHops::batch> tileMatchings(std::uint64_t seed)
{
    std::array<unsigned char, batch> matchings;
    std::iota(matchings.begin(), matchings.end(), 0);
    SplitMix64 random(seed);
    // Fisher-Yates from the top: place k - 1 swaps with one of the places 0 to k - 1, so matchings
    // stays a permutation of 0 to 63.
    for (unsigned k = batch; k > 1; --k)
        std::swap(matchings[k - 1], matchings[random.next() % k]);
    return matchings;
}

// Lanes k0 .. k0 + 3 of the first batch meet the aligned four from
// (k0 xor s) of the second, lane k the one at k xor s: that four turned by
// s mod 4. A pair with 0 hops (or none apart) moves by 0. Within a batch
// the matchings that stay inside a four (s below 4) go pair by pair.
void descendTile(const unsigned char* tile, bool withinBatch, std::uint64_t seed, const TileNodes& nodes)
{
    constexpr unsigned lanes = FloatLanes::count;
    const FloatLanes half = FloatLanes::all(0.5f);
    const FloatLanes one = FloatLanes::all(1.0f);
    const FloatLanes nearest = FloatLanes::all(1e-12f);
    for (const unsigned s : tileMatchings(seed)) {
        // For s below 4, k xor s lies in the same four as k. The lane form would load that four
        // twice and its second store would overwrite the first, so these pairs go one by one.
        if (withinBatch && s < lanes) {
            if (s == 0)
                continue;  // a node with itself
            for (unsigned k = 0; k < unsigned(batch); ++k) {
                const unsigned j = k ^ s;
                if (k < j)
                    movePairTowardsIdeal(tile[j * batch + k], nodes.firstX[k], nodes.firstY[k], nodes.secondX[j],
                                         nodes.secondY[j], nodes.shares);
            }
            continue;
        }
        const unsigned turn = s % lanes;
        for (unsigned k0 = 0; k0 < unsigned(batch); k0 += lanes) {
            // With s = 6 and k0 = 8, turn is 2 and j0 is 14 rounded down to 12: lanes 8, 9, 10, 11
            // meet 14, 15, 12, 13.
            const unsigned j0 = (k0 ^ s) & ~(lanes - 1);
            if (withinBatch && j0 < k0)
                continue;  // each pair once, from its smaller node
            const unsigned char* at = tile + k0;
            // The four hop counts lie in four different rows of the tile, one row of 64 bytes for
            // each j, so they are picked singly.
            const unsigned h0 = at[(j0 + (0 ^ turn)) * batch];
            const unsigned h1 = at[(j0 + (1 ^ turn)) * batch + 1];
            const unsigned h2 = at[(j0 + (2 ^ turn)) * batch + 2];
            const unsigned h3 = at[(j0 + (3 ^ turn)) * batch + 3];
            const FloatLanes hops = FloatLanes::of(float(h0), float(h1), float(h2), float(h3));
            const FloatLanes share =
                FloatLanes::of(nodes.shares[h0], nodes.shares[h1], nodes.shares[h2], nodes.shares[h3]);
            const FloatLanes px = FloatLanes::load(nodes.firstX + k0);
            const FloatLanes py = FloatLanes::load(nodes.firstY + k0);
            // After this turn lane i holds node j0 + (i xor turn), the partner of k0 + i. The same
            // turn before the store undoes it, as xor is its own inverse.
            const FloatLanes qx = FloatLanes::load(nodes.secondX + j0).flipped(turn);
            const FloatLanes qy = FloatLanes::load(nodes.secondY + j0).flipped(turn);
            const FloatLanes dx = px - qx;
            const FloatLanes dy = py - qy;
            const FloatLanes length = sqrt(dx * dx + dy * dy);
            // Each node takes half of the correction. At 2 hops, length 4 and share 1 the factor
            // is 0.25, so both move by 1 and end 2 apart; a pair that is too close gets a negative
            // factor and is pushed apart.
            const FloatLanes move = whereAbove(length, nearest, share * half * (one - hops / length));
            const FloatLanes moveX = move * dx;
            const FloatLanes moveY = move * dy;
            (px - moveX).store(nodes.firstX + k0);
            (py - moveY).store(nodes.firstY + k0);
            (qx + moveX).flipped(turn).store(nodes.secondX + j0);
            (qy + moveY).flipped(turn).store(nodes.secondY + j0);
        }
    }
}

std::vector<std::vector<std::pair<int, int>>> tileRounds(int batches)
{
    const int even = batches + batches % 2;
    std::vector<std::vector<std::pair<int, int>>> rounds;
    for (int r = 0; r + 1 < even; ++r) {
        std::vector<std::pair<int, int>> round;
        for (int i = 0; i < even / 2; ++i) {
            // With 4 batches, round 0 gives (0, 3) and (1, 2), round 1 (1, 3) and (0, 2), round 2
            // (2, 3) and (0, 1). Adding even - 1 below keeps the remainder from going negative
            // when i exceeds r.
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
    // Sized to whole batches, so that the last one can be copied and loaded in full; places from n
    // on start at 0 and are not written back.
    std::vector<float> xs(std::size_t(batches) * batch, 0.0f);
    std::vector<float> ys(std::size_t(batches) * batch, 0.0f);
    for (int i = 0; i < n; ++i) {
        xs[i] = float(positions[i].x);
        ys[i] = float(positions[i].y);
    }
    const std::vector<std::vector<std::pair<int, int>>> rounds = tileRounds(batches);
    std::vector<int> order(rounds.size());
    std::iota(order.begin(), order.end(), 0);
    SplitMix64 random(orderSeed);

    const int diameter = std::max(hops.longest(), 1);
    const double lastStep = options.lastStep;
    const double reach = firstStepReach * double(diameter);
    // A diameter of 20 gives a reach of 6 and a first step of 36. The maximum keeps the step from
    // growing over the sweeps when the diameter is small.
    const double firstStep = std::max(reach * reach, lastStep);
    const double shrink = options.sweeps > 1 ? std::log(firstStep / lastStep) / double(options.sweeps - 1) : 0.0;
    // Every sweep's shares, order and seed before the steps start, as the
    // runs read them at any time.
    struct SweepStep {
        int round;
        int sweep;
    };
    std::vector<SweepStep> steps;
    std::vector<std::uint64_t> sweepSeeds;
    std::vector<float> shares(std::size_t(options.sweeps) * (BatchHops::mostHops + 1), 0.0f);
    for (int sweep = 0; sweep < options.sweeps; ++sweep) {
        const double step = firstStep * std::exp(-shrink * sweep);
        // Capped at 1 so that a pair never overshoots: at step 36, 3 hops give 1 and 12 hops give
        // 0.25. Entry 0 stays 0, which keeps pairs with 0 hops still.
        for (int d = 1; d <= BatchHops::mostHops; ++d)
            shares[std::size_t(sweep) * (BatchHops::mostHops + 1) + std::size_t(d)] =
                float(std::min(step / (double(d) * double(d)), 1.0));
        for (std::size_t k = order.size(); k > 1; --k)
            std::swap(order[k - 1], order[std::size_t(random.next() % k)]);
        sweepSeeds.push_back(random.next());
        // A step of no tasks would end the series, so empty rounds are left out. A single batch
        // has one, as its only partner does not exist.
        for (int r : order)
            if (!rounds[r].empty())
                steps.push_back({r, sweep});
    }
    // Each run moves a copy of its two batches.
    std::vector<std::array<float, 4 * batch>> copies(std::size_t(team.workers()));
    // The lambdas use this function's locals by reference, which holds because runSeries returns
    // only when no run is under way.
    team.runSeries(
        [&](int step) { return step < int(steps.size()) ? int(rounds[steps[std::size_t(step)].round].size()) : 0; },
        [&](TaskRun& run) {
            const SweepStep& step = steps[std::size_t(run.step())];
            const std::pair<int, int> tile = rounds[step.round][std::size_t(run.number())];
            const int a = tile.first;
            const int b = tile.second;
            float* copy = copies[std::size_t(run.worker())].data();
            const std::size_t first = std::size_t(a) * batch;
            const std::size_t second = std::size_t(b) * batch;
            // Serves both directions, so reading and publishing agree on the layout of the copy: x
            // and y of a, then x and y of b.
            const auto across = [&](auto move) {
                move(xs.data() + first, copy);
                move(ys.data() + first, copy + batch);
                if (a != b) {
                    move(xs.data() + second, copy + 2 * batch);
                    move(ys.data() + second, copy + 3 * batch);
                }
            };
            if (!run.read([&] { across([](float* shared, float* own) { std::copy_n(shared, batch, own); }); }))
                return;
            // Within a batch both sides must point at the same copy, as only its first half is
            // filled and published.
            const std::size_t other = a == b ? 0 : 2 * batch;
            const TileNodes nodes{copy, copy + batch, copy + other, copy + other + batch,
                                  shares.data() + std::size_t(step.sweep) * (BatchHops::mostHops + 1)};
            // Made from the sweep and the tile alone, so a repeated run takes the matchings in the
            // same order and gets the same result.
            const std::uint64_t key = sweepSeeds[std::size_t(step.sweep)] ^ (std::uint64_t(a) << 32 | std::uint64_t(b));
            descendTile(hops.tile(a, b), a == b, splitMix64(key), nodes);
            run.publish([&] { across([](float* shared, float* own) { std::copy_n(own, batch, shared); }); });
        });
    for (int i = 0; i < n; ++i)
        positions[i] = {double(xs[i]), double(ys[i])};
}
