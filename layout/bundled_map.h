#pragma once

#include "layout/network_map.h"
#include "topology/topology.h"

// The fixed map of the bundled 14-node, 21-link network, in panel
// coordinates (600 by 400 units, origin top left, y downward). Graph node
// index i is drawn at map node i + 1.

inline constexpr int mapNodeCount = 14;
inline constexpr int mapLinkCount = 21;
inline constexpr int nodeBoxSize = 20;  // a node's box; its centre is 10 units in from the corner

// Top-left corner of each node's box; entry k - 1 belongs to map node k.
inline constexpr int nodeX[mapNodeCount] = {89, 54, 100, 141, 213, 270, 282, 364, 458, 439, 427, 511, 522, 549};
inline constexpr int nodeY[mapNodeCount] = {86, 202, 289, 161, 174, 287, 147, 133, 133, 288, 43, 46, 205, 109};

// The links as 1-based node numbers, and the text drawn beside each: always
// four characters, three-digit numbers padded with one blank.
inline constexpr int linkFrom[mapLinkCount] = {1, 1, 1, 2, 2, 3, 4, 4, 5, 5, 6, 6, 7, 8, 9, 9, 9, 11, 11, 12, 13};
inline constexpr int linkTo[mapLinkCount] = {2, 3, 8, 3, 4, 6, 5, 11, 6, 7, 10, 13, 8, 9, 10, 12, 14, 12, 14, 13, 14};
inline constexpr const char* linkLabel[mapLinkCount] = {
    "1100", "1600", "2800", "600 ", "1000", "2000", "600 ", "2400", "1100", "800 ", "1200",
    "2000", "700 ", "700 ", "900 ", "500 ", "500 ", "800 ", "800 ", "300 ", "300 ",
};
inline constexpr int linkLabelLength = 4;

// True for a 0-based node index that has a place on the map.
constexpr bool isMapNode(int node) { return node >= 0 && node < mapNodeCount; }

// True when the topology has the map's 14 nodes and its links join exactly
// the map's 21 pairs (weights are not compared).
bool isBundledNetwork(const Topology& topology);

// The fixed map as a NetworkMap (bundled = true): centres 10 units in from
// the box corners, radius 10, every number and label shown where the
// display draws them, the labels' texts and weights from linkLabel (the
// weights of examples/network.txt).
const NetworkMap& bundledNetworkMap();

// The same places for a topology that isBundledNetwork: the links in table
// order with the topology's own weights, each label its weight as the
// reports print it (formatReportNumber), shorter texts padded with blanks
// to four characters as linkLabel's are, so that 600 reads "600 " and
// 2900 "2900".
NetworkMap bundledNetworkMap(const Topology& topology);
