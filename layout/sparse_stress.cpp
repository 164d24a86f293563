/*
 * Improves a given layout in place so that drawn distances come closer to hop distances. The pivot
 * distances are first transposed to lie node by node, and from them come a weight per pivot and
 * one scale for the whole drawing. The scaling comes before the setting apart, whose ring is
 * measured in hops, and before the sweeps. Each sweep moves the nodes one after another to a
 * weighted mean of the places their neighbours and the pivots ask for, reading positions already
 * moved in the same sweep.
 */
#include "layout/sparse_stress.h"

#include <algorithm>
#include <cmath>

#include "layout/same_spot.h"

namespace {

constexpr double sameSpotRing = 0.25;  // hops
constexpr int transposeBlock = 64;

// hops[node * pivots + p]: each node's distances together, for the sweeps.
std::vector<std::int32_t> byNode(const PivotDistances& distances)
{
    const int n = distances.nodeCount;
    const int pivots = int(distances.pivots.size());
    std::vector<std::int32_t> transposed(std::size_t(n) * std::size_t(pivots));
    // Going block by block keeps the writes of all pivots within a short stretch of the output,
    // rather than striding through the whole array once per pivot.
    for (int start = 0; start < n; start += transposeBlock) {
        const int end = std::min(n, start + transposeBlock);
        for (int p = 0; p < pivots; ++p) {
            const std::int32_t* row = distances.from(p);
            for (int node = start; node < end; ++node)
                transposed[std::size_t(node) * pivots + p] = row[node];
        }
    }
    return transposed;
}

// The number of nodes nearer to each pivot than to any other (ties to the first).
std::vector<double> regionSizes(const std::vector<std::int32_t>& hops, int n, int pivots)
{
    std::vector<double> sizes(pivots, 0.0);
    for (int node = 0; node < n; ++node) {
        const std::int32_t* row = hops.data() + std::size_t(node) * pivots;
        // Hops of 2, 1, 1 count for pivot 1, the first of the equal minima; each node counts once,
        // so the sizes add up to n.
        sizes[std::min_element(row, row + pivots) - row] += 1.0;
    }
    return sizes;
}

// The scale a that fits a * drawn distance best to the hops, over all node-pivot pairs.
double bestScale(const std::vector<MapPoint>& positions, const PivotDistances& distances,
                 const std::vector<std::int32_t>& hops)
{
    const int pivots = int(distances.pivots.size());
    double ratioSum = 0.0;
    double ratioSquareSum = 0.0;
    for (int node = 0; node < distances.nodeCount; ++node) {
        const std::int32_t* row = hops.data() + std::size_t(node) * pivots;
        for (int p = 0; p < pivots; ++p) {
            // A pivot is zero hops from itself, which would divide by zero below.
            if (row[p] == 0)
                continue;
            const MapPoint pivot = positions[distances.pivots[p]];
            const double dx = positions[node].x - pivot.x;
            const double dy = positions[node].y - pivot.y;
            const double ratio = std::sqrt(dx * dx + dy * dy) / row[p];
            ratioSum += ratio;
            ratioSquareSum += ratio * ratio;
        }
    }
    // The least-squares answer for a * ratio = 1: ratios 2 and 4 give 6 / 20 = 0.3. With all
    // points on one spot the scale stays 1.
    return ratioSquareSum > 0.0 ? ratioSum / ratioSquareSum : 1.0;
}

}  // namespace

void refineBySparseStress(const LinkAdjacency& connectedPart, const PivotDistances& distances,
                          std::vector<MapPoint>& positions, int sweeps)
{
    const int n = connectedPart.nodeCount();
    const int pivots = int(distances.pivots.size());
    if (n <= 1 || pivots == 0)
        return;
    const std::vector<std::int32_t> hops = byNode(distances);
    const std::vector<double> regions = regionSizes(hops, n, pivots);

    const double scale = bestScale(positions, distances, hops);
    for (MapPoint& point : positions)
        point = {point.x * scale, point.y * scale};
    setApartOnOneSpot(positions, sameSpotRing);

    // One term: where j would put this node at its ideal distance, weighted.
    const auto addTerm = [&](MapPoint here, MapPoint there, double ideal, double weight, double& sumX, double& sumY,
                             double& weightSum) {
        const double dx = here.x - there.x;
        const double dy = here.y - there.y;
        // At distance 4 and ideal 2 this is 0.5, so the place asked for lies 2 from there, on the
        // side of here. The floor keeps coincident points from dividing by zero.
        const double push = ideal / std::sqrt(std::max(dx * dx + dy * dy, 1e-24));
        sumX += weight * (there.x + push * dx);
        sumY += weight * (there.y + push * dy);
        weightSum += weight;
    };
    for (int sweep = 0; sweep < sweeps; ++sweep) {
        for (int node = 0; node < n; ++node) {
            const MapPoint here = positions[node];
            double sumX = 0.0;
            double sumY = 0.0;
            double weightSum = 0.0;
            for (int neighbour : connectedPart.neighboursOf(node))
                addTerm(here, positions[neighbour], 1.0, 1.0, sumX, sumY, weightSum);
            const std::int32_t* row = hops.data() + std::size_t(node) * pivots;
            for (int p = 0; p < pivots; ++p) {
                if (row[p] <= 1)  // the node itself, or a neighbour counted above
                    continue;
                const double ideal = row[p];
                // Three hops from a pivot with a region of 18 nodes the weight is 18 / 9 = 2, as
                // much as two neighbours.
                addTerm(here, positions[distances.pivots[p]], ideal, regions[p] / (ideal * ideal), sumX, sumY, weightSum);
            }
            if (weightSum > 0.0)
                positions[node] = {sumX / weightSum, sumY / weightSum};
        }
    }
}
