// The majorization sweeps over all pairs: against a plain double-precision
// sweep over the full hop matrix, with any number of threads, and which
// parts they take.

#include <gtest/gtest.h>

#include <cmath>
#include <utility>
#include <vector>

#include "layout/all_pairs_stress.h"
#include "layout/curve_order.h"
#include "layout/hop_distances.h"
#include "layout/layout_stress.h"
#include "layout/link_adjacency.h"
#include "layout/pivot_mds.h"
#include "layout/same_spot.h"
#include "tests/layout/synthetic_network.h"

namespace {

LinkAdjacency chainOf(int nodeCount)
{
    std::vector<TopologyLink> links;
    for (int i = 0; i + 1 < nodeCount; ++i)
        links.push_back({i, i + 1, 1.0});
    return buildLinkAdjacency(nodeCount, links);
}

// One sweep as the sweeps define it, plainly: the nodes in batches of 64
// along the curve, every batch moved from the places before the sweep by
// the nodes outside it (one wave: fewer than 64 batches), and within the
// batch one node after the other, each to the weighted mean of the places
// its pairs ask (weights d^-2), over-relaxed.
std::vector<MapPoint> referenceSweep(const LinkAdjacency& part, const std::vector<MapPoint>& start, double overRelaxation)
{
    const int n = part.nodeCount();
    const HopDistanceMatrix hops(part);
    const std::vector<int> byPlace = curveOrder(start);
    std::vector<int> batchOf(n);
    for (int i = 0; i < n; ++i)
        batchOf[byPlace[i]] = i / 64;
    std::vector<MapPoint> now = start;
    for (int i = 0; i < n; ++i) {
        const int node = byPlace[i];
        const MapPoint here = now[node];
        double x = 0.0;
        double y = 0.0;
        double weights = 0.0;
        for (int other = 0; other < n; ++other) {
            if (other == node)
                continue;
            const MapPoint there = batchOf[other] == batchOf[node] ? now[other] : start[other];
            const double d = hops.at(node, other);
            const double length = std::hypot(here.x - there.x, here.y - there.y);
            const double weight = 1.0 / (d * d);
            x += weight * (there.x + d * (here.x - there.x) / length);
            y += weight * (there.y + d * (here.y - there.y) / length);
            weights += weight;
        }
        now[node] = {here.x + overRelaxation * (x / weights - here.x), here.y + overRelaxation * (y / weights - here.y)};
    }
    return now;
}

TEST(AllPairsSweeps, OneSweepIsTheMajorizationStepOverEveryPair)
{
    // 150 nodes: two whole batches and one of 22, and pairs up to many hops.
    const LinkAdjacency part = layouttest::largestPartOf(layouttest::randomGeometricNetwork(170, 6.0, 5));
    ASSERT_GT(part.nodeCount(), 128);
    // PivotMDS puts nodes that all pivots see alike on one spot.
    std::vector<MapPoint> start = pivotMdsLayout(part);
    setApartOnOneSpot(start, 1e-3);
    for (double overRelaxation : {1.0, 1.95}) {
        const std::vector<MapPoint> expected = referenceSweep(part, start, overRelaxation);
        std::vector<MapPoint> swept = start;
        AllPairsSweepOptions options;
        options.mostSweeps = 1;
        options.overRelaxation = overRelaxation;
        ASSERT_EQ(refineOverAllPairs(part, swept, options), 1);
        double largestMove = 0.0;
        for (int i = 0; i < part.nodeCount(); ++i)
            largestMove = std::max(largestMove, std::hypot(expected[i].x - start[i].x, expected[i].y - start[i].y));
        ASSERT_GT(largestMove, 0.05);
        for (int i = 0; i < part.nodeCount(); ++i) {
            // The far pairs are summed in floats.
            EXPECT_NEAR(swept[i].x, expected[i].x, 1e-4) << "node " << i << ", over-relaxed by " << overRelaxation;
            EXPECT_NEAR(swept[i].y, expected[i].y, 1e-4) << "node " << i << ", over-relaxed by " << overRelaxation;
        }
    }
}

// Also with eight or four pairs at a time where sixteen would go (AVX-512,
// AVX).
TEST(AllPairsSweeps, GiveTheSameLayoutOnAnyNumberOfThreadsAndLanesAndLowerTheStress)
{
    const LinkAdjacency part = layouttest::largestPartOf(layouttest::randomGeometricNetwork(2200, 6.0, 9));
    const std::vector<MapPoint> start = pivotMdsLayout(part);
    std::vector<std::vector<MapPoint>> layouts;
    std::vector<int> sweeps;
    for (const auto& [threads, lanes] : {std::pair{1, 16}, std::pair{3, 16}, std::pair{16, 16}, std::pair{3, 8}, std::pair{3, 4}}) {
        std::vector<MapPoint> positions = start;
        AllPairsSweepOptions options;
        options.threads = threads;
        options.mostLanes = lanes;
        sweeps.push_back(refineOverAllPairs(part, positions, options));
        layouts.push_back(std::move(positions));
    }
    for (std::size_t k = 1; k < layouts.size(); ++k) {
        EXPECT_EQ(sweeps[k], sweeps[0]);
        for (int i = 0; i < part.nodeCount(); ++i) {
            ASSERT_EQ(layouts[k][i].x, layouts[0][i].x) << "node " << i;
            ASSERT_EQ(layouts[k][i].y, layouts[0][i].y) << "node " << i;
        }
    }
    EXPECT_GT(sweeps[0], 1);
    EXPECT_LE(sweeps[0], AllPairsSweepOptions{}.mostSweeps);
    const double before = normalizedStress(start, part);
    const double after = normalizedStress(layouts[0], part);
    EXPECT_LT(after, 0.6 * before) << "from " << before;
}

TEST(AllPairsSweeps, TakeOnlyPartsWhoseHopCountsFitInAByte)
{
    // A chain of 255 nodes: 254 hops end to end, its middle node 127 from
    // either end; one more node and no node is within 127 of all.
    const struct {
        int chain;
        bool fits;
    } cases[] = {{1, true}, {2, true}, {255, true}, {256, false}, {600, false}};
    for (const auto& c : cases)
        EXPECT_EQ(allPairsSweepsFit(chainOf(c.chain)), c.fits) << "a chain of " << c.chain;
    std::vector<MapPoint> positions(600);
    for (int i = 0; i < 600; ++i)
        positions[i] = {double(i % 7), double(i)};
    const std::vector<MapPoint> start = positions;
    EXPECT_EQ(refineOverAllPairs(chainOf(600), positions), 0);
    EXPECT_EQ(positions.size(), start.size());
    for (int i = 0; i < 600; ++i)
        EXPECT_EQ(positions[i].x, start[i].x);
}

}  // namespace
