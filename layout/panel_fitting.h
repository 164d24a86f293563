#pragma once

#include <vector>

#include "layout/network_map.h"

// A uniform scale and a shift: a layout fitted into the panel area with its
// aspect kept.
struct PanelFit {
    double scale;
    MapPoint shift;

    MapPoint apply(MapPoint point) const { return {shift.x + scale * point.x, shift.y + scale * point.y}; }
};

// The largest scale at which every position, margin units in from the area's
// edges and from the legend box (layout/panel_area.h), fits; then the shift
// nearest to centring the layout in the area that keeps it so. A layout of
// one spot goes to the middle of the area.
PanelFit fitIntoPanel(const std::vector<MapPoint>& positions, double margin);
