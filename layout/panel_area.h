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
