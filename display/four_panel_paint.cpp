// The paint of the main window, in drawing order: later steps lie on top.
//
// Everything is drawn on a 1200 by 800 canvas of four 600 by 400 panels:
// panel 1 (top left) the spanning tree with the link labels and node numbers,
// panels 2 to 4 the multicast trees 1 to 3, each with its legend. The map
// is the bundled network's constant tables, one logical unit per canvas
// unit, or a computed map on a finer grid (PanelMap::unit); the drawing
// order and the drawing objects are the same for both. Node numbers that
// lie outside the map are skipped, so no table is read outside its range
// whatever the input holds.
// A topology that could not be loaded has no map: its picture is the four
// frames, each with the text that says what could not be read. The paint
// reads its input only.

#include <algorithm>
#include <cstdio>
#include <string>
#include <vector>

#include "display/main_window.h"
#include "display/line_style.h"
#include "display/panel_map.h"
#include "display/panel_view.h"
#include "display/window_input.h"

namespace {

constexpr int canvasWidth = 1200;
constexpr int canvasHeight = 800;

struct PanelOrigin {
    int x;
    int y;
};
constexpr int panelCount = 4;
constexpr PanelOrigin panelOrigin[panelCount] = {{0, 0}, {600, 0}, {0, 400}, {600, 400}};

// Multicast tree k + 1 is drawn in panel k + 2, in its own colour.
constexpr COLORREF treeColour[multicastPanelCount] = {RGB(0, 255, 0), RGB(0, 0, 255), RGB(255, 0, 0)};

// Window texts, Windows-1252 bytes: 0xFC is u-umlaut, 0xF6 o-umlaut.
struct WindowText {
    const char* bytes;
    int length;
};
constexpr char spanningTreeTitle[] = "En k\xFC" "c\xFC" "k kapsayan agac";
constexpr char tree1Title[] = "1. Coga g\xF6" "nderim agaci";
constexpr char tree2Title[] = "2. Coga g\xF6" "nderim agaci";
constexpr char tree3Title[] = "3. Coga g\xF6" "nderim agaci";
constexpr char legendFirstWord[] = "Secilen";
constexpr char legendSecondWord[] = "d\xFC" "g\xFC" "mler";
static_assert(sizeof spanningTreeTitle - 1 == 22 && sizeof tree1Title - 1 == 22);
static_assert(sizeof legendFirstWord - 1 == 7 && sizeof legendSecondWord - 1 == 8);

constexpr WindowText panelTitle[panelCount] = {
    {spanningTreeTitle, sizeof spanningTreeTitle - 1},
    {tree1Title, sizeof tree1Title - 1},
    {tree2Title, sizeof tree2Title - 1},
    {tree3Title, sizeof tree3Title - 1},
};

// An object selected into the DC together with the one it replaced.
struct Selection {
    HGDIOBJ object;
    HGDIOBJ replaced;
};

// Selects object, unless it could not be created: then the previous one
// stays in use.
Selection select(HDC dc, HGDIOBJ object)
{
    if (object == nullptr)
        return {nullptr, nullptr};
    return {object, SelectObject(dc, object)};
}

// Puts back what the selection replaced, then deletes its object.
void release(HDC dc, Selection selection)
{
    if (selection.object == nullptr)
        return;
    if (selection.replaced != nullptr)
        SelectObject(dc, selection.replaced);
    DeleteObject(selection.object);
}

HPEN createPen(COLORREF colour, DWORD line, int width)
{
    const LOGBRUSH brush{BS_SOLID, colour, 0};
    return ExtCreatePen(PS_GEOMETRIC | line | lineEndCap | lineJoin, static_cast<DWORD>(width), &brush, 0, nullptr);
}

HFONT createArialFont(int height, int width, int weight)
{
    return CreateFontA(height, width, 0, 0, weight, FALSE, FALSE, FALSE, DEFAULT_CHARSET, OUT_DEFAULT_PRECIS,
                       CLIP_DEFAULT_PRECIS, PROOF_QUALITY, 0, "Arial");
}

// One path of one colour, stroked every strokeBatch figures: the stroker's
// memory and time grow with the path it is given, and on a network of a
// hundred thousand nodes one path of every circle would take gigabytes. The
// bundled network's paths are far below a batch, one path each.
class StrokedPath {
public:
    explicit StrokedPath(HDC context) : dc(context) { BeginPath(dc); }
    StrokedPath(const StrokedPath&) = delete;
    StrokedPath& operator=(const StrokedPath&) = delete;

    // After each figure (a segment, a circle) added to the path.
    void added()
    {
        if (++figures < strokeBatch)
            return;
        EndPath(dc);
        StrokePath(dc);
        BeginPath(dc);
        figures = 0;
    }

    void stroke()
    {
        EndPath(dc);
        StrokePath(dc);
    }

private:
    static constexpr int strokeBatch = 4096;
    HDC dc;
    int figures = 0;
};

void textOut(HDC dc, int x, int y, const std::string& text)
{
    TextOutA(dc, x, y, text.data(), static_cast<int>(text.size()));
}

// The paint's view of one panel: the map and where the panel lies, in
// logical units.
struct Panel {
    const PanelMap& map;
    int x;
    int y;

    Panel(const PanelMap& panelMap, PanelOrigin origin)
        : map(panelMap), x(panelMap.units(origin.x)), y(panelMap.units(origin.y))
    {
    }

    // A full ellipse around a node's centre: Arc with both radial points at
    // the same point, the canvas point (20, 20).
    void circle(HDC dc, int node, int radius) const
    {
        const LogicalPoint c = map.centres[node];
        if (map.clipped && !circleInside(frame(), {x + c.x, y + c.y}, radius))
            return;
        const int radial = map.units(20);
        Arc(dc, x + c.x - radius, y + c.y - radius, x + c.x + radius, y + c.y + radius, radial, radial, radial, radial);
    }

    void circle(HDC dc, StrokedPath& path, int node, int radius) const
    {
        circle(dc, node, radius);
        path.added();
    }

    // A straight segment between two node centres; skipped when either end
    // has no place on the map or both ends are one node (a slot that holds
    // no edge).
    void segment(HDC dc, StrokedPath& path, int from, int to) const
    {
        if (!map.hasNode(from) || !map.hasNode(to) || from == to)
            return;
        LogicalPoint a{x + map.centres[from].x, y + map.centres[from].y}, b{x + map.centres[to].x, y + map.centres[to].y};
        if (map.clipped && !clipSegment(frame(), a, b))
            return;
        MoveToEx(dc, a.x, a.y, nullptr);
        LineTo(dc, b.x, b.y);
        path.added();
    }

    // Where a closer view draws.
    ClipRect frame() const { return viewArea(x, y, map.unit); }

    // Canvas point (px + cx, py + cy) of this panel.
    int atX(int canvasX) const { return x + map.units(canvasX); }
    int atY(int canvasY) const { return y + map.units(canvasY); }
};

// A number as "%d" formats it.
std::string decimal(int number)
{
    char text[16];
    const int length = std::snprintf(text, sizeof text, "%d", number);
    return std::string(text, static_cast<std::size_t>(length));
}

// Step 7.5: two dashed rings around the source node and a disc on it.
void sourceMark(HDC dc, const Panel& panel, int source, COLORREF colour)
{
    const PanelMap& map = panel.map;
    const Selection dashed = select(dc, createPen(colour, PS_DASH, map.units(2)));
    const int disc = map.memberRadius;
    if (map.clipped && !circleInside(panel.frame(), {panel.x + map.centres[source].x, panel.y + map.centres[source].y}, disc))
        return;
    panel.circle(dc, source, disc + disc / 2);
    panel.circle(dc, source, 2 * disc);
    const Selection fill = select(dc, CreateSolidBrush(colour));
    const LogicalPoint c = map.centres[source];
    Ellipse(dc, panel.x + c.x - disc, panel.y + c.y - disc, panel.x + c.x + disc, panel.y + c.y + disc);
    release(dc, fill);
    release(dc, dashed);
}

// Step 7: one multicast tree in its panel. A tree that holds no group
// draws no source mark.
void multicastTree(HDC dc, const Panel& panel, const ShownGroupTree& tree, COLORREF colour)
{
    const Selection solid = select(dc, createPen(colour, PS_SOLID, panel.map.units(2)));
    StrokedPath path(dc);
    for (int member : tree.members) {
        if (panel.map.hasNode(member))
            panel.circle(dc, path, member, panel.map.memberRadius);
    }
    for (const TreeLink& link : tree.links)
        panel.segment(dc, path, link.from, link.to);
    path.stroke();
    release(dc, solid);

    if (!tree.members.empty() && panel.map.hasNode(tree.source))
        sourceMark(dc, panel, tree.source, colour);
}

// Step 12: the group's members in ascending order, listed in the legend box.
void memberList(HDC dc, const Panel& panel, const ShownGroupTree& tree)
{
    std::vector<int> members = tree.members;
    std::sort(members.begin(), members.end());
    const int characterWidth = panel.map.units(5);
    for (std::size_t i = 0; i < members.size(); ++i) {
        if (!panel.map.hasNode(members[i]))
            continue;
        const std::string text = decimal(members[i] + 1);
        textOut(dc, panel.atX(560) - characterWidth * static_cast<int>(text.size()),
                panel.atY(270 + 10 * static_cast<int>(i)), text);
    }
}

// Step 1: the canvas, in the map's logical units, stretched over the whole
// client area.
void mapCanvas(HDC dc, const PanelMap& map, int clientWidth, int clientHeight)
{
    SetMapMode(dc, MM_ANISOTROPIC);
    SetWindowExtEx(dc, map.units(canvasWidth), map.units(canvasHeight), nullptr);
    SetViewportExtEx(dc, clientWidth, clientHeight, nullptr);
}

// Step 5: the frames of the four panels, stroked as a path: outlines only.
void panelFrames(HDC dc, const Panel (&panels)[panelCount])
{
    BeginPath(dc);
    const Selection framePen = select(dc, createPen(RGB(0, 0, 0), PS_SOLID, panels[0].map.units(2)));
    for (const Panel& panel : panels)
        Rectangle(dc, panel.atX(10), panel.atY(10), panel.atX(590), panel.atY(390));
    EndPath(dc);
    StrokePath(dc);
    release(dc, framePen);
}

// The lines of a text broken at blanks so that none is longer than width
// characters where a word allows it; a longer word is cut.
std::vector<std::string> wrappedLines(const std::string& text, std::size_t width)
{
    std::vector<std::string> lines;
    std::size_t at = 0;
    while (at < text.size()) {
        while (at < text.size() && text[at] == ' ')
            ++at;
        if (at == text.size())
            break;
        std::size_t end = std::min(text.size(), at + width);
        if (end < text.size()) {
            const std::size_t blank = text.rfind(' ', end);
            if (blank != std::string::npos && blank > at)
                end = blank;
        }
        lines.push_back(text.substr(at, end - at));
        at = end;
    }
    return lines;
}

// A topology that could not be loaded: no map, only the panel frames and,
// in every panel, what could not be read and why.
void paintLoadFailure(HDC dc, const std::string& failure, int clientWidth, int clientHeight)
{
    const PanelMap canvas;
    const Panel panels[panelCount] = {{canvas, panelOrigin[0]}, {canvas, panelOrigin[1]}, {canvas, panelOrigin[2]},
                                      {canvas, panelOrigin[3]}};
    mapCanvas(dc, canvas, clientWidth, clientHeight);
    panelFrames(dc, panels);

    constexpr std::size_t lineLength = 72;  // characters of the font below across a panel
    constexpr std::size_t lineCapacity = 17;
    std::vector<std::string> lines = wrappedLines(failure, lineLength);
    if (lines.size() > lineCapacity) {
        lines.resize(lineCapacity);
        lines.back() = "...";
    }
    SetTextColor(dc, RGB(0, 0, 0));
    SetBkMode(dc, TRANSPARENT);
    const Selection font = select(dc, createArialFont(16, 7, FW_BOLD));
    for (const Panel& panel : panels) {
        for (std::size_t i = 0; i < lines.size(); ++i)
            textOut(dc, panel.atX(30), panel.atY(30 + 20 * static_cast<int>(i)), lines[i]);
    }
    release(dc, font);
}

// Step 2: the links of the map, grey, in all four panels.
void mapLinks(HDC dc, const Panel (&panels)[panelCount])
{
    const PanelMap& map = panels[0].map;
    const Selection linkPen = select(dc, createPen(RGB(220, 220, 220), PS_SOLID, map.lineWidth));
    StrokedPath links(dc);
    for (const PanelMap::Link& link : map.links) {
        for (const Panel& panel : panels)
            panel.segment(dc, links, link.from, link.to);
    }
    links.stroke();
    release(dc, linkPen);
}

// Step 3: the titles, on the DC's default opaque background. The bundled
// map's are in the DC's default font, the stock system font, whose cell is
// 16 logical units high. A font's height is in logical units, so on a
// computed map's ten times finer grid that cell would be a tenth of a
// canvas unit, a dash of one pixel: those titles get a bold font of the same
// 16 canvas units instead.
void panelTitles(HDC dc, const Panel (&panels)[panelCount])
{
    const PanelMap& map = panels[0].map;
    SetTextColor(dc, RGB(0, 0, 0));
    const Selection titleFont =
        map.unit == 1 ? Selection{nullptr, nullptr} : select(dc, createArialFont(map.units(16), 0, FW_BOLD));
    for (int p = 0; p < panelCount; ++p)
        TextOutA(dc, panels[p].atX(210), panels[p].atY(360), panelTitle[p].bytes, panelTitle[p].length);
    release(dc, titleFont);
}

// Step 4: the node circles, grey, in all four panels.
void nodeCircles(HDC dc, const Panel (&panels)[panelCount])
{
    const PanelMap& map = panels[0].map;
    const Selection nodePen = select(dc, createPen(RGB(200, 200, 200), PS_SOLID, map.lineWidth));
    StrokedPath circles(dc);
    for (int n = 0; n < static_cast<int>(map.centres.size()); ++n) {
        for (const Panel& panel : panels)
            panel.circle(dc, circles, n, map.nodeRadius);
    }
    circles.stroke();
    release(dc, nodePen);
}

// Step 6: the spanning tree in panel 1.
void spanningTree(HDC dc, const Panel& panel, const std::vector<TreeLink>& tree)
{
    StrokedPath path(dc);
    const Selection spanningPen = select(dc, createPen(RGB(0, 255, 255), PS_SOLID, panel.map.units(2)));
    for (const TreeLink& link : tree)
        panel.segment(dc, path, link.from, link.to);
    path.stroke();
    release(dc, spanningPen);
}

// Steps 8 and 9: the link weight labels near the middle of each link and
// the node numbers centred in their circles, panel 1 only.
void panelOneLabels(HDC dc, const PanelMap& map)
{
    SetTextColor(dc, RGB(102, 102, 102));
    const Selection labelFont = select(dc, createArialFont(map.labelHeight, map.labelWidth, FW_HEAVY));
    SetBkMode(dc, TRANSPARENT);
    for (const PlacedText& label : map.linkLabels)
        textOut(dc, label.at.x, label.at.y, label.text);
    for (const PlacedText& number : map.nodeNumbers)
        textOut(dc, number.at.x, number.at.y, number.text);
    release(dc, labelFont);
}

// Step 10: the legend boxes of panels 2 to 4, sharing the frame's right and
// bottom sides.
void legendBoxes(HDC dc, const Panel (&panels)[panelCount])
{
    BeginPath(dc);
    const Selection legendPen = select(dc, createPen(RGB(0, 0, 0), PS_SOLID, panels[0].map.units(1)));
    for (int p = 1; p < panelCount; ++p)
        Rectangle(dc, panels[p].atX(530), panels[p].atY(270), panels[p].atX(590), panels[p].atY(390));
    EndPath(dc);
    StrokePath(dc);
    release(dc, legendPen);
}

// Steps 11 and 12: the legend words just above each box, then each group's
// members in it.
void legends(HDC dc, const Panel (&panels)[panelCount], const std::vector<ShownGroupTree>& trees)
{
    SetTextColor(dc, RGB(0, 0, 0));
    const Selection legendFont = select(dc, createArialFont(panels[0].map.units(12), panels[0].map.units(5), FW_BOLD));
    for (int p = 1; p < panelCount; ++p) {
        TextOutA(dc, panels[p].atX(540), panels[p].atY(245), legendFirstWord, sizeof legendFirstWord - 1);
        TextOutA(dc, panels[p].atX(540), panels[p].atY(255), legendSecondWord, sizeof legendSecondWord - 1);
    }
    for (std::size_t k = 0; k < trees.size() && k < multicastPanelCount; ++k)
        memberList(dc, panels[k + 1], trees[k]);
    release(dc, legendFont);
}

}  // namespace

void paintFourPanels(HDC dc, const WindowInput& input, int clientWidth, int clientHeight, const MapView& view,
                     const HoverOverlay& hover)
{
    if (!input.loadFailure.empty()) {
        paintLoadFailure(dc, input.loadFailure, clientWidth, clientHeight);
        return;
    }
    const PanelMap map = viewedPanelMap(input.map, view);
    const Panel panels[panelCount] = {{map, panelOrigin[0]}, {map, panelOrigin[1]}, {map, panelOrigin[2]},
                                      {map, panelOrigin[3]}};
    mapCanvas(dc, map, clientWidth, clientHeight);
    mapLinks(dc, panels);
    panelTitles(dc, panels);
    nodeCircles(dc, panels);
    panelFrames(dc, panels);
    spanningTree(dc, panels[0], input.spanningTree);
    const ShownGroupTree noTree;
    for (std::size_t k = 0; k < multicastPanelCount; ++k)
        multicastTree(dc, panels[k + 1], k < input.multicastTrees.size() ? input.multicastTrees[k] : noTree,
                      treeColour[k]);
    panelOneLabels(dc, map);
    legendBoxes(dc, panels);
    legends(dc, panels, input.multicastTrees);
    paintHover(dc, map, hover);
}
