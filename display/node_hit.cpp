/*
 * Finds the node centre nearest to a point within a radius without measuring every node. The
 * constructor sorts the nodes into a grid of square cells over the centres' bounding box, kept in
 * two flat arrays: cellNodes lists the nodes cell by cell, and cellStart tells where the run of
 * each cell begins. nearest then searches the cells that the square around the point touches.
 */
#include "display/node_hit.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace {

// A cell holds a node circle and its reach, so that a question at scale 1
// looks at 3 by 3 cells at most.
constexpr double smallestReach = 4.0;

}  // namespace

double pickRadius(const NetworkMap& map) { return std::max(map.nodeRadius, smallestReach); }

NodeHit::NodeHit(const NetworkMap& map) : centres(map.centres)
{
    if (centres.empty())
        return;
    double right = centres[0].x, bottom = centres[0].y;
    left = right;
    top = bottom;
    for (const MapPoint& c : centres) {
        left = std::min(left, c.x);
        top = std::min(top, c.y);
        right = std::max(right, c.x);
        bottom = std::max(bottom, c.y);
    }
    cell = pickRadius(map);
    // However the centres spread, no more cells than a few per node.
    const double nodes = static_cast<double>(centres.size());
    const double spanCells = (right - left) / cell + 1.0;
    const double downCells = (bottom - top) / cell + 1.0;
    // Widens the cells when the grid would pass 4 cells per node plus 16. With 4 nodes the limit
    // is 32: a grid of 80 by 40 cells is 100 times too large, so the cell side grows by sqrt(100)
    // = 10.
    if (spanCells * downCells > 4.0 * nodes + 16.0)
        cell *= std::sqrt(spanCells * downCells / (4.0 * nodes + 16.0));
    // The added 1 leaves one column or row when the centres share a coordinate.
    columns = static_cast<int>((right - left) / cell) + 1;
    rows = static_cast<int>((bottom - top) / cell) + 1;

    std::vector<int> cellOf(centres.size());
    cellStart.assign(static_cast<std::size_t>(columns) * rows + 1, 0);
    for (std::size_t n = 0; n < centres.size(); ++n) {
        const int column = std::min(columns - 1, static_cast<int>((centres[n].x - left) / cell));
        const int row = std::min(rows - 1, static_cast<int>((centres[n].y - top) / cell));
        cellOf[n] = row * columns + column;
        // Counts go one place late, so the running sum turns them into starts: cells with 2, 0 and
        // 3 nodes give 0, 2, 2, 5. The extra last entry closes the final cell's run.
        ++cellStart[cellOf[n] + 1];
    }
    for (std::size_t c = 1; c < cellStart.size(); ++c)
        cellStart[c] += cellStart[c - 1];
    cellNodes.resize(centres.size());
    // A moving copy of the starts; cellStart itself must stay unchanged for nearest.
    std::vector<int> filled(cellStart.begin(), cellStart.end() - 1);
    for (std::size_t n = 0; n < centres.size(); ++n)
        cellNodes[filled[cellOf[n]]++] = static_cast<int>(n);
}

int NodeHit::nearest(MapPoint at, double radius) const
{
    // Written as a negation so that a radius that is not a number is turned away too.
    if (centres.empty() || !(radius >= 0.0) || !std::isfinite(at.x) || !std::isfinite(at.y))
        return -1;
    // The cells the square around at reaches, clamped to the grid; none
    // when the square misses it.
    const double x0 = (at.x - radius - left) / cell, x1 = (at.x + radius - left) / cell;
    const double y0 = (at.y - radius - top) / cell, y1 = (at.y + radius - top) / cell;
    // Tested before the conversion to int, which cuts toward zero and would turn -0.5 into column
    // 0.
    if (x1 < 0.0 || y1 < 0.0 || x0 >= columns || y0 >= rows)
        return -1;
    const int c0 = std::max(0, static_cast<int>(x0)), c1 = std::min(columns - 1, static_cast<int>(x1));
    const int r0 = std::max(0, static_cast<int>(y0)), r1 = std::min(rows - 1, static_cast<int>(y1));
    int best = -1;
    double bestDistance = std::numeric_limits<double>::infinity();
    const double reach = radius * radius;
    for (int row = r0; row <= r1; ++row) {
        for (int column = c0; column <= c1; ++column) {
            const int c = row * columns + column;
            for (int i = cellStart[c]; i < cellStart[c + 1]; ++i) {
                const int node = cellNodes[i];
                const double dx = centres[node].x - at.x, dy = centres[node].y - at.y;
                const double distance = dx * dx + dy * dy;
                // Squared distances are enough for comparing. A node exactly at the radius counts,
                // and equal distances go to the lower node number, whatever order the cells are
                // visited in.
                if (distance <= reach && (distance < bestDistance || (distance == bestDistance && node < best))) {
                    best = node;
                    bestDistance = distance;
                }
            }
        }
    }
    return best;
}
