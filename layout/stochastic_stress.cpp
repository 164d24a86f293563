#include "layout/stochastic_stress.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <numeric>
#include <utility>

#include "layout/borrowed_team.h"
#include "layout/curve_order.h"
#include "layout/hop_distances.h"
#include "layout/pair_fours.h"
#include "layout/part_packing.h"
#include "layout/pivot_mds.h"
#include "layout/same_spot.h"
#include "layout/task_team.h"
#include "topology/split_mix.h"

namespace {

// The first sweep moves a pair fully to its ideal distance up to three
// tenths of the part's diameter (the last one by the options' lastStep of
// the way at one hop): from a PivotMDS start, larger first steps only undo
// its shape (the standard schedule starts at the whole diameter, from a
// random start).
constexpr double firstStepReach = 0.3;
// The pairs are shuffled once (within blocks, below) and cut into runs of
// this many, and every sweep visits the runs in a new order: nearly as good
// as a new order of all pairs every sweep, for a fraction of its cost.
constexpr std::size_t runLength = 256;
constexpr std::uint64_t orderSeed = 1;
// The runs' pairs move four at a time (layout/pair_fours.h), the fours of
// a node at least three apart: a four then seldom waits on the moves just
// before it (on 200 nodes a sweep took 2.4 ns a pair, 3.1 with fours side
// by side, 4.5 one pair after the other; the same bits every way).
constexpr int foursApart = 2;

using Point = PlanePoint;

// Draws of SplitMix64: the same numbers on every system, unlike the
// standard library's distributions.
std::uint32_t below(SplitMix64& random, std::uint32_t bound)
{
    return std::uint32_t((std::uint64_t(std::uint32_t(random.next())) * bound) >> 32);
}

template <typename T>
void shuffle(SplitMix64& random, T* items, std::size_t count)
{
    for (std::size_t k = count; k > 1; --k)
        std::swap(items[k - 1], items[below(random, std::uint32_t(k))]);
}

// The pairs in a random order within blocks of shuffleBlock pairs (half a
// megabyte, in the cache), in place: the sweeps visit the runs of all the
// blocks in a new order each time, so each run mixes the pairs of its block
// (those of a few dozen sources near each other, to every other node) and
// consecutive runs come from blocks all over the part. Swaps all over the
// array missed the cache and took as long as two sweeps.
constexpr std::size_t shuffleBlock = std::size_t(1) << 16;

void shuffleInBlocks(std::vector<HopPair>& pairs, SplitMix64& order)
{
    for (std::size_t begin = 0; begin < pairs.size(); begin += shuffleBlock)
        shuffle(order, pairs.data() + begin, std::min(shuffleBlock, pairs.size() - begin));
}

// Moves both nodes of every pair of the runs towards their ideal distance d
// by the share min(step / d^2, 1) of the difference, shares[d].
void sweep(const PairFours& fours, const std::vector<std::uint32_t>& runs, const std::vector<float>& shares,
           std::vector<Point>& points)
{
    for (std::uint32_t run : runs)
        moveFours(fours.runBegin(run), fours.runEnd(run), shares.data(), points.data());
}

// The pairs of a part in the order of the descent's runs, drawn from order,
// which the sweeps go on drawing from.
DescentPairs shuffledPairs(std::vector<HopPair> pairs, int nodes, TaskTeam* team)
{
    DescentPairs result;
    result.nodes = nodes;
    result.order = SplitMix64(orderSeed);
    for (const HopPair& pair : pairs)
        result.diameter = std::max(result.diameter, int(pair.hops));
    shuffleInBlocks(pairs, result.order);
    result.pairCount = pairs.size();
    result.fours = team ? pairFoursOf(std::move(pairs), runLength, nodes, foursApart, *team)
                        : pairFoursOf(pairs, runLength, nodes, foursApart);
    return result;
}

// The sweeps over the pairs from points (one per node and the spare points).
void descend(const DescentPairs& pairs, const StochasticStressOptions& options, std::vector<Point>& points)
{
    const double affordable = std::floor(options.pairBudget / double(std::max<std::size_t>(pairs.pairCount, 1)));
    const int fewest = std::max(options.minimumSweeps, 1);
    const int sweeps = int(std::clamp(affordable, double(fewest), double(std::max(options.maxSweeps, fewest))));
    const int diameter = pairs.diameter;
    const double lastStep = options.lastStep;
    const double firstStep = std::max(firstStepReach * diameter * firstStepReach * diameter, lastStep);
    const double shrink = sweeps > 1 ? std::log(firstStep / lastStep) / double(sweeps - 1) : 0.0;
    SplitMix64 order = pairs.order;
    std::vector<std::uint32_t> runs(pairs.fours.runStarts.size() - 1);
    std::iota(runs.begin(), runs.end(), 0u);
    std::vector<float> shares(std::size_t(diameter) + 1, 0.0f);
    for (int k = 0; k < sweeps; ++k) {
        const double step = firstStep * std::exp(-shrink * k);
        for (int d = 1; d <= diameter; ++d)
            shares[d] = float(std::min(step / (double(d) * double(d)), 1.0));
        shuffle(order, runs.data(), runs.size());
        sweep(pairs.fours, runs, shares, points);
    }
}

}  // namespace

std::vector<MapPoint> stochasticStressLayout(const LinkAdjacency& connectedPart, const StochasticStressOptions& options,
                                             TaskTeam* team)
{
    const int n = connectedPart.nodeCount();
    if (n <= 1)
        return std::vector<MapPoint>(n, MapPoint{0.0, 0.0});
    std::vector<MapPoint> positions = pivotMdsLayout(connectedPart);
    setApartOnOneSpot(positions, 1e-3);

    // The descent runs on the nodes renumbered along the curve.
    const std::vector<int> byPlace = curveOrder(positions);
    const DescentPairs pairs = shuffledPairs(connectedPairs(inducedAdjacency(connectedPart, byPlace)), n, team);
    std::vector<Point> points(std::size_t(n) + spareFourPoints, Point{0.0f, 0.0f});
    for (int i = 0; i < n; ++i)
        points[i] = {float(positions[byPlace[i]].x), float(positions[byPlace[i]].y)};
    descend(pairs, options, points);
    for (int i = 0; i < n; ++i)
        positions[byPlace[i]] = {double(points[i].x), double(points[i].y)};
    return positions;
}

DescentPairs descentPairs(const LinkAdjacency& connectedPart)
{
    return shuffledPairs(connectedPairs(connectedPart), connectedPart.nodeCount(), nullptr);
}

std::vector<MapPoint> stochasticStressLayout(const DescentPairs& pairs, std::vector<MapPoint> start,
                                             const StochasticStressOptions& options)
{
    const int n = pairs.nodes;
    if (n <= 1)
        return start;
    std::vector<Point> points(std::size_t(n) + spareFourPoints, Point{0.0f, 0.0f});
    for (int i = 0; i < n; ++i)
        points[i] = {float(start[i].x), float(start[i].y)};
    descend(pairs, options, points);
    for (int i = 0; i < n; ++i)
        start[i] = {double(points[i].x), double(points[i].y)};
    return start;
}

namespace {

// One term of a node: the other node (a node within the local hops, or a
// pivot), its ideal distance and its weight.
struct NodeTerm {
    std::int32_t other;
    float ideal;
    float weight;
};

struct SparseTerms {
    std::vector<std::size_t> first;  // nodes + 1 offsets
    std::vector<NodeTerm> terms;
};

// What the terms ask of a node: the sum of their moves, each term's share
// min(step x weight, 1) of the way to its ideal distance, and of the shares.
struct NodeMove {
    float x = 0.0f;
    float y = 0.0f;
    float shares = 0.0f;

    void add(Point here, Point there, float ideal, float share)
    {
        const float dx = here.x - there.x;
        const float dy = here.y - there.y;
        const float length = std::sqrt(dx * dx + dy * dy);
        const float pull = length > 1e-12f ? share * (1.0f - ideal / length) : 0.0f;
        x += pull * dx;
        y += pull * dy;
        shares += share;
    }

    // Beyond a whole share, the weighted mean of what the terms ask.
    void apply(Point& point) const
    {
        const float damping = 1.0f / std::max(shares, 1.0f);
        point.x -= x * damping;
        point.y -= y * damping;
    }
};

void addTerms(const std::vector<Point>& points, Point here, const NodeTerm* begin, const NodeTerm* end, float step,
              NodeMove& move)
{
    for (const NodeTerm* term = begin; term != end; ++term)
        move.add(here, points[term->other], term->ideal, std::min(step * term->weight, 1.0f));
}

// Every node's terms: the nodes within localHops (by a breadth-first search
// cut short), then the pivots beyond them.
SparseTerms sparseTerms(const LinkAdjacency& part, const PivotDistances& distances, int localHops)
{
    const int n = part.nodeCount();
    const int pivots = int(distances.pivots.size());
    // Each pivot's region, and how many of it lie within each hop count of it.
    int diameter = 0;
    for (std::int32_t hops : distances.hops)
        diameter = std::max(diameter, int(hops));
    std::vector<int> nearest(n, 0);
    for (int node = 0; node < n; ++node)
        for (int p = 1; p < pivots; ++p)
            if (distances.from(p)[node] < distances.from(nearest[node])[node])
                nearest[node] = p;
    const std::size_t columns = std::size_t(diameter) + 1;
    std::vector<float> within(std::size_t(pivots) * columns, 0.0f);
    for (int node = 0; node < n; ++node)
        within[std::size_t(nearest[node]) * columns + std::size_t(distances.from(nearest[node])[node])] += 1.0f;
    for (int p = 0; p < pivots; ++p)
        for (std::size_t d = 1; d < columns; ++d)
            within[std::size_t(p) * columns + d] += within[std::size_t(p) * columns + d - 1];

    // The nodes in chunks on the machine's team, each with its own search
    // and terms, joined in node order: the terms of one thread.
    BorrowedTeam borrowed(0);
    TaskTeam& team = borrowed.team();
    const int chunks = std::min(n, 8 * team.workers());
    const auto chunkCount = static_cast<std::size_t>(chunks);
    std::vector<std::vector<NodeTerm>> chunkTerms(chunkCount);
    std::vector<std::vector<std::size_t>> chunkCounts(chunkCount);
    std::vector<std::vector<int>> hopsOf(static_cast<std::size_t>(team.workers()));
    team.run(chunks, [&](int chunk, int worker) {
        std::vector<int>& hops = hopsOf[std::size_t(worker)];
        if (hops.empty())
            hops.assign(std::size_t(n), unreachable);
        std::vector<int> reached;
        std::vector<NodeTerm>& terms = chunkTerms[std::size_t(chunk)];
        std::vector<std::size_t>& counts = chunkCounts[std::size_t(chunk)];
        const int firstNode = int(std::int64_t(n) * chunk / chunks);
        const int endNode = int(std::int64_t(n) * (chunk + 1) / chunks);
        for (int node = firstNode; node < endNode; ++node) {
            const std::size_t before = terms.size();
            reached.assign(1, node);
            hops[node] = 0;
            for (std::size_t k = 0; k < reached.size(); ++k) {
                const int at = reached[k];
                if (hops[at] == localHops)
                    continue;
                for (int next : part.neighboursOf(at))
                    if (hops[next] == unreachable) {
                        hops[next] = hops[at] + 1;
                        reached.push_back(next);
                    }
            }
            for (std::size_t k = 1; k < reached.size(); ++k) {
                const float d = float(hops[reached[k]]);
                terms.push_back({reached[k], d, 1.0f / (d * d)});
            }
            for (int p = 0; p < pivots; ++p) {
                const int pivot = distances.pivots[p];
                const std::int32_t d = distances.from(p)[node];
                if (d <= localHops)  // the node itself, or a pivot seen exactly above
                    continue;
                const float count = within[std::size_t(p) * columns + std::size_t(d / 2)];
                terms.push_back({pivot, float(d), count / (float(d) * float(d))});
            }
            for (int at : reached)
                hops[at] = unreachable;
            counts.push_back(terms.size() - before);
        }
    });
    SparseTerms result;
    result.first.reserve(std::size_t(n) + 1);
    result.first.push_back(0);
    std::size_t total = 0;
    for (const std::vector<NodeTerm>& terms : chunkTerms)
        total += terms.size();
    result.terms.reserve(total);
    for (int chunk = 0; chunk < chunks; ++chunk) {
        result.terms.insert(result.terms.end(), chunkTerms[std::size_t(chunk)].begin(), chunkTerms[std::size_t(chunk)].end());
        chunkTerms[std::size_t(chunk)] = {};
        for (std::size_t count : chunkCounts[std::size_t(chunk)])
            result.first.push_back(result.first.back() + count);
    }
    return result;
}

// The scale that fits the drawn distances best to the ideal ones, over the terms.
double fittedScale(const std::vector<Point>& points, const SparseTerms& terms)
{
    double ratioSum = 0.0;
    double ratioSquareSum = 0.0;
    for (std::size_t node = 0; node + 1 < terms.first.size(); ++node)
        for (std::size_t k = terms.first[node]; k < terms.first[node + 1]; ++k) {
            const NodeTerm& term = terms.terms[k];
            const double dx = double(points[node].x) - double(points[term.other].x);
            const double dy = double(points[node].y) - double(points[term.other].y);
            const double ratio = std::sqrt(dx * dx + dy * dy) / double(term.ideal);
            ratioSum += ratio;
            ratioSquareSum += ratio * ratio;
        }
    return ratioSquareSum > 0.0 ? ratioSum / ratioSquareSum : 1.0;
}

}  // namespace

std::vector<MapPoint> sparseStochasticStressLayout(const LinkAdjacency& connectedPart,
                                                   const SparseStochasticOptions& options)
{
    const int n = connectedPart.nodeCount();
    if (n <= 1)
        return std::vector<MapPoint>(n, MapPoint{0.0, 0.0});
    const int pivots = options.pivots > 0 ? options.pivots : std::clamp(n / 50, 200, 400);
    const PivotDistances distances = pivotDistances(connectedPart, std::min(pivots, n));
    PivotDistances mdsDistances;
    mdsDistances.nodeCount = n;
    const int mdsPivots = std::clamp(options.pivotMdsPivots, 1, int(distances.pivots.size()));
    mdsDistances.pivots.assign(distances.pivots.begin(), distances.pivots.begin() + mdsPivots);
    mdsDistances.hops.assign(distances.hops.begin(), distances.hops.begin() + std::ptrdiff_t(mdsPivots) * n);
    std::vector<MapPoint> positions = pivotMdsLayout(mdsDistances);
    std::vector<int> all(n);
    std::iota(all.begin(), all.end(), 0);
    setApartOnOneSpot(positions, all, 1e-3);

    const SparseTerms terms = sparseTerms(connectedPart, distances, std::max(options.localHops, 1));
    std::vector<Point> points(n);
    for (int i = 0; i < n; ++i)
        points[i] = {float(positions[i].x), float(positions[i].y)};
    const float scale = float(fittedScale(points, terms));
    for (Point& point : points)
        point = {point.x * scale, point.y * scale};

    int diameter = 1;
    for (std::int32_t hops : distances.hops)
        diameter = std::max(diameter, int(hops));
    const int sweeps = std::max(options.sweeps, 1);
    const double firstStep = std::max(firstStepReach * diameter * firstStepReach * diameter, options.lastStep);
    const double shrink = sweeps > 1 ? std::log(firstStep / options.lastStep) / double(sweeps - 1) : 0.0;
    SplitMix64 order(orderSeed);
    for (int k = 0; k < sweeps; ++k) {
        const float step = float(firstStep * std::exp(-shrink * k));
        shuffle(order, all.data(), all.size());
        for (int node : all) {
            NodeMove move;
            addTerms(points, points[node], terms.terms.data() + terms.first[node], terms.terms.data() + terms.first[node + 1],
                     step, move);
            move.apply(points[node]);
        }
    }
    for (int i = 0; i < n; ++i)
        positions[i] = {double(points[i].x), double(points[i].y)};
    return positions;
}
