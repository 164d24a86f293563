/*
 * Fits a layout into the panel by two bisections on one test: whether a centre falls in the
 * legend's corner. The first finds the scale with the layout pushed to the top left, where it is
 * easiest to keep clear; the second slides it from there towards the centre. Both keep the end
 * known to be clear.
 */
#include "layout/panel_fitting.h"

#include <algorithm>
#include <limits>

#include "layout/panel_area.h"
#include "layout/part_packing.h"

namespace {

// Each step halves the interval, so 50 leave 2^-50 of it, close to the precision of a double.
constexpr int bisections = 50;

struct FitRoom {
    double left;
    double top;
    double right;
    double bottom;
    double legendLeft;  // centres must not have x > legendLeft and y > legendTop together
    double legendTop;
};

// Taking the margin off here lets the fit treat nodes as bare points: margin 21 leaves x 31 ..
// 569, y 31 .. 334 and the legend's corner at (509, 224).
FitRoom roomFor(double margin)
{
    return {panelArea.left + margin,       panelArea.top + margin,        panelArea.right - margin,
            panelArea.bottom - margin,     panelArea.legendLeft - margin, panelArea.legendTop - margin};
}

bool clearOfLegend(const std::vector<MapPoint>& positions, const FitRoom& room, const PanelFit& fit)
{
    return std::none_of(positions.begin(), positions.end(), [&](MapPoint point) {
        const MapPoint at = fit.apply(point);
        return at.x > room.legendLeft && at.y > room.legendTop;
    });
}

// The layout's top-left corner in the room's top-left corner: if this
// shift is clear of the legend, every shift up and to the left of any clear
// one is too, so it is the one to test.
PanelFit topLeftFit(const PointBounds& bounds, const FitRoom& room, double scale)
{
    return {scale, {room.left - scale * bounds.minX, room.top - scale * bounds.minY}};
}

}  // namespace

PanelFit fitIntoPanel(const std::vector<MapPoint>& positions, double margin)
{
    const FitRoom room = roomFor(margin);
    const MapPoint middle{(room.left + room.right) / 2.0, (room.top + room.bottom) / 2.0};
    // boundsOf reads the first point, so an empty layout must return before it.
    if (positions.empty())
        return {1.0, middle};
    const PointBounds bounds = boundsOf(positions);
    const double infinite = std::numeric_limits<double>::infinity();
    const double widthScale = bounds.width() > 0.0 ? (room.right - room.left) / bounds.width() : infinite;
    const double heightScale = bounds.height() > 0.0 ? (room.bottom - room.top) / bounds.height() : infinite;
    double scale = std::min(widthScale, heightScale);
    if (scale == infinite)
        return {1.0, {middle.x - bounds.minX, middle.y - bounds.minY}};

    // At margin 21, a 200 by 100 layout with a point in its bottom right corner starts at scale
    // 2.69 and comes down to about 2.39, where that point reaches x 509.
    if (!clearOfLegend(positions, room, topLeftFit(bounds, room, scale))) {
        double clear = 0.0;
        double blocked = scale;
        for (int step = 0; step < bisections; ++step) {
            const double trial = (clear + blocked) / 2.0;
            (clearOfLegend(positions, room, topLeftFit(bounds, room, trial)) ? clear : blocked) = trial;
        }
        scale = clear;
    }

    const PanelFit corner = topLeftFit(bounds, room, scale);
    const MapPoint centred{(room.left + room.right - scale * (bounds.minX + bounds.maxX)) / 2.0,
                           (room.top + room.bottom - scale * (bounds.minY + bounds.maxY)) / 2.0};
    const auto between = [&](double t) {
        return PanelFit{scale,
                        {corner.shift.x + t * (centred.x - corner.shift.x), corner.shift.y + t * (centred.y - corner.shift.y)}};
    };
    if (clearOfLegend(positions, room, between(1.0)))
        return between(1.0);
    // t = 0 is the corner shift, already clear. Centring moves points only right and down, so a
    // blocked t blocks every larger one, as bisection needs.
    double clear = 0.0;
    double blocked = 1.0;
    for (int step = 0; step < bisections; ++step) {
        const double trial = (clear + blocked) / 2.0;
        (clearOfLegend(positions, room, between(trial)) ? clear : blocked) = trial;
    }
    return between(clear);
}
