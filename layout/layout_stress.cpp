/*
 * Scores how well drawn distances match hop distances, as sums of ratios over node pairs.
 * normalizedStress splits the network into connected parts, gives each one its own hop matrix and
 * adds up the sums from stressSums. Only the final total goes through normalized, so one common
 * scale is judged for the whole layout.
 */
#include "layout/layout_stress.h"

#include <algorithm>
#include <cmath>

// The best scale is ratioSum / ratioSquareSum; putting it into the sum of squares leaves this
// closed form. Ratios 1 and 3 give 1 - 16 / (10 * 2) = 0.2.
double StressSums::normalized() const
{
    // Without pairs there is nothing to distort, hence 0; with all pairs drawn at distance zero no
    // scale helps, hence 1. Both would otherwise divide by zero.
    if (pairCount == 0.0 || ratioSquareSum == 0.0)
        return pairCount == 0.0 ? 0.0 : 1.0;
    return 1.0 - ratioSum * ratioSum / (ratioSquareSum * pairCount);
}

std::vector<double> inverseHops(const HopDistanceMatrix& hops)
{
    // A shortest path in a part of n nodes has at most n - 1 hops, so n entries are enough.
    std::vector<double> inverse(std::size_t(std::max(hops.nodeCount(), 1)), 0.0);
    for (std::size_t d = 1; d < inverse.size(); ++d)
        inverse[d] = 1.0 / double(d);
    return inverse;
}

StressSums stressSums(const std::vector<MapPoint>& positions, const HopDistanceMatrix& hops)
{
    StressSums sums;
    const int n = hops.nodeCount();
    const std::vector<double> inverse = inverseHops(hops);
    for (int i = 0; i < n; ++i) {
        const std::int32_t* row = hops.row(i);
        double ratioSum = 0.0;
        double ratioSquareSum = 0.0;
        for (int j = i + 1; j < n; ++j) {
            const double dx = positions[i].x - positions[j].x;
            const double dy = positions[i].y - positions[j].y;
            // The hop count is used directly as an index, so the matrix must be of a connected
            // part.
            const double ratio = std::sqrt(dx * dx + dy * dy) * inverse[row[j]];
            ratioSum += ratio;
            ratioSquareSum += ratio * ratio;
        }
        sums.ratioSum += ratioSum;
        sums.ratioSquareSum += ratioSquareSum;
    }
    sums.pairCount = 0.5 * double(n) * double(n - 1);
    return sums;
}

double normalizedStress(const std::vector<MapPoint>& positions, const LinkAdjacency& adjacency)
{
    StressSums total;
    for (const std::vector<int>& part : connectedParts(adjacency)) {
        // Copied in the part's order, which is also how inducedAdjacency numbers its nodes.
        std::vector<MapPoint> partPositions;
        for (int node : part)
            partPositions.push_back(positions[node]);
        const StressSums sums = stressSums(partPositions, HopDistanceMatrix(inducedAdjacency(adjacency, part)));
        total.ratioSum += sums.ratioSum;
        total.ratioSquareSum += sums.ratioSquareSum;
        total.pairCount += sums.pairCount;
    }
    return total.normalized();
}
