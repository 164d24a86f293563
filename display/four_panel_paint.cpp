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

#include "display/canvas.h"
#include "display/line_style.h"
#include "display/panel_map.h"
#include "display/panel_view.h"
#include "display/picture_plan.h"
#include "display/window_input.h"

namespace {


struct PanelOrigin {
    int x;
    int y;
};
constexpr int panelCount = 4;
constexpr PanelOrigin panelOrigin[panelCount] = {{0, 0}, {600, 0}, {0, 400}, {600, 400}};

// Multicast tree k + 1 is drawn in panel k + 2, in its own colour.
constexpr COLORREF treeColour[multicastPanelCount] = {RGB(0, 255, 0), RGB(0, 0, 255), RGB(255, 0, 0)};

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

HPEN createPen(COLORREF colour, DWORD line, int width, DWORD endCap = lineEndCap)
{
    const LOGBRUSH brush{BS_SOLID, colour, 0};
    return ExtCreatePen(PS_GEOMETRIC | line | endCap | lineJoin, static_cast<DWORD>(width), &brush, 0, nullptr);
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

// Step 7: one multicast tree in its panel: its members' circles and its
// links, the members the source cannot reach with dashed circles, then the
// source mark. A tree that holds no group draws no source mark.
void multicastTree(HDC dc, const Panel& panel, const ShownGroupTree& tree, const std::vector<int>& dashed,
                   COLORREF colour)
{
    const auto isDashed = [&](int member) { return std::find(dashed.begin(), dashed.end(), member) != dashed.end(); };
    const Selection solid = select(dc, createPen(colour, PS_SOLID, panel.map.units(2)));
    StrokedPath path(dc);
    for (int member : tree.members) {
        if (panel.map.hasNode(member) && !isDashed(member))
            panel.circle(dc, path, member, panel.map.memberRadius);
    }
    for (const TreeLink& link : tree.links)
        panel.segment(dc, path, link.from, link.to);
    path.stroke();
    release(dc, solid);

    if (!dashed.empty()) {
        // Flat ends: round ones would close the short gaps of a small circle.
        const Selection dashes = select(dc, createPen(colour, PS_DASH, panel.map.units(2), PS_ENDCAP_FLAT));
        StrokedPath cut(dc);
        for (int member : dashed) {
            if (panel.map.hasNode(member))
                panel.circle(dc, cut, member, panel.map.memberRadius);
        }
        cut.stroke();
        release(dc, dashes);
    }

    if (!tree.members.empty() && panel.map.hasNode(tree.source))
        sourceMark(dc, panel, tree.source, colour);
}

// Draws the texts of one kind of a panel as planned.
void plannedTexts(HDC dc, const PicturePlan& plan, int panel, PlannedTextKind kind)
{
    for (const PlannedText& text : plan.texts[panel])
        if (text.kind == kind)
            textOut(dc, text.at.x, text.at.y, text.text);
}

HFONT createPlannedFont(FontSize font, int boldWeight)
{
    return createArialFont(font.height, font.width, font.bold ? boldWeight : FW_NORMAL);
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
// 16 device pixels high. A font's height is in logical units, so on a
// computed map's ten times finer grid that cell would be a tenth of a
// canvas unit, a dash of one pixel: those titles get a bold font of their
// own (planned: legible on a small window, fitted into its panel) instead.
void panelTitles(HDC dc, const PicturePlan& plan, const PanelMap& map)
{
    SetTextColor(dc, RGB(0, 0, 0));
    const Selection titleFont =
        map.unit == 1 ? Selection{nullptr, nullptr} : select(dc, createPlannedFont(plan.titleFont, FW_BOLD));
    for (int p = 0; p < panelCount; ++p)
        plannedTexts(dc, plan, p, PlannedTextKind::Title);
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
// the node numbers centred in their circles, panel 1 only. The bundled map
// draws both alike; a computed map draws the weights smaller and in a
// blue shade, so that a weight beside a number never reads as one with it.
void panelOneLabels(HDC dc, const PicturePlan& plan, const PanelMap& map)
{
    const bool bundled = map.unit == 1;
    SetTextColor(dc, bundled ? RGB(102, 102, 102) : RGB(51, 102, 170));
    const Selection weightFont = select(dc, createPlannedFont(plan.weightFont, FW_HEAVY));
    SetBkMode(dc, TRANSPARENT);
    plannedTexts(dc, plan, 0, PlannedTextKind::Weight);
    if (bundled) {
        plannedTexts(dc, plan, 0, PlannedTextKind::Number);
        release(dc, weightFont);
        return;
    }
    release(dc, weightFont);
    SetTextColor(dc, RGB(60, 60, 60));
    const Selection numberFont = select(dc, createPlannedFont(plan.numberFont, FW_HEAVY));
    plannedTexts(dc, plan, 0, PlannedTextKind::Number);
    release(dc, numberFont);
}

// Step 10: the legend boxes of panels 2 to 4, sharing the frame's right and
// bottom sides.
void legendBoxes(HDC dc, const Panel (&panels)[panelCount])
{
    // A closer view draws its links and trees across the whole frame: the
    // legend (its words above the box too) is cleared of them first.
    if (panels[0].map.clipped) {
        const Selection noPen = {GetStockObject(NULL_PEN), SelectObject(dc, GetStockObject(NULL_PEN))};
        const Selection white = select(dc, CreateSolidBrush(RGB(255, 255, 255)));
        for (int p = 1; p < panelCount; ++p)
            Rectangle(dc, panels[p].atX(530), panels[p].atY(243), panels[p].atX(590), panels[p].atY(390));
        release(dc, white);
        SelectObject(dc, noPen.replaced);
    }
    BeginPath(dc);
    const Selection legendPen = select(dc, createPen(RGB(0, 0, 0), PS_SOLID, panels[0].map.units(1)));
    for (int p = 1; p < panelCount; ++p)
        Rectangle(dc, panels[p].atX(530), panels[p].atY(270), panels[p].atX(590), panels[p].atY(390));
    EndPath(dc);
    StrokePath(dc);
    release(dc, legendPen);
}

// Steps 11 and 12: the legend words just above each box, then each group's
// members in it, in ascending order (a member the source cannot reach in
// parentheses).
void legends(HDC dc, const PicturePlan& plan)
{
    SetTextColor(dc, RGB(0, 0, 0));
    const Selection legendFont = select(dc, createPlannedFont(plan.legendFont, FW_BOLD));
    for (int p = 1; p < panelCount; ++p)
        plannedTexts(dc, plan, p, PlannedTextKind::LegendWord);
    for (int p = 1; p < panelCount; ++p)
        plannedTexts(dc, plan, p, PlannedTextKind::Member);
    release(dc, legendFont);
}

bool plansAny(const PicturePlan& plan, PlannedTextKind kind)
{
    for (const std::vector<PlannedText>& texts : plan.texts)
        for (const PlannedText& text : texts)
            if (text.kind == kind)
                return true;
    return false;
}

// Step 13: the members' names beside their circles, then each tree's cost
// (or why its group could not be drawn) beside its title. Nothing at all
// where none is planned, as on the bundled map at start.
void namesAndCosts(HDC dc, const PicturePlan& plan)
{
    if (plansAny(plan, PlannedTextKind::Name)) {
        SetTextColor(dc, RGB(40, 40, 40));
        const Selection nameFont = select(dc, createPlannedFont(plan.nameFont, FW_BOLD));
        for (int p = 1; p < panelCount; ++p)
            plannedTexts(dc, plan, p, PlannedTextKind::Name);
        release(dc, nameFont);
    }
    if (plansAny(plan, PlannedTextKind::Cost)) {
        SetTextColor(dc, RGB(0, 0, 0));
        const Selection costFont = select(dc, createPlannedFont(plan.costFont, FW_BOLD));
        for (int p = 1; p < panelCount; ++p)
            plannedTexts(dc, plan, p, PlannedTextKind::Cost);
        release(dc, costFont);
    }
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
    const PicturePlan plan = planPicture(input, map, clientWidth, clientHeight);
    const Panel panels[panelCount] = {{map, panelOrigin[0]}, {map, panelOrigin[1]}, {map, panelOrigin[2]},
                                      {map, panelOrigin[3]}};
    mapCanvas(dc, map, clientWidth, clientHeight);
    mapLinks(dc, panels);
    panelTitles(dc, plan, map);
    nodeCircles(dc, panels);
    panelFrames(dc, panels);
    spanningTree(dc, panels[0], input.spanningTree);
    const ShownGroupTree noTree;
    for (std::size_t k = 0; k < multicastPanelCount; ++k)
        multicastTree(dc, panels[k + 1], k < input.multicastTrees.size() ? input.multicastTrees[k] : noTree,
                      plan.dashedMembers[k], treeColour[k]);
    panelOneLabels(dc, plan, map);
    legendBoxes(dc, panels);
    legends(dc, plan);
    namesAndCosts(dc, plan);
    paintHover(dc, map, hover);
}
