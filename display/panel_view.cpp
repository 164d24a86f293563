/*
 * Turns zooming, panning and the pointer's place into a PanelView, and works out the map such a
 * view shows. Zoom and pan steps return a new view by value, and that view is then applied to a
 * NetworkMap's centres, whose result panelMapOf turns into integer coordinates. A map marked
 * bundled takes a separate path that moves the finished table coordinates. No state is kept
 * between calls: text places from an earlier view come in through MapView. Cutting a segment at a
 * rectangle stands apart from the views and works on logical points.
 */
#include "display/panel_view.h"

#include <algorithm>
#include <cmath>

#include "display/canvas.h"
#include "layout/label_placement.h"
#include "layout/panel_area.h"

namespace {

// One panel's size in panel units. The 1200 by 800 canvas splits into four panels at these values.
constexpr double panelWidth = 600.0;
constexpr double panelHeight = 400.0;

int rounded(double value) { return static_cast<int>(std::lround(value)); }

// Rounds to the nearest unit: at scale 1.25 and offset 0 the coordinate 33 becomes 41.25 and is
// drawn at 41.
LogicalPoint shownAt(const PanelView& view, LogicalPoint point)
{
    const MapPoint at = view.shown({static_cast<double>(point.x), static_cast<double>(point.y)});
    return {rounded(at.x), rounded(at.y)};
}

// The bundled map's tables as the view shows them: the centres moved, each
// node number and link label keeping its place beside its node or link's
// middle; texts whose box would leave the frame are left out.
PanelMap viewedBundledMap(const NetworkMap& network, const PanelView& view)
{
    PanelMap map = panelMapOf(network);
    // Taken before the loop overwrites the centres, because the texts below are shifted by the
    // difference between old and new places.
    const std::vector<LogicalPoint> before = map.centres;
    for (LogicalPoint& centre : map.centres)
        centre = shownAt(view, centre);
    const ClipRect frame = viewArea(0, 0, map.unit);
    const auto fits = [&](const PlacedText& text) {
        const int width = map.labelWidth * static_cast<int>(text.text.size());
        return text.at.x >= frame.left && text.at.y >= frame.top && text.at.x + width <= frame.right &&
               text.at.y + map.labelHeight <= frame.bottom;
    };
    std::vector<PlacedText> numbers;
    // Numbers and centres are paired by position, which holds because bundledPanelMap adds one
    // number per node in node order.
    for (std::size_t n = 0; n < map.nodeNumbers.size() && n < before.size(); ++n) {
        PlacedText number = map.nodeNumbers[n];
        number.at = {number.at.x - before[n].x + map.centres[n].x, number.at.y - before[n].y + map.centres[n].y};
        if (fits(number))
            numbers.push_back(std::move(number));
    }
    std::vector<PlacedText> labels;
    for (std::size_t i = 0; i < map.linkLabels.size() && i < map.links.size(); ++i) {
        const PanelMap::Link link = map.links[i];
        if (!map.hasNode(link.from) || !map.hasNode(link.to))
            continue;
        PlacedText label = map.linkLabels[i];
        // The middle of a link moves by half the summed moves of its ends. The division truncates
        // toward zero, so a sum of -3 moves the label by -1.
        const int dx = (map.centres[link.from].x + map.centres[link.to].x - before[link.from].x - before[link.to].x) / 2;
        const int dy = (map.centres[link.from].y + map.centres[link.to].y - before[link.from].y - before[link.to].y) / 2;
        label.at = {label.at.x + dx, label.at.y + dy};
        if (fits(label))
            labels.push_back(std::move(label));
    }
    map.nodeNumbers = std::move(numbers);
    map.linkLabels = std::move(labels);
    map.clipped = true;
    return map;
}

// The view with its offset kept where some of the map's panel, scaled,
// still overlaps the panel: a pan cannot lose the map, and no coordinate
// grows without bound.
PanelView bounded(PanelView view)
{
    // At scale 2 offsetX may run from -1200 to 600; at either end the scaled panel just touches
    // the edge of the drawn one.
    view.offsetX = std::clamp(view.offsetX, -view.scale * panelWidth, panelWidth);
    view.offsetY = std::clamp(view.offsetY, -view.scale * panelHeight, panelHeight);
    return view;
}

}  // namespace

PanelView zoomedAbout(const PanelView& view, MapPoint at, double factor)
{
    const double scale = std::clamp(view.scale * factor, 1.0, largestScale);
    // The clamp returns the bound 1.0 itself, so the exact comparison holds. The offset is dropped
    // as well, which makes whole() true again.
    if (scale == 1.0)
        return {};
    // The ratio really applied, which differs from factor when the clamp cut in: 250 times 1.25
    // stops at 256, a ratio of 1.024. From the whole view, factor 1.25 about x = 100 gives offset
    // 100 - 1.25 * 100 = -25, and map point 100 is still drawn at 125 - 25 = 100.
    const double applied = scale / view.scale;
    return bounded({scale, at.x - applied * (at.x - view.offsetX), at.y - applied * (at.y - view.offsetY)});
}

PanelView panned(const PanelView& view, double dx, double dy)
{
    return bounded({view.scale, view.offsetX + dx, view.offsetY + dy});
}

MapPoint panelUnitsPerPixel(int clientWidth, int clientHeight)
{
    // An empty client area gives 0 units per pixel instead of a division by zero.
    if (clientWidth <= 0 || clientHeight <= 0)
        return {0.0, 0.0};
    return {double(canvasWidth) / clientWidth, double(canvasHeight) / clientHeight};
}

PanelPoint panelPointAt(int clientX, int clientY, int clientWidth, int clientHeight)
{
    if (clientWidth <= 0 || clientHeight <= 0 || clientX < 0 || clientY < 0 || clientX >= clientWidth ||
        clientY >= clientHeight)
        return {};
    const MapPoint perPixel = panelUnitsPerPixel(clientWidth, clientHeight);
    // The middle of the pixel, on the canvas.
    const double x = (clientX + 0.5) * perPixel.x;
    const double y = (clientY + 0.5) * perPixel.y;
    // On a 1200 by 800 client area pixel (700, 100) has its middle at (700.5, 100.5): column 1,
    // row 0, so panel 1 at (100.5, 100.5).
    const int column = x < panelWidth ? 0 : 1;
    const int row = y < panelHeight ? 0 : 1;
    return {2 * row + column, {x - column * panelWidth, y - row * panelHeight}};
}

bool insideFrame(MapPoint panel)
{
    return panel.x >= viewLeft && panel.x <= viewRight && panel.y >= viewTop && panel.y <= viewBottom;
}

NetworkMap viewedNetworkMap(const NetworkMap& map, const PanelView& view)
{
    // The null pointer makes the other overload place the texts afresh.
    return viewedNetworkMap(map, MapView{view, nullptr, PanelView{}});
}

NetworkMap viewedNetworkMap(const NetworkMap& map, const MapView& view)
{
    if (view.view.whole())
        return map;
    NetworkMap viewed = map;
    // The centres no longer match the fixed tables; with the flag left set, panelMapOf would
    // return those tables and ignore the moved centres.
    viewed.bundled = false;
    for (MapPoint& centre : viewed.centres)
        centre = view.view.shown(centre);
    const NetworkMap* placed = view.placed;
    // The sizes must agree before the loops below index the earlier places by this map's nodes and
    // links. Just the counts are compared, so placed has to come from this same map.
    const bool samePlaces = placed != nullptr && placed->centres.size() == map.centres.size() &&
                            placed->nodeNumberShown.size() == map.centres.size() &&
                            placed->nodeNumberAt.size() == map.centres.size() &&
                            placed->linkLabelShown.size() == map.links.size() &&
                            placed->linkLabelAt.size() == map.links.size();
    if (!samePlaces) {
        placeLabels(viewed);
        return viewed;
    }
    viewed.nodeNumberShown = placed->nodeNumberShown;
    viewed.nodeNumberAt = placed->nodeNumberAt;
    viewed.linkLabelShown = placed->linkLabelShown;
    viewed.linkLabelAt = placed->linkLabelAt;
    if (view.placedFor == view.view)
        return viewed;
    // Where the earlier view drew a map point, and where this one does.
    const auto moved = [&](MapPoint at, MapPoint before, MapPoint now) {
        // Keeps the text's distance from its node or link middle unscaled, as the text itself
        // keeps its size.
        return MapPoint{at.x - before.x + now.x, at.y - before.y + now.y};
    };
    const auto fits = [&](MapPoint at, int length) {
        const TextBox box = textBox(viewed, at, length);
        return panelArea.holdsBox(box.left, box.top, box.right, box.bottom);
    };
    for (std::size_t n = 0; n < viewed.centres.size(); ++n) {
        // A number left out in the earlier view stays out here; placing the texts afresh can bring
        // it back.
        if (!viewed.nodeNumberShown[n])
            continue;
        const MapPoint at = moved(viewed.nodeNumberAt[n], view.placedFor.shown(map.centres[n]), viewed.centres[n]);
        viewed.nodeNumberAt[n] = at;
        viewed.nodeNumberShown[n] = fits(at, nodeNumberLength(static_cast<int>(n)));
    }
    for (std::size_t i = 0; i < viewed.links.size(); ++i) {
        const TopologyLink& link = viewed.links[i];
        const bool known = link.from >= 0 && link.to >= 0 && link.from < static_cast<int>(map.centres.size()) &&
                           link.to < static_cast<int>(map.centres.size()) && i < viewed.linkLabelText.size();
        if (!viewed.linkLabelShown[i] || !known) {
            viewed.linkLabelShown[i] = 0;
            continue;
        }
        const auto middle = [](MapPoint a, MapPoint b) { return MapPoint{(a.x + b.x) / 2, (a.y + b.y) / 2}; };
        const MapPoint at = moved(viewed.linkLabelAt[i],
                                  view.placedFor.shown(middle(map.centres[link.from], map.centres[link.to])),
                                  middle(viewed.centres[link.from], viewed.centres[link.to]));
        viewed.linkLabelAt[i] = at;
        viewed.linkLabelShown[i] = fits(at, static_cast<int>(viewed.linkLabelText[i].size()));
    }
    return viewed;
}

PanelMap viewedPanelMap(const NetworkMap& map, const MapView& view)
{
    if (view.view.whole())
        return panelMapOf(map);
    // Asked of the original map, because viewedNetworkMap clears the flag in its copy.
    if (map.bundled)
        return viewedBundledMap(map, view.view);
    PanelMap viewed = panelMapOf(viewedNetworkMap(map, view));
    viewed.clipped = true;
    return viewed;
}

bool clipSegment(const ClipRect& rect, LogicalPoint& from, LogicalPoint& to)
{
    // Worked in double, so the difference of two far apart int coordinates cannot overflow. Both
    // points stay untouched when the result is false.
    const double x0 = from.x, y0 = from.y;
    const double dx = static_cast<double>(to.x) - from.x, dy = static_cast<double>(to.y) - from.y;
    double enter = 0.0, leave = 1.0;
    // Each side: the segment's motion toward the outside (p) and its room
    // inside at the start (q).
    const double p[4] = {-dx, dx, -dy, dy};
    const double q[4] = {x0 - rect.left, rect.right - x0, y0 - rect.top, rect.bottom - y0};
    for (int side = 0; side < 4; ++side) {
        // The segment runs parallel to this side: it is wholly outside when the room is negative,
        // otherwise the side sets no limit.
        if (p[side] == 0.0) {
            if (q[side] < 0.0)
                return false;
            continue;
        }
        // The fraction of the segment at which it crosses this side. From (0, 100) to (100, 100)
        // with left = 10, t is -10 / -100 = 0.1, so enter becomes 0.1 and the start moves to (10,
        // 100).
        const double t = q[side] / p[side];
        if (p[side] < 0.0)
            enter = std::max(enter, t);
        else
            leave = std::min(leave, t);
        if (enter > leave)
            return false;
    }
    const LogicalPoint start{rounded(x0 + enter * dx), rounded(y0 + enter * dy)};
    const LogicalPoint end{rounded(x0 + leave * dx), rounded(y0 + leave * dy)};
    from = start;
    to = end;
    return true;
}
