#include "layout/all_pairs_stress.h"

#include <algorithm>
#include <cmath>
#include <cstddef>

#include "layout/batch_hops.h"
#include "layout/borrowed_team.h"
#include "layout/curve_order.h"
#include "layout/float_lanes.h"
#include "layout/hop_distances.h"
#include "layout/task_team.h"
#include "layout/wide_far_sums.h"
#include "layout/wide_lanes.h"

namespace {

constexpr int batch = BatchHops::batch;
// Batches that move side by side, from the places before them; they lie
// evenly spread along the curve, so far apart that each hardly feels the
// others' moves.
constexpr int batchesPerWave = 64;

// The places before a wave, as floats, padded to whole batches with zeros.
struct WavePlaces {
    std::vector<float> x;
    std::vector<float> y;
};

// What the nodes of another batch ask of the nodes of batch a: for each node
// k of a at h, the sum of c (h - p) over the other batch's places p, with
// c = 1 / (d |h - p|) - 1 / d^2 = (d - |h - p|) / (d^2 |h - p|): the place
// asked for is h plus the whole sum over the weights, d^-2 each.
struct FarAsked {
    double x[batch];
    double y[batch];

    void clear()
    {
        std::fill(std::begin(x), std::end(x), 0.0);
        std::fill(std::begin(y), std::end(y), 0.0);
    }

    // The batch's nodes at hereX, hereY against the 64 nodes at thereX,
    // thereY: hops[k * 64 + j] from node k of the batch to node j of the
    // other (addRows), or hops[j * 64 + k] (addColumns).
    void addRows(const float* hereX, const float* hereY, int count, const float* thereX, const float* thereY,
                 const unsigned char* hops)
    {
        for (int k = 0; k < count; ++k) {
            const FloatLanes hx = FloatLanes::all(hereX[k]);
            const FloatLanes hy = FloatLanes::all(hereY[k]);
            FloatLanes sumX = FloatLanes::all(0.0f);
            FloatLanes sumY = FloatLanes::all(0.0f);
            for (int j0 = 0; j0 < batch; j0 += 4 * FloatLanes::count) {
                FloatLanes d[4];
                FloatLanes::ofSixteenBytes(hops + std::size_t(k) * batch + j0, d);
                for (int q = 0; q < 4; ++q) {
                    const int j = j0 + FloatLanes::count * q;
                    const FloatLanes dx = hx - FloatLanes::load(thereX + j);
                    const FloatLanes dy = hy - FloatLanes::load(thereY + j);
                    const FloatLanes pull = pullOf(d[q], dx, dy);
                    sumX = sumX + pull * dx;
                    sumY = sumY + pull * dy;
                }
            }
            x[k] += double(sumX.sum());
            y[k] += double(sumY.sum());
        }
    }

    // Sixteen nodes of the batch at a time, their sums held throughout.
    void addColumns(const float* hereX, const float* hereY, int count, const float* thereX, const float* thereY,
                    const unsigned char* hops)
    {
        constexpr int lanes = FloatLanes::count;
        constexpr int block = 4 * lanes;
        for (int k0 = 0; k0 < count; k0 += block) {
            FloatLanes sumX[4];
            FloatLanes sumY[4];
            for (int q = 0; q < 4; ++q)
                sumX[q] = sumY[q] = FloatLanes::all(0.0f);
            for (int j = 0; j < batch; ++j) {
                const FloatLanes px = FloatLanes::all(thereX[j]);
                const FloatLanes py = FloatLanes::all(thereY[j]);
                FloatLanes d[4];
                FloatLanes::ofSixteenBytes(hops + std::size_t(j) * batch + k0, d);
                for (int q = 0; q < 4; ++q) {
                    const FloatLanes dx = FloatLanes::load(hereX + k0 + lanes * q) - px;
                    const FloatLanes dy = FloatLanes::load(hereY + k0 + lanes * q) - py;
                    const FloatLanes pull = pullOf(d[q], dx, dy);
                    sumX[q] = sumX[q] + pull * dx;
                    sumY[q] = sumY[q] + pull * dy;
                }
            }
            float sums[2][block];
            for (int q = 0; q < 4; ++q) {
                sumX[q].store(sums[0] + lanes * q);
                sumY[q].store(sums[1] + lanes * q);
            }
            for (int k = k0; k < std::min(count, k0 + block); ++k) {
                x[k] += double(sums[0][k - k0]);
                y[k] += double(sums[1][k - k0]);
            }
        }
    }

private:
    // 0 where there is no pair (d = 0) or the two lie on one spot.
    static FloatLanes pullOf(FloatLanes hops, FloatLanes dx, FloatLanes dy)
    {
        const FloatLanes length = sqrt(dx * dx + dy * dy);
        return whereAbove(length * hops, FloatLanes::all(1e-12f), (hops - length) / (hops * hops * length));
    }
};

// The tiles of the batches before a lie one row of tiles apart, too far
// for the processor to see them coming.
void prefetchTile(const unsigned char* tile)
{
#if defined(__GNUC__)
    for (std::size_t line = 0; line < BatchHops::tileBytes; line += 64)
        __builtin_prefetch(tile + line);
#else
    (void)tile;
#endif
}

// Moves the nodes of batch a, now[0] to now[63]: what the other batches
// ask (at their places before the wave), then one node after the other
// with its batch mates at their places now.
void moveBatch(int a, int n, const BatchHops& hops, const WavePlaces& before, MapPoint* now, double overRelaxation,
               int lanes, FarAsked& far)
{
    const int first = a * batch;
    const int count = std::min(batch, n - first);
    const float* hereX = before.x.data() + first;
    const float* hereY = before.y.data() + first;
    far.clear();
    for (int b = 0; b < hops.batchCount(); ++b) {
        if (b + 1 < a)
            prefetchTile(hops.tile(b + 1, a));
        const float* thereX = before.x.data() + std::size_t(b) * batch;
        const float* thereY = before.y.data() + std::size_t(b) * batch;
        if (b > a && lanes == 16)
            widestAddColumns(far.x, far.y, hereX, hereY, count, thereX, thereY, hops.tile(a, b));
        else if (b > a && lanes == 8)
            wideAddColumns(far.x, far.y, hereX, hereY, count, thereX, thereY, hops.tile(a, b));
        else if (b > a)
            far.addColumns(hereX, hereY, count, thereX, thereY, hops.tile(a, b));
        else if (b < a && lanes == 16)
            widestAddRows(far.x, far.y, hereX, hereY, count, thereX, thereY, hops.tile(b, a));
        else if (b < a && lanes == 8)
            wideAddRows(far.x, far.y, hereX, hereY, count, thereX, thereY, hops.tile(b, a));
        else if (b < a)
            far.addRows(hereX, hereY, count, thereX, thereY, hops.tile(b, a));
    }
    const unsigned char* mates = hops.tile(a, a);
    for (int k = 0; k < count; ++k) {
        const MapPoint here = now[k];
        double askedX = far.x[k];
        double askedY = far.y[k];
        for (int mate = 0; mate < count; ++mate) {
            const double d = mates[std::size_t(mate) * batch + k];
            if (mate == k || d == 0.0)
                continue;
            const double dx = here.x - now[mate].x;
            const double dy = here.y - now[mate].y;
            const double length = std::sqrt(dx * dx + dy * dy);
            if (!(length * d > 1e-12))
                continue;
            const double pull = (d - length) / (d * d * length);
            askedX += pull * dx;
            askedY += pull * dy;
        }
        const double weight = hops.weightOf(first + k);
        if (weight > 0.0)
            now[k] = {here.x + overRelaxation * askedX / weight, here.y + overRelaxation * askedY / weight};
    }
}

}  // namespace

bool allPairsSweepsFit(const LinkAdjacency& connectedPart)
{
    const int n = connectedPart.nodeCount();
    if (n > allPairsSweepLimit)
        return false;
    if (n <= 1)
        return true;
    // No two nodes lie farther apart than twice the eccentricity of any
    // node; a node halfway between two far apart ones comes near the least.
    std::vector<int> hops(n, unreachable);
    std::vector<int> order;
    const auto farthestFrom = [&](int node) {
        std::fill(hops.begin(), hops.end(), unreachable);
        breadthFirstSearch(connectedPart, node, hops, order);
        return order.back();
    };
    const int far = farthestFrom(0);
    if (int(order.size()) != n)
        return false;
    const int other = farthestFrom(far);
    int halfway = other;
    while (hops[halfway] > hops[other] / 2)
        for (int neighbour : connectedPart.neighboursOf(halfway))
            if (hops[neighbour] == hops[halfway] - 1) {
                halfway = neighbour;
                break;
            }
    farthestFrom(halfway);
    return hops[order.back()] <= BatchHops::mostHops / 2;
}

int refineOverAllPairs(const LinkAdjacency& connectedPart, std::vector<MapPoint>& positions,
                       const AllPairsSweepOptions& options)
{
    const int n = connectedPart.nodeCount();
    if (n <= 1 || options.mostSweeps <= 0 || !allPairsSweepsFit(connectedPart))
        return 0;
    const std::vector<int> byPlace = curveOrder(positions);
    const LinkAdjacency part = inducedAdjacency(connectedPart, byPlace);
    BorrowedTeam borrowed(options.threads);
    TaskTeam& team = borrowed.team();
    const BatchHops hops(part, team);
    std::vector<MapPoint> now(n);
    for (int i = 0; i < n; ++i)
        now[i] = positions[byPlace[i]];
    descendOverTiles(hops, now, team, options.descent);

    const int batches = hops.batchCount();
    const int waves = (batches + batchesPerWave - 1) / batchesPerWave;
    WavePlaces before{std::vector<float>(std::size_t(batches) * batch, 0.0f),
                      std::vector<float>(std::size_t(batches) * batch, 0.0f)};
    const int lanes = options.mostLanes >= 16 && widestLanesAvailable() ? 16
                      : options.mostLanes >= 8 && wideLanesAvailable()  ? 8
                                                                         : 4;
    // What a run moves: its own copy of the places before the wave and of
    // its batch.
    struct RunCopy {
        WavePlaces before;
        MapPoint batch[BatchHops::batch];
        FarAsked far;
    };
    std::vector<RunCopy> copies(std::size_t(team.workers()), RunCopy{before, {}, {}});
    std::vector<MapPoint> last = now;
    int done = 0;
    team.runSeries(
        [&](int step) {
            const int wave = step % waves;
            if (step > 0 && wave == 0) {
                double moved = 0.0;
                for (int i = 0; i < n; ++i)
                    moved += (now[i].x - last[i].x) * (now[i].x - last[i].x) +
                             (now[i].y - last[i].y) * (now[i].y - last[i].y);
                last = now;
                ++done;
                if (std::sqrt(moved / double(n)) < options.tolerance)
                    return 0;
            }
            if (done >= options.mostSweeps)
                return 0;
            for (int i = 0; i < n; ++i) {
                before.x[i] = float(now[i].x);
                before.y[i] = float(now[i].y);
            }
            return (batches - wave + waves - 1) / waves;
        },
        [&](TaskRun& run) {
            const int a = run.step() % waves + run.number() * waves;
            const std::size_t first = std::size_t(a) * batch;
            const std::size_t count = std::min<std::size_t>(batch, std::size_t(n) - first);
            RunCopy& copy = copies[std::size_t(run.worker())];
            if (!run.read([&] {
                    std::copy(before.x.begin(), before.x.end(), copy.before.x.begin());
                    std::copy(before.y.begin(), before.y.end(), copy.before.y.begin());
                    std::copy_n(now.begin() + std::ptrdiff_t(first), count, copy.batch);
                }))
                return;
            moveBatch(a, n, hops, copy.before, copy.batch, options.overRelaxation, lanes, copy.far);
            run.publish([&] { std::copy_n(copy.batch, count, now.begin() + std::ptrdiff_t(first)); });
        });
    for (int i = 0; i < n; ++i)
        positions[byPlace[i]] = now[i];
    return done;
}
