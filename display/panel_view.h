#pragma once

#include "display/panel_map.h"
#include "layout/network_map.h"

// How closely the window looks at its map: one view for all four panels. A
// point m of the map (panel units, as NetworkMap's centres) is drawn at
// scale * m + offset of each panel; circles and texts keep their size. The
// whole map is scale 1 and offset 0, the picture as first drawn.

struct PanelView {
    double scale = 1.0;
    double offsetX = 0.0;
    double offsetY = 0.0;

    bool whole() const { return scale == 1.0 && offsetX == 0.0 && offsetY == 0.0; }
    bool operator==(const PanelView&) const = default;
    // Where the map point (x, y) is drawn, in panel units.
    MapPoint shown(MapPoint map) const { return {scale * map.x + offsetX, scale * map.y + offsetY}; }
    // The map point drawn at the panel point (x, y).
    MapPoint mapPointAt(MapPoint panel) const { return {(panel.x - offsetX) / scale, (panel.y - offsetY) / scale}; }
};

// The closest and the farthest a view looks.
inline constexpr double largestScale = 256.0;
// One wheel notch, one + or - key.
inline constexpr double zoomStep = 1.25;

// The view scaled by factor about the panel point at, which stays where it
// is drawn; the scale is kept between 1 and largestScale, and a view that
// comes back to scale 1 is the whole map again. Both keep some of the
// map's panel (0 .. 600 by 0 .. 400 of the map, scaled) over the panel.
PanelView zoomedAbout(const PanelView& view, MapPoint at, double factor);
// The view moved by (dx, dy) panel units.
PanelView panned(const PanelView& view, double dx, double dy);

// The panel a client point lies in, and where in it, on the 1200 by 800
// canvas stretched over the client area (panel 0 top left, 1 top right, 2
// bottom left, 3 bottom right); panel -1 when the client area is empty or
// the point lies outside it.
struct PanelPoint {
    int panel = -1;
    MapPoint at{0.0, 0.0};  // panel units
};
PanelPoint panelPointAt(int clientX, int clientY, int clientWidth, int clientHeight);
// Panel units per client pixel across and down.
MapPoint panelUnitsPerPixel(int clientWidth, int clientHeight);

// The part of a panel a closer view draws circles and links in, panel
// units: inside the frame and above the title.
inline constexpr double viewLeft = 10.0;
inline constexpr double viewTop = 10.0;
inline constexpr double viewRight = 590.0;
inline constexpr double viewBottom = 355.0;
bool insideFrame(MapPoint panel);
// The centre of a panel's frame: what + and - zoom about when the pointer
// is over no panel.
inline constexpr MapPoint frameCentre{300.0, 200.0};

// What the paint is to show of a map: the view, and the map's texts as
// placed for an earlier view of it (placed, viewed under placedFor; none:
// place them now). Placing the texts takes about half a paint of a large
// map, so while the view moves they move with what they name and are
// placed again once it rests.
struct MapView {
    PanelView view;
    const NetworkMap* placed = nullptr;
    PanelView placedFor;
};

// The map as the view shows it: centres moved and scaled, circles and text
// sizes kept, the node numbers and link labels placed for the room the view
// leaves. The whole view gives the map unchanged.
NetworkMap viewedNetworkMap(const NetworkMap& map, const PanelView& view);
// The same with the texts of an earlier view: the same places when it is
// this view, else each node number moved with its node and each link label
// with its link's middle, and those left out whose box leaves the panel
// area; placed afresh when there is no earlier view.
NetworkMap viewedNetworkMap(const NetworkMap& map, const MapView& view);
// The paint's map of that: for a view other than the whole map, marked
// clipped, so that the paint leaves out the circles that do not lie inside
// a panel's frame and cuts the links at it. The bundled map's fixed tables
// are moved and scaled alike, its texts beside their nodes and links as in
// the tables.
PanelMap viewedPanelMap(const NetworkMap& map, const MapView& view);

// A segment between two points clipped to the rectangle [left, right] x
// [top, bottom] (Liang-Barsky); false when nothing of it lies inside.
struct ClipRect {
    int left;
    int top;
    int right;
    int bottom;
};
bool clipSegment(const ClipRect& rect, LogicalPoint& from, LogicalPoint& to);
// The view's part of the panel whose origin is (x, y), in logical units of
// unit per panel unit.
inline ClipRect viewArea(int x, int y, int unit)
{
    return {x + static_cast<int>(viewLeft) * unit, y + static_cast<int>(viewTop) * unit,
            x + static_cast<int>(viewRight) * unit, y + static_cast<int>(viewBottom) * unit};
}
// Whether the circle lies wholly inside the rectangle.
inline bool circleInside(const ClipRect& rect, LogicalPoint centre, int radius)
{
    return centre.x - radius >= rect.left && centre.x + radius <= rect.right && centre.y - radius >= rect.top &&
           centre.y + radius <= rect.bottom;
}
