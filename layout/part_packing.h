#pragma once

#include <cstddef>
#include <functional>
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

// Parts of at most this many nodes (single nodes and pairs) are tiny: they
// go into a grid of equal cells rather than rows, gridPitch of the gap
// apart, so that they leave the room to the larger parts.
inline constexpr std::size_t tinyPartSize = 2;
inline constexpr double gridPitch = 0.5;

// How well a packing fills its room: the scale at which points with this
// packing's bounds and outline (layout/panel_fitting.h) fit; larger is better.
using PackingScore = std::function<double(const std::vector<MapPoint>&)>;

// The scale at which the points' bounds fit a rectangle aspect times as wide
// as high.
PackingScore aspectScore(double aspect);

// The scale at which the points fit the panel area (layout/panel_area.h) with
// the margin of the largest circles: the legend's corner counts.
double panelScore(const std::vector<MapPoint>& points);

// Places parts beside a main layout that stays where it is (main may be
// empty: the parts' top-left corner is then at (0, 0)). The parts form one
// block: the parts of more than tinyPartSize nodes in rows, gap apart, under
// them the tiny ones in a grid, cells the largest tiny part plus a pitch
// wide and high (gridPitch times gap, or where the tiny parts' nodes are no
// more than a quarter of all, at least the lower quartile of the other
// nodes' nearest-neighbour distances, so that circles sized by
// nodeRadiusFor never touch in the grid),
// filled row by row in the order of parts, with no more than
// 2 ceil(sqrt(tiny parts)) cells in a row or a column. The block goes gap
// to the right of the main layout, top aligned, or gap under it, left
// aligned, in whatever shape gives the best score; of equal scores the
// squarest grid. Returns each part's shift, to be added to its positions.
std::vector<MapPoint> packBeside(const std::vector<MapPoint>& main, const std::vector<std::vector<MapPoint>>& parts,
                                 double gap, const PackingScore& score);

// Packs parts to fill a rectangle of the given width-to-height ratio: the
// parts of more than tinyPartSize nodes in rows (packParts, rowWidthFor),
// the tiny ones beside them (packBeside). Returns each part's shift.
std::vector<MapPoint> packPartsToFill(const std::vector<std::vector<MapPoint>>& parts, double gap, double aspect);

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
