#pragma once

#include <array>
#include <string>
#include <vector>

#include "display/panel_map.h"
#include "display/text_metrics.h"
#include "display/window_input.h"

// Every text of the four panels, where it stands and in which font: the one
// record of those decisions. The paint draws its texts from it, and the
// picture's map (display/picture_map.h) tells them from it, so the two never
// disagree. Logical units of the whole canvas (1200 by 800 canvas units of
// PanelMap::unit each), Windows-1252 bytes as TextOutA draws them.

// What a text is; the paint draws each kind in its own step and font.
enum class PlannedTextKind {
    Title,       // the panel's title
    Weight,      // a link weight, panel 1
    Number,      // a node number, panel 1
    LegendWord,  // the two words above a legend box
    Member,      // one member in a legend box
    Name,        // a member's name beside its circle
    Cost,        // the tree's cost, or why no group was drawn
};

struct LogicalBox {
    double left;
    double top;
    double right;
    double bottom;
};

struct PlannedText {
    PlannedTextKind kind;
    std::string text;
    LogicalPoint at;  // top-left, as TextOutA is given it
    LogicalBox box;   // what its glyphs take
    int node = -1;    // the node it belongs to (a number, a name, a member), or -1
};

inline constexpr int picturePanelCount = 4;

struct PicturePlan {
    // Texts per panel, each kind in the order it is drawn.
    std::array<std::vector<PlannedText>, picturePanelCount> texts;
    FontSize titleFont{0, 0, true};  // height 0: the stock system font of the bundled map
    FontSize numberFont{12, 5, true};
    FontSize weightFont{12, 5, true};
    FontSize legendFont{12, 5, true};
    FontSize nameFont{10, 0, false};
    FontSize costFont{12, 0, false};
    // Per multicast panel k (panel k + 2): members drawn with a dashed
    // circle, the source cannot reach them.
    std::array<std::vector<int>, multicastPanelCount> dashedMembers;
};

// Where panel p lies on the canvas, logical units.
LogicalPoint panelOriginOf(const PanelMap& map, int panel);

// The radius of node's outermost circle in panel p: a source's outer ring,
// a member's circle, or the node circle.
int drawnRadius(const PanelMap& map, const WindowInput& input, int panel, int node);

// The texts of the picture of input on a client area of the given size
// (the size matters where a font must not shrink below legibility).
PicturePlan planPicture(const WindowInput& input, const PanelMap& map, int clientWidth, int clientHeight);

// The tree's cost as its panel tells it ("shared · cost 9400",
// "spt · cost 9400 · 1.08 × Steiner"), Windows-1252 bytes.
std::string costText(const ShownGroupTree& tree);
