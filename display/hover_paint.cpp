/*
 * Draws the ring and the tooltip that the pointer adds to the panels, and works out the tooltip's
 * words and place. tooltipLines builds the text from the shown input and calls treeDelays when a
 * node is a member; lines held in a HoverOverlay reach paintHover, which has tooltipBox size and
 * place their box at paint time. Positions are reckoned in canvas units and turned into logical
 * units through the PanelMap for the GDI calls. The pens, brush and font are held by Selected
 * objects, whose scopes decide when they are released.
 */
#include "display/hover_paint.h"

#include <algorithm>
#include <cmath>
#include <map>
#include <utility>

#include "display/canvas.h"
#include "display/line_style.h"
#include "display/panel_view.h"
#include "display/text_metrics.h"
#include "topology/number_text.h"

namespace {

// Top left corners of the four panels in canvas units, row by row: columns 600 apart, rows 400
// apart.
constexpr int panelOriginX[4] = {0, 600, 0, 600};
constexpr int panelOriginY[4] = {0, 0, 400, 400};

constexpr COLORREF ringColour = RGB(255, 140, 0);
constexpr COLORREF boxColour = RGB(255, 255, 225);

// The tooltip's font (canvas units, the face's own proportions) and its lines' spacing.
constexpr FontSize tooltipFont{14, 0, false};
constexpr double lineRoom = 16.0;
constexpr double boxPadding = 6.0;
constexpr double pointerGap = 14.0;

std::string decimal(int number) { return std::to_string(number); }

HPEN solidPen(COLORREF colour, int width)
{
    const LOGBRUSH brush{BS_SOLID, colour, 0};
    // The pen is geometric because a cosmetic one is limited to a width of 1 and takes no end cap
    // or join style.
    return ExtCreatePen(PS_GEOMETRIC | PS_SOLID | lineEndCap | lineJoin, static_cast<DWORD>(width), &brush, 0,
                        nullptr);
}

// An object selected for a while, put back and deleted at the end of its scope.
class Selected {
public:
    // Takes ownership of made. A null handle, from a failed creation, leaves the context as it was
    // and the drawing goes on with whatever was selected before.
    Selected(HDC context, HGDIOBJ made) : dc(context), object(made)
    {
        if (object != nullptr)
            replaced = SelectObject(dc, object);
    }
    // A copy would put back and delete the same handle a second time.
    Selected(const Selected&) = delete;
    Selected& operator=(const Selected&) = delete;
    ~Selected()
    {
        if (object == nullptr)
            return;
        // The old object goes back first, since a GDI object must not be deleted while it is
        // selected into a context.
        if (replaced != nullptr)
            SelectObject(dc, replaced);
        DeleteObject(object);
    }

private:
    HDC dc;
    HGDIOBJ object;
    HGDIOBJ replaced = nullptr;
};

// A full circle: Arc with both radial points at one point.
void arc(HDC dc, LogicalPoint centre, int radius, int radial)
{
    Arc(dc, centre.x - radius, centre.y - radius, centre.x + radius, centre.y + radius, radial, radial, radial, radial);
}

void ringNode(HDC dc, const PanelMap& map, int node)
{
    const int radius = 2 * map.memberRadius + map.units(3);
    const Selected pen(dc, solidPen(ringColour, map.units(3)));
    for (int p = 0; p < 4; ++p) {
        const LogicalPoint centre{map.units(panelOriginX[p]) + map.centres[node].x,
                                  map.units(panelOriginY[p]) + map.centres[node].y};
        const ClipRect frame = viewArea(map.units(panelOriginX[p]), map.units(panelOriginY[p]), map.unit);
        // A closer view cuts the ring at the panel's view, as its links.
        if (map.clipped && !circleInside(frame, centre, radius)) {
            // Compares the ring's bounding square with the frame, so a ring wholly outside this
            // panel costs no clipping calls.
            const bool touches = centre.x + radius >= frame.left && centre.x - radius <= frame.right &&
                                 centre.y + radius >= frame.top && centre.y - radius <= frame.bottom;
            if (touches) {
                // IntersectClipRect can only shrink the clip region. Without the save and restore,
                // the ring of the next panel would be cut by this panel's frame as well.
                SaveDC(dc);
                IntersectClipRect(dc, frame.left, frame.top, frame.right, frame.bottom);
                arc(dc, centre, radius, map.units(20));
                RestoreDC(dc, -1);
            }
            continue;
        }
        arc(dc, centre, radius, map.units(20));
    }
}

int logicalOf(const PanelMap& map, double canvas) { return static_cast<int>(std::lround(canvas * map.unit)); }

void tooltip(HDC dc, const PanelMap& map, const HoverOverlay& hover)
{
    const TooltipBox box = tooltipBox(hover.tooltip, hover.tooltipAt);
    {
        // Rectangle draws its outline with the selected pen and its inside with the selected
        // brush; the inner scope releases both before the text is drawn.
        const Selected pen(dc, solidPen(RGB(0, 0, 0), map.units(1)));
        const Selected fill(dc, CreateSolidBrush(boxColour));
        Rectangle(dc, logicalOf(map, box.left), logicalOf(map, box.top), logicalOf(map, box.right),
                  logicalOf(map, box.bottom));
    }
    SetTextColor(dc, RGB(0, 0, 0));
    SetBkMode(dc, TRANSPARENT);
    const Selected font(dc, CreateFontA(map.units(tooltipFont.height), 0, 0, 0, FW_NORMAL, FALSE, FALSE,
                                        FALSE, DEFAULT_CHARSET, OUT_DEFAULT_PRECIS, CLIP_DEFAULT_PRECIS, PROOF_QUALITY,
                                        0, "Arial"));
    for (std::size_t i = 0; i < hover.tooltip.size(); ++i) {
        const std::string& line = hover.tooltip[i];
        TextOutA(dc, logicalOf(map, box.left + boxPadding),
                 logicalOf(map, box.top + boxPadding / 2 + lineRoom * static_cast<double>(i)), line.data(),
                 static_cast<int>(line.size()));
    }
}

}  // namespace

// Walks the tree from its source with a stack, adding link weights on the way. With links 0-1 of
// weight 2 and 1-2 of weight 3 and source 0, the delays are 0, 2 and 5. A source outside the map
// leaves every entry at -1.
std::vector<double> treeDelays(const NetworkMap& map, const ShownGroupTree& tree)
{
    const int nodes = static_cast<int>(map.centres.size());
    std::vector<double> delay(static_cast<std::size_t>(nodes), -1.0);
    if (tree.source < 0 || tree.source >= nodes)
        return delay;
    std::map<std::pair<int, int>, double> weight;
    for (const TopologyLink& link : map.links) {
        // The smaller end comes first, so links 3-1 and 1-3 share one key and tree links find the
        // map's link whichever way they run.
        const std::pair<int, int> ends{std::min(link.from, link.to), std::max(link.from, link.to)};
        const auto found = weight.find(ends);
        if (found == weight.end() || link.weight < found->second)
            weight[ends] = link.weight;
    }
    std::vector<std::vector<std::pair<int, double>>> next(static_cast<std::size_t>(nodes));
    for (const TreeLink& link : tree.links) {
        // The ends index next below, so links with an end outside the map are left out; a link
        // from a node to itself leads nowhere new.
        if (link.from == link.to || link.from < 0 || link.to < 0 || link.from >= nodes || link.to >= nodes)
            continue;
        const auto found = weight.find({std::min(link.from, link.to), std::max(link.from, link.to)});
        // A tree link without a counterpart in the map weighs 0: its far end still counts as
        // reached, with the delay of its near end.
        const double w = found == weight.end() ? 0.0 : found->second;
        // Entered in both directions, because the walk may meet the link from either end.
        next[link.from].push_back({link.to, w});
        next[link.to].push_back({link.from, w});
    }
    std::vector<int> stack{tree.source};
    delay[tree.source] = 0.0;
    while (!stack.empty()) {
        const int at = stack.back();
        stack.pop_back();
        for (const auto& [to, w] : next[at]) {
            // A delay of 0 or more doubles as the visited mark, which keeps the walk from turning
            // back or circling. It relies on weights that are not negative. The first delay found
            // stays, so this is the sum along the tree and not a shortest path search.
            if (delay[to] >= 0.0)
                continue;
            delay[to] = delay[at] + w;
            stack.push_back(to);
        }
    }
    return delay;
}

// Puts the lines together in a fixed order: name, degree, then one line for each multicast panel.
// Nodes and trees count from 0 in the data and from 1 in the text. A node outside the map gives no
// lines, and paintHover then draws no box.
std::vector<std::string> tooltipLines(const WindowInput& input, int node)
{
    const NetworkMap& map = input.map;
    if (node < 0 || node >= static_cast<int>(map.centres.size()))
        return {};
    std::vector<std::string> lines;
    std::string head = "node " + decimal(node + 1);
    // Topology Zoo says "None" for a node without a name.
    if (node < static_cast<int>(input.nodeNames.size()) && !input.nodeNames[node].empty() &&
        input.nodeNames[node] != "None")
        head += ": " + windows1252Of(input.nodeNames[node]);
    lines.push_back(head);
    int degree = 0;
    // Parallel links count one by one, and a link from the node to itself adds 1, not 2.
    for (const TopologyLink& link : map.links)
        degree += (link.from == node || link.to == node) ? 1 : 0;
    lines.push_back("degree " + decimal(degree));
    for (std::size_t k = 0; k < multicastPanelCount; ++k) {
        std::string line = "tree " + decimal(static_cast<int>(k) + 1) + ": ";
        // A panel without a tree in the input and a tree without members read the same.
        if (k >= input.multicastTrees.size() || input.multicastTrees[k].members.empty()) {
            lines.push_back(line + "no group");
            continue;
        }
        const ShownGroupTree& tree = input.multicastTrees[k];
        const bool member = std::find(tree.members.begin(), tree.members.end(), node) != tree.members.end();
        bool onTree = false;
        for (const TreeLink& link : tree.links)
            onTree = onTree || (link.from != link.to && (link.from == node || link.to == node));
        // The order of these tests matters: a source that is also listed as a member must read as
        // the source, and a relay is a node on the tree that is neither.
        if (node == tree.source) {
            line += "source";
        } else if (member) {
            // The delays of the whole tree are worked out here for one entry, which is why it
            // waits until the node is known to be a member.
            const std::vector<double> delay = treeDelays(map, tree);
            line += delay[node] >= 0.0 ? "member, delay " + formatReportNumber(delay[node])
                                       : std::string("member, not reached from the source");
        } else if (onTree) {
            line += "relay";
        } else {
            line += "not on the tree";
        }
        lines.push_back(line);
    }
    return lines;
}

// Sizes the box from its longest line and places it. Five lines need 5 * 16 + 6 = 86 units of
// height; with the pointer at y = 750 on a canvas 800 high, 764 + 86 passes the edge, so the box
// goes above, from 650 to 736.
TooltipBox tooltipBox(const std::vector<std::string>& lines, MapPoint at)
{
    double longest = 0.0;
    for (const std::string& line : lines)
        longest = std::max(longest, textWidth(line, tooltipFont));
    const double width = longest + 2 * boxPadding;
    const double height = lineRoom * static_cast<double>(lines.size()) + boxPadding;
    double left = at.x + pointerGap;
    // Each axis flips on its own. The floor of 0 keeps the start of the text in view when neither
    // side has room.
    if (left + width > canvasWidth)
        left = std::max(0.0, at.x - pointerGap - width);
    double top = at.y + pointerGap;
    if (top + height > canvasHeight)
        top = std::max(0.0, at.y - pointerGap - height);
    return {left, top, left + width, top + height};
}

void paintHover(HDC dc, const PanelMap& map, const HoverOverlay& hover)
{
    // The ring comes first so that the box covers it where the two meet.
    if (map.hasNode(hover.node))
        ringNode(dc, map, hover.node);
    if (!hover.tooltip.empty())
        tooltip(dc, map, hover);
}
