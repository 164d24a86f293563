#include "layout/part_packing.h"

#include <algorithm>
#include <cmath>
#include <numeric>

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
