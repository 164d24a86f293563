#include "layout/computed_layout.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <numbers>

#include "layout/panel_area.h"
#include "layout/part_packing.h"
#include "layout/pivot_mds.h"
#include "layout/same_spot.h"
#include "layout/sparse_stress.h"
#include "layout/stress_majorization.h"

namespace {

constexpr double sameSpotRing = 0.25;  // of the mean link length
constexpr int turnSteps = 36;          // 5 degrees each

void scaleToUnitLinks(const LinkAdjacency& part, std::vector<MapPoint>& positions)
{
    double total = 0.0;
    for (int node = 0; node < part.nodeCount(); ++node)
        for (int neighbour : part.neighboursOf(node))
        {
            const double dx = positions[node].x - positions[neighbour].x;
            const double dy = positions[node].y - positions[neighbour].y;
            total += std::sqrt(dx * dx + dy * dy);
        }
    const double meanLength = total / double(part.neighbours.size());
    if (!(meanLength > 0.0))
        return;
    for (MapPoint& point : positions)
        point = {point.x / meanLength, point.y / meanLength};
}

// Turns the layout (its orientation is free) to the angle, in steps of 5
// degrees, at which it fits a panel-shaped box largest.
void turnToFitThePanel(std::vector<MapPoint>& positions, double aspect)
{
    int bestStep = 0;
    double bestSize = std::numeric_limits<double>::infinity();
    for (int step = 0; step < turnSteps; ++step) {
        const double angle = std::numbers::pi * double(step) / double(turnSteps);
        const double c = std::cos(angle);
        const double s = std::sin(angle);
        double minX = std::numeric_limits<double>::infinity(), maxX = -minX, minY = minX, maxY = -minX;
        for (const MapPoint& p : positions) {
            const double x = c * p.x - s * p.y;
            const double y = s * p.x + c * p.y;
            minX = std::min(minX, x);
            maxX = std::max(maxX, x);
            minY = std::min(minY, y);
            maxY = std::max(maxY, y);
        }
        // The box's size in the panel's proportions: what limits its scale.
        const double size = std::max((maxX - minX) / aspect, maxY - minY);
        if (size < bestSize * (1.0 - 1e-9)) {
            bestSize = size;
            bestStep = step;
        }
    }
    const double angle = std::numbers::pi * double(bestStep) / double(turnSteps);
    const double c = std::cos(angle);
    const double s = std::sin(angle);
    for (MapPoint& p : positions)
        p = {c * p.x - s * p.y, s * p.x + c * p.y};
}

}  // namespace

std::vector<MapPoint> layoutPart(const LinkAdjacency& adjacency, const std::vector<int>& nodes)
{
    if (nodes.size() <= 1)
        return std::vector<MapPoint>(nodes.size(), MapPoint{0.0, 0.0});
    const LinkAdjacency part = inducedAdjacency(adjacency, nodes);
    const double n = part.nodeCount();
    const bool affordable = n <= stressMajorizationLimit && n * (n + double(part.neighbours.size()) / 2.0) <= stressDistanceBudget;
    std::vector<MapPoint> positions;
    if (affordable) {
        positions = stressMajorizationLayout(part);
    } else {
        const PivotDistances distances = pivotDistances(part);
        positions = pivotMdsLayout(distances);
        refineBySparseStress(part, distances, positions);
    }
    scaleToUnitLinks(part, positions);
    turnToFitThePanel(positions, panelAspect);
    // Nodes of one place in the network (the leaves of a hub, say) get one
    // position from PivotMDS: set them apart on a small ring.
    std::vector<int> all(positions.size());
    for (std::size_t i = 0; i < all.size(); ++i)
        all[i] = int(i);
    setApartOnOneSpot(positions, std::move(all), sameSpotRing);
    return positions;
}

std::vector<MapPoint> computedLayout(const LinkAdjacency& adjacency, double aspect)
{
    const std::vector<std::vector<int>> parts = connectedParts(adjacency);
    std::vector<std::vector<MapPoint>> partPositions;
    for (const std::vector<int>& part : parts)
        partPositions.push_back(layoutPart(adjacency, part));
    const double gap = 1.0;
    const std::vector<MapPoint> shifts = packParts(partPositions, rowWidthFor(partPositions, gap, aspect), gap);
    std::vector<MapPoint> positions(adjacency.nodeCount());
    for (std::size_t k = 0; k < parts.size(); ++k)
        for (std::size_t i = 0; i < parts[k].size(); ++i)
            positions[parts[k][i]] = {partPositions[k][i].x + shifts[k].x, partPositions[k][i].y + shifts[k].y};
    return positions;
}
