#pragma once

#include <string>
#include <vector>

#include "topology/topology.h"

// Where a network is drawn in one panel of the display: numbers only, no
// window system. Standard library only.

struct MapPoint {
    double x;
    double y;
};

// Panel space: 600 by 400 units, origin top left, y downward, as the
// bundled map's tables. The area a map is fitted into lies inside the
// panel's frame (10 .. 590, 10 .. 390), above the title (y < 355) and clear
// of the legend box (x 530 .. 590, y 245 .. 390); see layout/panel_area.h.
struct NetworkMap {
    // The bundled 14-node network (its links are exactly the fixed map's 21):
    // the display draws it at the places of the constant tables of
    // layout/bundled_map.h, with the labels of linkLabelText.
    // The fields below then hold the same map (bundledNetworkMap()), so a
    // reader that ignores this flag still draws it in the right places.
    bool bundled = false;

    std::vector<MapPoint> centres;  // node i's centre in panel units
    double nodeRadius = 10.0;       // node circles, in panel units
    double labelHeight = 12.0;      // font height of node numbers and link labels, panel units
    double labelCharWidth = 5.0;    // font character width of the same texts, panel units
    // Link weights of a computed map: a smaller font than the node numbers,
    // so that the two are told apart (the bundled map draws both alike).
    double weightHeight = 12.0;
    double weightCharWidth = 5.0;
    std::vector<TopologyLink> links;          // the links drawn grey under every panel
    std::vector<char> nodeNumberShown;        // per node: its number fits legibly
    std::vector<MapPoint> nodeNumberAt;       // per node: top-left of its number ("%d" of i + 1)
    std::vector<char> linkLabelShown;         // per link: its weight label fits legibly
    std::vector<MapPoint> linkLabelAt;        // per link: top-left of its weight label
    std::vector<std::string> linkLabelText;   // per link: the weight as the reports print it
};

// Arial's digits (and those of its metric twin Liberation Sans, regular and
// bold alike) are 1139/2048 of the em wide, and the em is 2048/2288 of the
// font's cell height: a digit takes 0.498 of the height, so a font made with
// no width of its own draws digits no wider than this share of its height.
inline constexpr double digitWidthShare = 0.5;
// The fonts of a computed map's node numbers and link weights, panel units.
inline constexpr double nodeNumberHeight = 12.0;
inline constexpr double weightLabelHeight = 10.0;

// The map of a topology: the bundled map when it is the bundled network;
// otherwise projected coordinates (equirectangular, scaled by the cosine of
// the mean latitude), nodes without coordinates near their linked
// neighbours, and stress majorization over hop distances when fewer than a
// fifth of the nodes have coordinates (PivotMDS refined by sparse stress for
// large parts, see layout/computed_layout.h), each part of a disconnected network on its
// own; then fitted into the panel area, circles and labels sized to the
// density (layout/label_placement.h). The same topology always gives the
// same map. Throws std::invalid_argument for a link to a node the topology
// does not hold.
NetworkMap layoutNetwork(const Topology& topology);
