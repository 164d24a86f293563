#include "layout/part_packing.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <numeric>

#include "layout/panel_area.h"
#include "layout/panel_fitting.h"
#include "layout/node_sizing.h"

PointBounds boundsOf(const std::vector<MapPoint>& points)
{
    PointBounds bounds{points[0].x, points[0].y, points[0].x, points[0].y};
    for (const MapPoint& point : points) {
        bounds.minX = std::min(bounds.minX, point.x);
        bounds.minY = std::min(bounds.minY, point.y);
        bounds.maxX = std::max(bounds.maxX, point.x);
        bounds.maxY = std::max(bounds.maxY, point.y);
    }
    return bounds;
}

double rowWidthFor(const std::vector<std::vector<MapPoint>>& parts, double gap, double aspect)
{
    double area = 0.0;
    double widest = 0.0;
    for (const std::vector<MapPoint>& part : parts) {
        const PointBounds bounds = boundsOf(part);
        area += (bounds.width() + gap) * (bounds.height() + gap);
        widest = std::max(widest, bounds.width());
    }
    return std::max(widest, std::sqrt(area * aspect));
}

std::vector<MapPoint> packParts(const std::vector<std::vector<MapPoint>>& parts, double rowWidth, double gap)
{
    std::vector<PointBounds> bounds;
    for (const std::vector<MapPoint>& part : parts)
        bounds.push_back(boundsOf(part));
    // Largest parts first, then by height; ties keep their order.
    std::vector<int> order(parts.size());
    std::iota(order.begin(), order.end(), 0);
    std::stable_sort(order.begin(), order.end(), [&](int a, int b) {
        if (parts[a].size() != parts[b].size())
            return parts[a].size() > parts[b].size();
        return bounds[a].height() > bounds[b].height();
    });
    std::vector<MapPoint> shifts(parts.size());
    double x = 0.0;
    double rowTop = 0.0;
    double rowHeight = 0.0;
    for (int k : order) {
        const double width = bounds[k].width();
        if (x > 0.0 && x + width > rowWidth) {
            x = 0.0;
            rowTop += rowHeight + gap;
            rowHeight = 0.0;
        }
        shifts[k] = {x - bounds[k].minX, rowTop - bounds[k].minY};
        x += width + gap;
        rowHeight = std::max(rowHeight, bounds[k].height());
    }
    return shifts;
}

namespace {

// The points that decide a fit (layout/panel_fitting.h): those at the
// bounds, and those no other point lies both right of and below (only they
// can reach the legend's corner first).
std::vector<MapPoint> outlineOf(std::vector<MapPoint> points)
{
    if (points.empty())
        return points;
    const PointBounds bounds = boundsOf(points);
    std::sort(points.begin(), points.end(), [](MapPoint a, MapPoint b) { return a.x != b.x ? a.x > b.x : a.y > b.y; });
    std::vector<MapPoint> outline;
    double lowest = -std::numeric_limits<double>::infinity();
    for (const MapPoint& point : points) {
        if (point.y > lowest) {
            outline.push_back(point);
            lowest = point.y;
        }
    }
    outline.push_back({bounds.minX, bounds.minY});
    return outline;
}

struct Block {
    std::vector<MapPoint> shifts;  // per part, with the block's top-left corner at (0, 0)
    std::vector<MapPoint> outline;
    PointBounds bounds;
    int gridSide;  // the longer side of the grid of tiny parts, in cells
};

// The block of the parts: the larger ones packed in rows rowWidth wide, the
// tiny ones in a grid of the given columns under them. Its outline comes
// from the larger parts' own outlines and the grid's right column and
// bottom row: a tiny part with a cell under it and one to its right lies
// left of the one and above the other.
Block blockOf(const std::vector<std::vector<MapPoint>>& parts, const std::vector<std::vector<MapPoint>>& outlines,
              const std::vector<int>& larger, const std::vector<int>& tiny, double rowWidth, int columns, MapPoint cell,
              double gap)
{
    Block block;
    block.shifts.assign(parts.size(), MapPoint{0.0, 0.0});
    double gridTop = 0.0;
    if (!larger.empty()) {
        std::vector<std::vector<MapPoint>> rowParts;
        for (int k : larger)
            rowParts.push_back(parts[k]);
        const std::vector<MapPoint> rowShifts = packParts(rowParts, rowWidth, gap);
        double bottom = 0.0;
        for (std::size_t i = 0; i < larger.size(); ++i) {
            block.shifts[larger[i]] = rowShifts[i];
            bottom = std::max(bottom, boundsOf(rowParts[i]).maxY + rowShifts[i].y);
        }
        gridTop = bottom + gap;
    }
    for (std::size_t i = 0; i < tiny.size(); ++i) {
        const PointBounds bounds = boundsOf(parts[tiny[i]]);
        const int column = int(i) % columns;
        const int row = int(i) / columns;
        block.shifts[tiny[i]] = {column * cell.x - bounds.minX, gridTop + row * cell.y - bounds.minY};
    }
    const int rows = tiny.empty() ? 0 : (int(tiny.size()) + columns - 1) / columns;
    block.gridSide = std::max(tiny.empty() ? 0 : columns, rows);
    std::vector<MapPoint> points;
    for (int k : larger)
        for (const MapPoint& point : outlines[k])
            points.push_back({point.x + block.shifts[k].x, point.y + block.shifts[k].y});
    const int n = int(tiny.size());
    for (int i = 0; i < n; ++i) {
        if (i % columns == columns - 1 || i + columns >= n || i == 0)
            for (const MapPoint& point : parts[tiny[i]])
                points.push_back({point.x + block.shifts[tiny[i]].x, point.y + block.shifts[tiny[i]].y});
    }
    block.outline = outlineOf(std::move(points));
    block.bounds = boundsOf(block.outline);
    return block;
}

}  // namespace

PackingScore aspectScore(double aspect)
{
    return [aspect](const std::vector<MapPoint>& points) {
        const PointBounds bounds = boundsOf(points);
        const double infinite = std::numeric_limits<double>::infinity();
        const double widthScale = bounds.width() > 0.0 ? aspect / bounds.width() : infinite;
        const double heightScale = bounds.height() > 0.0 ? 1.0 / bounds.height() : infinite;
        return std::min(widthScale, heightScale);
    };
}

double panelScore(const std::vector<MapPoint>& points)
{
    return fitIntoPanel(points, mapMargin(largestNodeRadius)).scale;
}

std::vector<MapPoint> packBeside(const std::vector<MapPoint>& main, const std::vector<std::vector<MapPoint>>& parts,
                                 double gap, const PackingScore& score)
{
    if (parts.empty())
        return {};
    std::vector<int> larger;
    std::vector<int> tiny;
    double widest = 0.0;
    double area = 0.0;
    std::size_t tinyNodes = 0;
    std::vector<double> restNearest = nearestNeighbourDistances(main);
    for (std::size_t k = 0; k < parts.size(); ++k) {
        const PointBounds bounds = boundsOf(parts[k]);
        if (parts[k].size() <= tinyPartSize) {
            tiny.push_back(int(k));
            tinyNodes += parts[k].size();
        } else {
            larger.push_back(int(k));
            widest = std::max(widest, bounds.width());
            area += (bounds.width() + gap) * (bounds.height() + gap);
            const std::vector<double> nearest = nearestNeighbourDistances(parts[k]);
            restNearest.insert(restNearest.end(), nearest.begin(), nearest.end());
        }
    }
    // Every node of the grid has a neighbour within the pitch. When they are
    // more than a quarter of all nodes they size the circles themselves
    // (layout/node_sizing.h); otherwise the pitch is at least the lower
    // quartile of the other nodes' nearest-neighbour distances, and the
    // circles, sized to the quartile of all, never touch in the grid.
    double pitch = gridPitch * gap;
    const std::size_t allNodes = restNearest.size() + tinyNodes;
    if (tinyNodes <= allNodes / 4 && !restNearest.empty()) {
        const auto quartile = restNearest.begin() + std::ptrdiff_t(restNearest.size() / 4);
        std::nth_element(restNearest.begin(), quartile, restNearest.end());
        if (std::isfinite(*quartile))
            pitch = std::max(pitch, *quartile);
    }
    MapPoint cell{pitch, pitch};
    for (int k : tiny) {
        const PointBounds bounds = boundsOf(parts[k]);
        cell = {std::max(cell.x, bounds.width() + pitch), std::max(cell.y, bounds.height() + pitch)};
    }

    // The shapes to try: each grid of at most 2 ceil(sqrt(n)) cells a side
    // (the rows of larger parts as wide as the grid), or with no tiny parts
    // rows of larger parts for a range of shapes.
    std::vector<std::pair<double, int>> shapes;  // row width, grid columns
    if (!tiny.empty()) {
        const int n = int(tiny.size());
        const int side = 2 * int(std::ceil(std::sqrt(double(n))));
        for (int columns = 1; columns <= std::min(n, side); ++columns)
            if ((n + columns - 1) / columns <= side)
                shapes.emplace_back(std::max(widest, columns * cell.x - pitch), columns);
    } else {
        for (double aspect = 1.0 / 16.0; aspect <= 16.0; aspect *= 2.0)
            shapes.emplace_back(std::max(widest, std::sqrt(area * aspect)), 1);
    }

    const std::vector<MapPoint> mainOutline = outlineOf(main);
    std::vector<std::vector<MapPoint>> outlines(parts.size());
    for (int k : larger)
        outlines[k] = outlineOf(parts[k]);
    std::vector<MapPoint> best;
    double bestScore = -1.0;
    int bestSide = 0;
    for (const auto& [rowWidth, columns] : shapes) {
        const Block block = blockOf(parts, outlines, larger, tiny, rowWidth, columns, cell, gap);
        std::vector<MapPoint> corners;
        if (main.empty()) {
            corners.push_back({-block.bounds.minX, -block.bounds.minY});
        } else {
            const PointBounds m = boundsOf(mainOutline);
            corners.push_back({m.maxX + gap - block.bounds.minX, m.minY - block.bounds.minY});
            corners.push_back({m.minX - block.bounds.minX, m.maxY + gap - block.bounds.minY});
        }
        for (const MapPoint& corner : corners) {
            std::vector<MapPoint> points = mainOutline;
            for (const MapPoint& point : block.outline)
                points.push_back({point.x + corner.x, point.y + corner.y});
            const double value = score(points);
            const bool better = value > bestScore * (1.0 + 1e-9);
            const bool asGood = value >= bestScore * (1.0 - 1e-9);
            if (better || (asGood && block.gridSide < bestSide)) {
                bestScore = value;
                bestSide = block.gridSide;
                best = block.shifts;
                for (MapPoint& shift : best)
                    shift = {shift.x + corner.x, shift.y + corner.y};
            }
        }
    }
    return best;
}

std::vector<MapPoint> packPartsToFill(const std::vector<std::vector<MapPoint>>& parts, double gap, double aspect)
{
    std::vector<std::vector<MapPoint>> larger;
    std::vector<std::vector<MapPoint>> tiny;
    for (const std::vector<MapPoint>& part : parts)
        (part.size() <= tinyPartSize ? tiny : larger).push_back(part);
    std::vector<MapPoint> main;
    std::vector<MapPoint> largerShifts;
    if (!larger.empty()) {
        largerShifts = packParts(larger, rowWidthFor(larger, gap, aspect), gap);
        for (std::size_t k = 0; k < larger.size(); ++k)
            for (const MapPoint& point : larger[k])
                main.push_back({point.x + largerShifts[k].x, point.y + largerShifts[k].y});
    }
    const std::vector<MapPoint> tinyShifts = packBeside(main, tiny, gap, aspectScore(aspect));
    std::vector<MapPoint> shifts;
    std::size_t nextLarger = 0;
    std::size_t nextTiny = 0;
    for (const std::vector<MapPoint>& part : parts)
        shifts.push_back(part.size() <= tinyPartSize ? tinyShifts[nextTiny++] : largerShifts[nextLarger++]);
    return shifts;
}
