#pragma once

#include <vector>

#include "layout/network_map.h"

// Places laid-out parts side by side in rows, the largest first, so that
// none overlap: parts[k] holds the positions of part k in its own frame.
// Rows are filled up to rowWidth (or the widest part), gap apart. Returns
// each part's shift, to be added to its positions; the packing's top-left
// corner is at (0, 0).
std::vector<MapPoint> packParts(const std::vector<std::vector<MapPoint>>& parts, double rowWidth, double gap);

// A row width that gives the packing of these parts about the given
// width-to-height ratio.
double rowWidthFor(const std::vector<std::vector<MapPoint>>& parts, double gap, double aspect);

struct PointBounds {
    double minX;
    double minY;
    double maxX;
    double maxY;

    double width() const { return maxX - minX; }
    double height() const { return maxY - minY; }
};

// Needs at least one point.
PointBounds boundsOf(const std::vector<MapPoint>& points);
