/*
 * Sizes node circles by how close the nodes lie to one another. The distance search sorts the
 * points into a square grid by counting, then looks outward from each sampled point, ring by ring,
 * until no farther cell can hold a nearer one. The radius is a clamped share of a low quartile of
 * those distances.
 */
#include "layout/node_sizing.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "layout/part_packing.h"

std::vector<double> nearestNeighbourDistances(const std::vector<MapPoint>& points, int stride)
{
    const int n = int(points.size());
    // Rounds up, as point 0 is sampled too: 10 points at stride 4 give 3 entries, for points 0, 4
    // and 8. The stride must be at least 1.
    const int sampled = n == 0 ? 0 : (n - 1) / stride + 1;
    std::vector<double> nearest(sampled, std::numeric_limits<double>::infinity());
    if (n < 2)
        return nearest;
    const PointBounds bounds = boundsOf(points);
    const double side = std::max(bounds.width(), bounds.height());
    if (!(side > 0.0)) {
        std::fill(nearest.begin(), nearest.end(), 0.0);
        return nearest;
    }
    // About two points per cell where they are spread evenly.
    const int cellsPerSide = std::clamp(int(std::sqrt(n / 2.0)), 1, 4096);
    const double cell = side / cellsPerSide;
    const auto cellOf = [&](double value, double low) {
        // A point on the upper bound can come out as cellsPerSide, one past the last cell; the
        // clamp keeps it in the grid.
        return std::clamp(int((value - low) / cell), 0, cellsPerSide - 1);
    };
    std::vector<int> cellStart(std::size_t(cellsPerSide) * cellsPerSide + 1, 0);
    std::vector<int> cellIndex(n);
    for (int i = 0; i < n; ++i) {
        cellIndex[i] = cellOf(points[i].y, bounds.minY) * cellsPerSide + cellOf(points[i].x, bounds.minX);
        // Counted one entry late, so that the running sum below leaves in entry c the number of
        // points in earlier cells, which is where cell c starts in members.
        ++cellStart[cellIndex[i] + 1];
    }
    for (std::size_t c = 1; c < cellStart.size(); ++c)
        cellStart[c] += cellStart[c - 1];
    std::vector<int> members(n);
    std::vector<int> next(cellStart.begin(), cellStart.end() - 1);
    for (int i = 0; i < n; ++i)
        members[next[cellIndex[i]]++] = i;

    for (int i = 0; i < n; i += stride) {
        const int column = cellIndex[i] % cellsPerSide;
        const int row = cellIndex[i] / cellsPerSide;
        double best = std::numeric_limits<double>::infinity();
        // Ring r holds the cells r steps away; none of its points is nearer
        // than (r - 1) cells, so the search ends once best is within that.
        for (int ring = 0; ring <= cellsPerSide; ++ring) {
            if (ring >= 2 && best <= (ring - 1) * cell)
                break;
            for (int r = row - ring; r <= row + ring; ++r) {
                if (r < 0 || r >= cellsPerSide)
                    continue;
                const bool edgeRow = r == row - ring || r == row + ring;
                // Between its top and bottom rows a ring has only its two end columns: ring 2
                // steps by 4, from column - 2 to column + 2.
                for (int c = column - ring; c <= column + ring; c += (edgeRow ? 1 : 2 * std::max(ring, 1))) {
                    if (c < 0 || c >= cellsPerSide)
                        continue;
                    const int cellNumber = r * cellsPerSide + c;
                    for (int k = cellStart[cellNumber]; k < cellStart[cellNumber + 1]; ++k) {
                        const int j = members[k];
                        // Compares numbers, not places, so another point on the same spot gives 0.
                        if (j != i) {
                            const double dx = points[i].x - points[j].x;
                            const double dy = points[i].y - points[j].y;
                            best = std::min(best, std::sqrt(dx * dx + dy * dy));
                        }
                    }
                }
            }
        }
        nearest[i / stride] = best;
    }
    return nearest;
}

double nodeRadiusFor(const std::vector<MapPoint>& centres)
{
    if (centres.size() < 2)
        return largestNodeRadius;
    // Rounded up to keep within radiusSample: 10000 centres give stride 3 and 3334 samples.
    const int stride = std::max(1, int((centres.size() + radiusSample - 1) / radiusSample));
    std::vector<double> nearest = nearestNeighbourDistances(centres, stride);
    const auto quartile = nearest.begin() + std::ptrdiff_t(nearest.size() / 4);
    std::nth_element(nearest.begin(), quartile, nearest.end());
    return std::clamp(radiusShare * *quartile, smallestNodeRadius, largestNodeRadius);
}
