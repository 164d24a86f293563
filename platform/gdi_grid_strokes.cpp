// Horizontal and vertical strokes on the device pixel grid.
//
// GDI draws every line at least one device pixel wide and puts it on whole
// pixels. An antialiased stroke of the same width would fall between pixel
// rows wherever the mapping scales by a fraction (a one-unit pen at three
// quarters is 0.75 pixels, a frame line at 8.0 covers half of two rows), and
// a line meant to be black comes out as two grey ones. So figures made of
// horizontal and vertical segments only (rectangles, axis-parallel lines) are
// drawn as whole pixels here; slanted lines, curves and text stay
// antialiased.
//
// The pen is a block of whole pixels, nx wide and ny high: the device widths
// of the pen on each axis, rounded, at least one. A point names the device
// pixel its mapped position falls in, and the block stands on it with
// (n - 1) / 2 pixels before it on each axis, the rest after. A stroke covers
// the block at every pixel from one end of a segment to the other; at a free
// end of a figure a flat cap cuts the block back to the end pixel, while
// round and square caps and every join keep it whole, so corners are solid.

#include <algorithm>
#include <cmath>
#include <vector>

#include "platform/gdi_state.h"

namespace platform::gdi {
namespace {

// The pixel a Cairo coordinate falls in; the small bias keeps a coordinate
// that lands on a pixel edge through rounding (16.9999999) in the pixel after it.
int pixelOf(double coordinate) { return static_cast<int>(std::floor(coordinate + 1e-7)); }

std::size_t segmentCount(const PathFigure& figure) {
    const std::size_t n = figure.points.size();
    return n < 2 ? 0 : figure.closed ? n : n - 1;
}

}  // namespace

bool liesOnPixelGrid(const PathFigure& figure) {
    if (figure.curved) return false;
    bool length = false;
    const std::size_t n = figure.points.size();
    for (std::size_t s = 0; s < segmentCount(figure); ++s) {
        const Point& a = figure.points[s];
        const Point& b = figure.points[(s + 1) % n];
        if (a.x != b.x && a.y != b.y) return false;
        length = length || pixelOf(a.x) != pixelOf(b.x) || pixelOf(a.y) != pixelOf(b.y);
    }
    return length;
}

void addGridBoxes(const PathFigure& figure, const GridPen& pen, std::vector<PixelBox>& boxes) {
    const int beforeX = (pen.across[0] - 1) / 2, beforeY = (pen.across[1] - 1) / 2;
    const std::size_t n = figure.points.size();
    const std::size_t segments = segmentCount(figure);
    for (std::size_t s = 0; s < segments; ++s) {
        const int x0 = pixelOf(figure.points[s].x), y0 = pixelOf(figure.points[s].y);
        const int x1 = pixelOf(figure.points[(s + 1) % n].x), y1 = pixelOf(figure.points[(s + 1) % n].y);
        // The block at every pixel from one end to the other.
        PixelBox box{std::min(x0, x1) - beforeX, std::min(y0, y1) - beforeY,
                     std::max(x0, x1) - beforeX + pen.across[0], std::max(y0, y1) - beforeY + pen.across[1]};
        // A flat cap at a free end stops the stroke at the end pixel along its segment.
        if (pen.flatCaps && !figure.closed) {
            const bool vertical = x0 == x1;
            int& low = vertical ? box.top : box.left;
            int& high = vertical ? box.bottom : box.right;
            const int from = vertical ? y0 : x0, to = vertical ? y1 : x1;
            if (s == 0) (from <= to ? low : high) = from <= to ? from : from + 1;
            if (s + 1 == segments) (to >= from ? high : low) = to >= from ? to + 1 : to;
        }
        boxes.push_back(box);
    }
}

GridPen gridPen(const PenData& pen, const Mapping& m) {
    GridPen grid;
    grid.flatCaps = pen.cap == CAIRO_LINE_CAP_BUTT;
    if (pen.cosmetic || pen.width <= 0.0) return grid;
    grid.across[0] = std::max(1, static_cast<int>(std::lround(std::fabs(m.sx) * pen.width)));
    grid.across[1] = std::max(1, static_cast<int>(std::lround(std::fabs(m.sy) * pen.width)));
    return grid;
}

void fillPixelBoxes(cairo_t* cr, const std::vector<PixelBox>& boxes) {
    if (boxes.empty()) return;
    cairo_new_path(cr);
    for (const PixelBox& box : boxes) cairo_rectangle(cr, box.left, box.top, box.right - box.left, box.bottom - box.top);
    cairo_fill(cr);
}

}  // namespace platform::gdi
