#pragma once

#include <vector>

#include "display/panel_view.h"
#include "layout/network_map.h"

// Which node lies under the pointer: the nearest centre within a radius of
// the pointer, the lower node number on a tie, or -1. The centres go into a
// grid of square cells once per map; a question looks only at the cells
// the radius reaches, so under any view it costs a few cells.
class NodeHit {
public:
    NodeHit() = default;
    explicit NodeHit(const NetworkMap& map);

    // The node whose centre (map units) lies nearest to at and no farther
    // than radius; -1 when there is none.
    int nearest(MapPoint at, double radius) const;
    // The node drawn under the panel point at under view: circles keep
    // their size, so radius is in panel units.
    int under(const PanelView& view, MapPoint at, double radius) const
    {
        return nearest(view.mapPointAt(at), radius / view.scale);
    }

private:
    std::vector<MapPoint> centres;
    double left = 0.0;
    double top = 0.0;
    double cell = 1.0;
    int columns = 0;
    int rows = 0;
    std::vector<int> cellStart;  // per cell, where its nodes begin in cellNodes; one more at the end
    std::vector<int> cellNodes;  // node numbers, cell by cell, each cell's ascending
};

// The radius within which the pointer finds a node of the map, panel
// units: its circle, and never less than a few pixels' reach.
double pickRadius(const NetworkMap& map);
