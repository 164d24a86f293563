#include "layout/layout_stress.h"

#include <cmath>

double StressSums::normalized() const
{
    if (pairCount == 0.0 || ratioSquareSum == 0.0)
        return pairCount == 0.0 ? 0.0 : 1.0;
    return 1.0 - ratioSum * ratioSum / (ratioSquareSum * pairCount);
}

StressSums stressSums(const std::vector<MapPoint>& positions, const HopDistanceMatrix& hops)
{
    StressSums sums;
    const int n = hops.nodeCount();
    for (int i = 0; i < n; ++i) {
        const std::int32_t* row = hops.row(i);
        for (int j = i + 1; j < n; ++j) {
            const double ratio = std::hypot(positions[i].x - positions[j].x, positions[i].y - positions[j].y) / row[j];
            sums.ratioSum += ratio;
            sums.ratioSquareSum += ratio * ratio;
        }
    }
    sums.pairCount = 0.5 * double(n) * double(n - 1);
    return sums;
}

double normalizedStress(const std::vector<MapPoint>& positions, const LinkAdjacency& adjacency)
{
    StressSums total;
    for (const std::vector<int>& part : connectedParts(adjacency)) {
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
