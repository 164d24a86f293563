#include "layout/computed_layout.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <numbers>
#include <optional>

#include "layout/all_pairs_stress.h"
#include "layout/borrowed_team.h"
#include "layout/hop_distances.h"
#include "layout/layout_stress.h"
#include "layout/part_packing.h"
#include "layout/pivot_mds.h"
#include "layout/same_spot.h"
#include "layout/sparse_stress.h"
#include "layout/stochastic_stress.h"
#include "layout/stress_majorization.h"
#include "layout/task_team.h"

namespace {

constexpr double sameSpotRing = 0.25;  // of the mean link length
constexpr int turnSteps = 18;          // of 5 degrees, a quarter turn
constexpr int majorizationStartLimit = 100;
// Twenty sweeps of the descent down to a tenth of the way at one hop leave
// majorization some twenty sweeps to settle within three hundred-thousandths
// (thirty sweeps down to a fifth, then to a hundred-thousandth, took twice
// as long for the same stress).
constexpr int descentSweeps = 20;
constexpr double descentLastStep = 0.1;
constexpr double polishTolerance = 3e-5;
// The majorizations go on past each node's mean, 1.8 times the way there
// after the descent and 1.9 times from classical scaling: on the Zoo
// networks of 40 to 90 nodes that took half the sweeps or fewer for the
// same stress or a lower one. The one from classical scaling stops after
// 100 sweeps: where it won (networks of 50 nodes or fewer) it had settled
// by 60, and on Garr201201 it crept on for 200 to a higher stress than the
// descent's.
constexpr double smallPartOverRelaxation = 1.8;
constexpr double scalingStartOverRelaxation = 1.9;
constexpr int scalingStartSweeps = 100;
// From majorizationStartLimit nodes up the descent all but settles a part
// by itself: eleven sweeps down to three tenths of the way at one hop, then
// at most three majorization sweeps, took half the time of the twenty
// sweeps above and a settled majorization (Colt's had taken 17 sweeps),
// for a stress below neato's on the Zoo networks of 110 to 197 nodes and
// 0.3 % above the longer way's on average (60 random geometric networks of
// 100 to 200 nodes). The descent's pairs, its PivotMDS start and the hop
// counts are made side by side there: renumbering the nodes along the
// start's curve, which would have to wait for the start, keeps a large
// part's pairs near each other in memory, and these parts fit the cache.
constexpr int middleDescentSweeps = 11;
constexpr double middleDescentLastStep = 0.3;
constexpr int middlePolishSweeps = 3;
// Larger parts: ten sweeps of the descent over the hop tiles, on the
// machine's threads, then majorization sweeps over all pairs until the
// nodes move by less than 0.005 hops a sweep, at most 25 (8, 17 and 14
// sweeps at 445, 754 and 924 nodes; the 1862 nodes of a 2000-node network
// still moved after 40, and 25 left the stress within two millionths). On
// seeded random geometric networks of 500, 1000 and 2000 nodes (five seeds
// each) that gave a lower stress than neato's every time, and lower than
// the descent alone below in 14 of 15, at half its time or less.
constexpr int tileDescentSweeps = 10;
constexpr double sweepToleranceAfterDescent = 0.005;
constexpr int sweepsAfterDescent = 25;
// Parts whose nodes lie too far apart for the tiles' bytes: the descent
// over a list of all pairs alone, as many sweeps as five million pair
// visits allow (20 at 500 nodes, 11 at 1000, 6 from 1200 up), down to a
// twentieth of the way at one hop: it reached a lower stress than neato's
// there, and majorization sweeps after it (each as long as two of its
// sweeps, and a stress sum each) cost more than they gained.
constexpr int largeDescentFewestSweeps = 6;
constexpr double largeDescentPairs = 5e6;
constexpr double largeDescentLastStep = 0.05;
// Sweeps over all pairs settle a PivotMDS start to a lower stress than
// neato's once the nodes move by less than 0.015 hops a sweep (at 3000,
// 4000, 5000 and 10 000 nodes: 40, 26, 27 and 30 sweeps). Above 10 000
// nodes, where a sweep costs more than the sparse descent, four sweeps of
// that descent over 50 pivots start them, already in shape, and the
// sweeps' own 0.02 hops will do (at 20 000 nodes: 0.15 s, then 0.3 s for
// the hop counts and 20 sweeps in 0.9 s on 15 threads, against 14-20 s for
// sfdp).
constexpr int sweepsFromPivotStartLimit = 10000;
constexpr double sweepToleranceFromPivots = 0.015;
constexpr int startingDescentPivots = 50;
constexpr int startingDescentSweeps = 4;

void scaleToUnitLinks(const LinkAdjacency& part, std::vector<MapPoint>& positions)
{
    double total = 0.0;
    for (int node = 0; node < part.nodeCount(); ++node) {
        for (int neighbour : part.neighboursOf(node)) {
            const double dx = positions[node].x - positions[neighbour].x;
            const double dy = positions[node].y - positions[neighbour].y;
            total += std::sqrt(dx * dx + dy * dy);
        }
    }
    const double meanLength = total / double(part.neighbours.size());
    if (!(meanLength > 0.0))
        return;
    for (MapPoint& point : positions)
        point = {point.x / meanLength, point.y / meanLength};
}

void turn(std::vector<MapPoint>& positions, double angle)
{
    const double c = std::cos(angle);
    const double s = std::sin(angle);
    for (MapPoint& p : positions)
        p = {c * p.x - s * p.y, s * p.x + c * p.y};
}

// Turns the layout (its orientation is free) so that its bounding box is
// the smallest, trying steps of 5 degrees, and its longer side horizontal,
// as the panel's: a long chain lies level, a square lies square.
void turnLevel(std::vector<MapPoint>& positions)
{
    int bestStep = 0;
    double bestArea = std::numeric_limits<double>::infinity();
    for (int step = 0; step < turnSteps; ++step) {
        std::vector<MapPoint> turned = positions;
        turn(turned, std::numbers::pi / 2.0 * double(step) / double(turnSteps));
        const PointBounds bounds = boundsOf(turned);
        const double area = bounds.width() * bounds.height();
        if (area < bestArea * (1.0 - 1e-9)) {
            bestArea = area;
            bestStep = step;
        }
    }
    turn(positions, std::numbers::pi / 2.0 * double(bestStep) / double(turnSteps));
    const PointBounds bounds = boundsOf(positions);
    if (bounds.height() > bounds.width())
        turn(positions, std::numbers::pi / 2.0);
}

// Stress has many local minima: a part gets majorization from a stochastic
// descent over all pairs (converged under majorizationStartLimit nodes, a
// few sweeps from there up), and one under majorizationStartLimit nodes
// majorization from classical scaling as well; the lower stress wins. The
// two starts, or the pairs, the start and the hop counts of the descent, go
// side by side on the machine's team.
std::vector<MapPoint> smallPartLayout(const LinkAdjacency& part)
{
    const int n = part.nodeCount();
    const bool scalingStart = n < majorizationStartLimit;
    StochasticStressOptions descent;
    descent.minimumSweeps = descent.maxSweeps = scalingStart ? descentSweeps : middleDescentSweeps;
    descent.lastStep = scalingStart ? descentLastStep : middleDescentLastStep;
    StressOptions polish;
    polish.minimumSweeps = 0;
    polish.tolerance = polishTolerance;
    polish.overRelaxation = smallPartOverRelaxation;
    if (!scalingStart)
        polish.maxSweeps = middlePolishSweeps;
    StressOptions fromScalingOptions;
    fromScalingOptions.overRelaxation = scalingStartOverRelaxation;
    fromScalingOptions.maxSweeps = scalingStartSweeps;

    std::optional<HopDistanceMatrix> hops;
    std::vector<MapPoint> positions;
    BorrowedTeam borrowed(0);
    if (!scalingStart) {
        // The pairs, the start and the hop counts side by side.
        std::optional<DescentPairs> pairs;
        borrowed.team().run(3, [&](int task, int) {
            if (task == 0) {
                pairs.emplace(descentPairs(part));
            } else if (task == 1) {
                positions = pivotMdsLayout(part);
                setApartOnOneSpot(positions, 1e-3);
            } else {
                hops.emplace(part);
            }
        });
        return majorized(*hops, stochasticStressLayout(*pairs, std::move(positions), descent), polish);
    }
    std::vector<MapPoint> fromScaling;
    borrowed.team().run(2, [&](int task, int) {
        if (task == 0) {
            hops.emplace(part);
            positions = majorized(*hops, stochasticStressLayout(part, descent), polish);
        } else {
            fromScaling = stressMajorizationLayout(part, fromScalingOptions);
        }
    });
    if (stressSums(fromScaling, *hops).normalized() <= stressSums(positions, *hops).normalized())
        positions = std::move(fromScaling);
    return positions;
}

std::vector<MapPoint> descendedAndSwept(const LinkAdjacency& part)
{
    AllPairsSweepOptions sweeps;
    sweeps.descent.sweeps = tileDescentSweeps;
    sweeps.tolerance = sweepToleranceAfterDescent;
    sweeps.mostSweeps = sweepsAfterDescent;
    std::vector<MapPoint> positions = pivotMdsLayout(part);
    setApartOnOneSpot(positions, 1e-3);
    refineOverAllPairs(part, positions, sweeps);
    return positions;
}

std::vector<MapPoint> sweptOverAllPairs(const LinkAdjacency& part)
{
    std::vector<MapPoint> positions;
    AllPairsSweepOptions sweeps;
    if (part.nodeCount() <= sweepsFromPivotStartLimit) {
        sweeps.tolerance = sweepToleranceFromPivots;
        positions = pivotMdsLayout(part);
        setApartOnOneSpot(positions, 1e-3);
    } else {
        SparseStochasticOptions start;
        start.pivots = startingDescentPivots;
        start.sweeps = startingDescentSweeps;
        positions = sparseStochasticStressLayout(part, start);
    }
    refineOverAllPairs(part, positions, sweeps);
    return positions;
}

}  // namespace

std::vector<MapPoint> layoutPart(const LinkAdjacency& adjacency, const std::vector<int>& nodes)
{
    if (nodes.size() <= 1)
        return std::vector<MapPoint>(nodes.size(), MapPoint{0.0, 0.0});
    const LinkAdjacency part = inducedAdjacency(adjacency, nodes);
    const double n = part.nodeCount();
    const bool affordable = n <= allPairsLimit && n * (n + double(part.neighbours.size()) / 2.0) <= stressDistanceBudget;
    std::vector<MapPoint> positions;
    if (affordable && n <= stressMajorizationLimit) {
        positions = smallPartLayout(part);
    } else if (affordable && allPairsSweepsFit(part)) {
        positions = descendedAndSwept(part);
    } else if (affordable) {
        StochasticStressOptions descent;
        descent.minimumSweeps = largeDescentFewestSweeps;
        descent.pairBudget = largeDescentPairs;
        descent.lastStep = largeDescentLastStep;
        BorrowedTeam borrowed(0);
        positions = stochasticStressLayout(part, descent, &borrowed.team());
    } else if (allPairsSweepsFit(part)) {
        positions = sweptOverAllPairs(part);
    } else if (n <= sparseStochasticLimit) {
        positions = sparseStochasticStressLayout(part);
    } else {
        const PivotDistances distances = pivotDistances(part);
        positions = pivotMdsLayout(distances);
        refineBySparseStress(part, distances, positions);
    }
    scaleToUnitLinks(part, positions);
    turnLevel(positions);
    // All three methods part nodes of one place in the network (the leaves of a
    // hub, say); should any still share a spot, a small ring sets them apart.
    setApartOnOneSpot(positions, sameSpotRing);
    return positions;
}

std::vector<MapPoint> computedLayout(const LinkAdjacency& adjacency, double aspect)
{
    const std::vector<std::vector<int>> parts = connectedParts(adjacency);
    std::vector<std::vector<MapPoint>> partPositions;
    for (const std::vector<int>& part : parts)
        partPositions.push_back(layoutPart(adjacency, part));
    const double gap = 1.0;
    const std::vector<MapPoint> shifts = packPartsToFill(partPositions, gap, aspect);
    std::vector<MapPoint> positions(adjacency.nodeCount());
    for (std::size_t k = 0; k < parts.size(); ++k)
        for (std::size_t i = 0; i < parts[k].size(); ++i)
            positions[parts[k][i]] = {partPositions[k][i].x + shifts[k].x, partPositions[k][i].y + shifts[k].y};
    return positions;
}
