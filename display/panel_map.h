#pragma once

#include <string>
#include <vector>

#include "layout/network_map.h"

// The map of one panel as the paint draws it: integer logical coordinates
// relative to the panel's origin, ready for the GDI calls. The bundled
// network's map comes from the constant tables, one logical unit per canvas
// unit, so that it is drawn call for call as ever; any other network's map
// comes from its NetworkMap on a finer grid of logical units, so that dense
// maps keep their shape.

struct LogicalPoint {
    int x;
    int y;
};

// A text at its top-left corner.
struct PlacedText {
    LogicalPoint at;
    std::string text;
    int node = -1;  // the node whose number it is; -1 for a link's label
};

struct PanelMap {
    int unit = 1;                       // logical units per canvas unit
    int nodeRadius = 10;                // node circles, logical units
    int memberRadius = 10;              // member circles and source discs (rings 1.5 and 2 times it): never too small to find
    int lineWidth = 2;                  // width of the grey links and node circles, logical units
    int labelHeight = 12;               // label font: height and character width, logical units
    int labelWidth = 5;                 // 0: the font's own proportions
    int weightHeight = 12;              // link weights' font height (same width rule), logical units
    std::vector<LogicalPoint> centres;  // node i's centre
    struct Link {
        int from;
        int to;
    };
    std::vector<Link> links;               // drawn grey in every panel, in this order
    std::vector<PlacedText> linkLabels;    // panel 1 only: the labels that fit, in link order
    std::vector<PlacedText> nodeNumbers;   // panel 1 only: the numbers that fit, in node order

    bool hasNode(int node) const { return node >= 0 && node < static_cast<int>(centres.size()); }
    // A canvas length in logical units.
    int units(int canvasLength) const { return canvasLength * unit; }
};

// Logical units per canvas unit of a computed map.
inline constexpr int computedMapUnit = 10;

// The bundled 14-node map of the constant tables.
PanelMap bundledPanelMap();
// The map of a NetworkMap, or the bundled one when it says bundled.
PanelMap panelMapOf(const NetworkMap& map);
