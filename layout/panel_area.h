#pragma once

// The part of a panel a computed map is fitted into, in panel units: inside
// the frame, above the title and clear of the legend box of the multicast
// panels. The same map is drawn in all four panels, so every map keeps clear
// of the legend box.
struct PanelArea {
    double left;
    double top;
    double right;
    double bottom;
    double legendLeft;  // the legend box takes x >= legendLeft and y >= legendTop
    double legendTop;

    // True when the box [x0, x1] x [y0, y1] lies inside the area and off the legend box.
    constexpr bool holdsBox(double x0, double y0, double x1, double y1) const
    {
        return x0 >= left && y0 >= top && x1 <= right && y1 <= bottom && !(x1 > legendLeft && y1 > legendTop);
    }
};

inline constexpr PanelArea panelArea{10.0, 10.0, 590.0, 355.0, 530.0, 245.0};

// The area's width over its height.
inline constexpr double panelAspect = (panelArea.right - panelArea.left) / (panelArea.bottom - panelArea.top);

// Room a map leaves between every centre and the area's edges and the
// legend box, for the source mark's outer ring: twice the node radius, and
// never less than the 9 units the display gives it around small circles;
// and half its pen.
constexpr double mapMargin(double nodeRadius) { return (2.0 * nodeRadius > 9.0 ? 2.0 * nodeRadius : 9.0) + 1.0; }
