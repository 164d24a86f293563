#pragma once

#include <string>
#include <vector>

#include "display/panel_map.h"
#include "display/window_input.h"
#include "layout/network_map.h"
#include "platform/win32.h"

// What the pointer adds to the picture: the node under it ringed in all
// four panels and, after a short rest on it, a box of what the node is.

struct HoverOverlay {
    int node = -1;                     // the ringed node; -1: none
    std::vector<std::string> tooltip;  // the box's lines; empty: no box
    MapPoint tooltipAt{0.0, 0.0};      // the pointer, canvas units: the box lies beside it
};

// The lines of a node's box (Windows-1252 bytes, as TextOutA draws them):
// its number and name, its degree (the links at
// it) and for each multicast panel whether the node is the source, a member
// (with its delay from the source: the sum of the weights along the tree),
// a relay (on the tree, not a member) or not on the tree.
std::vector<std::string> tooltipLines(const WindowInput& input, int node);

// The delay of every node from the tree's source along its links, by the
// weights of the map's links between their ends (the lightest of parallel
// links); -1 for a node the tree does not reach from the source.
std::vector<double> treeDelays(const NetworkMap& map, const ShownGroupTree& tree);

// Draws the overlay on top of a paint of map in the paint's own canvas
// mapping; nothing when it holds nothing. Every object it makes is deleted.
void paintHover(HDC dc, const PanelMap& map, const HoverOverlay& hover);

// The box of the tooltip's lines beside the pointer at, canvas units: below
// and right of it, or on the other side where the canvas ends.
struct TooltipBox {
    double left;
    double top;
    double right;
    double bottom;
};
TooltipBox tooltipBox(const std::vector<std::string>& lines, MapPoint at);
