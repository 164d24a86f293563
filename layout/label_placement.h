#pragma once

#include <vector>

#include "layout/network_map.h"

// Chooses the node numbers and link labels to show and where, greedily and
// in a fixed order: node numbers in node order, then link labels in link
// order. A text is shown at the first of its candidate places where its box
// lies in the panel area (layout/panel_area.h), 2 units clear of its lines,
// and overlaps no node circle and no text shown before; otherwise it is
// left out. A node number goes into its own circle when the circle is large
// enough to hold it, else beside it (right, above, left, below, then at its
// corners); a link label goes on the link's middle or just beside it, then
// up to a fifth of the link toward either end.
//
// Needs centres, nodeRadius, labelHeight, labelCharWidth, weightHeight,
// weightCharWidth, links and
// linkLabelText; sets nodeNumberShown, nodeNumberAt, linkLabelShown and
// linkLabelAt.
//
// Where circles crowd the panel, nearly every candidate fails. Once the
// circles are in, the runs of free raster cells mark each cell where the
// shortest text's box could stand clear of them, and blocks of 4 by 4
// cells say whether they hold such a cell, one bit a block, looked at 64
// blocks at a time. A text none of whose candidates' corners lies in such
// a block is turned down in a few looks, without looking at its
// candidates, and a candidate whose corner cell has no room at once. The labels are the same as when every candidate is tried
// (everyCandidate), in time that grows with the raster and the texts.
enum class LabelSearch { skipWhereNoRoom, everyCandidate };

void placeLabels(NetworkMap& map, LabelSearch search = LabelSearch::skipWhereNoRoom);

// The box a text of length characters takes with its top-left corner at at.
struct TextBox {
    double left;
    double top;
    double right;
    double bottom;
};

// A node number's box (labelHeight, labelCharWidth).
TextBox textBox(const NetworkMap& map, MapPoint at, int length);
// A link weight's box (weightHeight, weightCharWidth).
TextBox weightBox(const NetworkMap& map, MapPoint at, int length);

// A node number's length: the digits of node + 1.
int nodeNumberLength(int node);
