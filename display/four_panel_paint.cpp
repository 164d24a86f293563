// The paint of the main window, in drawing order: later steps lie on top.
//
// Everything is drawn on a 1200 by 800 canvas of four 600 by 400 panels:
// panel 1 (top left) the spanning tree with the link labels and node numbers,
// panels 2 to 4 the multicast trees 1 to 3, each with its legend. Node
// indices, member counts and edge slot counts that lie outside the map or
// the records are skipped, so no table is read outside its range whatever
// the records hold.

#include <algorithm>
#include <cstdio>

#include "app/result_records.h"
#include "display/main_window.h"
#include "display/network_map.h"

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
constexpr COLORREF treeColour[resultSetCount] = {RGB(0, 255, 0), RGB(0, 0, 255), RGB(255, 0, 0)};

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

HPEN createPen(COLORREF colour, DWORD line, DWORD width)
{
    const LOGBRUSH brush{BS_SOLID, colour, 0};
    return ExtCreatePen(PS_GEOMETRIC | line | lineEndCap | lineJoin, width, &brush, 0, nullptr);
}

HFONT createArialFont(int weight)
{
    return CreateFontA(12, 5, 0, 0, weight, FALSE, FALSE, FALSE, DEFAULT_CHARSET, OUT_DEFAULT_PRECIS,
                       CLIP_DEFAULT_PRECIS, PROOF_QUALITY, 0, "Arial");
}

// A full ellipse: Arc with both radial points at the same canvas point.
void fullCircle(HDC dc, int left, int top, int right, int bottom)
{
    Arc(dc, left, top, right, bottom, 20, 20, 20, 20);
}

// The circle inscribed in a node's box.
void nodeCircle(HDC dc, int node, PanelOrigin panel)
{
    const int x = nodeX[node] + panel.x;
    const int y = nodeY[node] + panel.y;
    fullCircle(dc, x, y, x + nodeBoxSize, y + nodeBoxSize);
}

// A straight segment between two node centres; skipped when either end has
// no place on the map.
void nodeSegment(HDC dc, int from, int to, PanelOrigin panel)
{
    if (!isMapNode(from) || !isMapNode(to))
        return;
    const int half = nodeBoxSize / 2;
    MoveToEx(dc, nodeX[from] + panel.x + half, nodeY[from] + panel.y + half, nullptr);
    LineTo(dc, nodeX[to] + panel.x + half, nodeY[to] + panel.y + half);
}

// A number as "%d" formats it, with its length in bytes.
struct NumberText {
    char bytes[16];
    int length;
};

NumberText formatNumber(int number)
{
    NumberText text;
    text.length = std::snprintf(text.bytes, sizeof text.bytes, "%d", number);
    return text;
}

bool membersReadable(const GroupResult& group)
{
    return group.memberCount >= 0 && group.memberCount <= GroupResult::memberCapacity;
}

bool edgeSlotsReadable(const GroupResult& group)
{
    return group.edgeSlotCount >= 0 && group.edgeSlotCount <= treeSlotCount;
}

// Step 7.5: two dashed rings around the source node and a disc on it.
void sourceMark(HDC dc, int source, PanelOrigin panel, COLORREF colour)
{
    const Selection dashed = select(dc, createPen(colour, PS_DASH, 2));
    const int bx = nodeX[source] + panel.x;
    const int by = nodeY[source] + panel.y;
    fullCircle(dc, bx - 5, by - 5, bx + 25, by + 25);
    fullCircle(dc, bx - 10, by - 10, bx + 30, by + 30);
    const Selection disc = select(dc, CreateSolidBrush(colour));
    Ellipse(dc, bx, by, bx + nodeBoxSize, by + nodeBoxSize);
    release(dc, disc);
    release(dc, dashed);
}

// Step 7: one multicast tree in its panel.
void multicastTree(HDC dc, ResultSet& set, PanelOrigin panel, COLORREF colour)
{
    const GroupResult& group = set.group;
    const Selection solid = select(dc, createPen(colour, PS_SOLID, 2));
    BeginPath(dc);
    if (membersReadable(group)) {
        for (int i = 0; i < group.memberCount; ++i) {
            if (isMapNode(group.members[i]))
                nodeCircle(dc, group.members[i], panel);
        }
    }
    if (edgeSlotsReadable(group)) {
        for (int s = 0; s < group.edgeSlotCount; ++s)
            nodeSegment(dc, set.treeFrom[s], set.treeTo[s], panel);
    }
    EndPath(dc);
    StrokePath(dc);
    release(dc, solid);

    if (isMapNode(group.source))
        sourceMark(dc, group.source, panel, colour);
}

// Step 12: the group's members, sorted in place, listed in the legend box.
void memberList(HDC dc, GroupResult& group, PanelOrigin panel)
{
    if (!membersReadable(group))
        return;
    std::sort(group.members, group.members + group.memberCount);
    for (int i = 0; i < group.memberCount; ++i) {
        const int node = group.members[i];
        if (!isMapNode(node))
            continue;
        const NumberText text = formatNumber(node + 1);
        TextOutA(dc, panel.x + 560 - 5 * text.length, panel.y + 270 + 10 * i, text.bytes, text.length);
    }
}

}  // namespace

void paintFourPanels(HDC dc)
{
    // 1. Mapping: the canvas stretched over the whole client area.
    SetMapMode(dc, MM_ANISOTROPIC);
    SetWindowExtEx(dc, canvasWidth, canvasHeight, nullptr);
    SetViewportExtEx(dc, clientWidth, clientHeight, nullptr);

    // 2. Links of the map in all four panels.
    const Selection linkPen = select(dc, createPen(RGB(220, 220, 220), PS_SOLID, 2));
    BeginPath(dc);
    for (int i = 0; i < mapLinkCount; ++i) {
        for (const PanelOrigin& panel : panelOrigin)
            nodeSegment(dc, linkFrom[i] - 1, linkTo[i] - 1, panel);
    }
    EndPath(dc);
    StrokePath(dc);
    release(dc, linkPen);

    // 3. Titles, in the DC's default font on its default opaque background.
    SetTextColor(dc, RGB(0, 0, 0));
    for (int p = 0; p < panelCount; ++p)
        TextOutA(dc, panelOrigin[p].x + 210, panelOrigin[p].y + 360, panelTitle[p].bytes, panelTitle[p].length);

    // 4. Node circles in all four panels.
    const Selection nodePen = select(dc, createPen(RGB(200, 200, 200), PS_SOLID, 2));
    BeginPath(dc);
    for (int n = 0; n < mapNodeCount; ++n) {
        for (const PanelOrigin& panel : panelOrigin)
            nodeCircle(dc, n, panel);
    }
    EndPath(dc);
    StrokePath(dc);
    release(dc, nodePen);

    // 5. Panel frames, stroked as a path: outlines only.
    BeginPath(dc);
    const Selection framePen = select(dc, createPen(RGB(0, 0, 0), PS_SOLID, 2));
    for (const PanelOrigin& panel : panelOrigin)
        Rectangle(dc, panel.x + 10, panel.y + 10, panel.x + 590, panel.y + 390);
    EndPath(dc);
    StrokePath(dc);
    release(dc, framePen);

    // 6. The spanning tree in panel 1: always 13 segments.
    BeginPath(dc);
    const Selection spanningPen = select(dc, createPen(RGB(0, 255, 255), PS_SOLID, 2));
    for (int i = 0; i < mapNodeCount - 1; ++i)
        nodeSegment(dc, mstFrom[i], mstTo[i], panelOrigin[0]);
    EndPath(dc);
    StrokePath(dc);
    release(dc, spanningPen);

    // 7. Multicast trees 1, 2 and 3 in panels 2, 3 and 4.
    for (int k = 0; k < resultSetCount; ++k)
        multicastTree(dc, resultSets[k], panelOrigin[k + 1], treeColour[k]);

    // 8. Link weight labels near the middle of each link, panel 1 only.
    //    Integer division truncates toward zero: -116 / 6 is -19.
    SetTextColor(dc, RGB(102, 102, 102));
    const Selection labelFont = select(dc, createArialFont(FW_HEAVY));
    SetBkMode(dc, TRANSPARENT);
    for (int i = 0; i < mapLinkCount; ++i) {
        const int xa = nodeX[linkFrom[i] - 1];
        const int ya = nodeY[linkFrom[i] - 1];
        const int xb = nodeX[linkTo[i] - 1];
        const int yb = nodeY[linkTo[i] - 1];
        const int x = (xa + xb) / 2 - (xa - xb) / 10;
        const int y = (ya + yb) / 2 - (ya - yb) / 6;
        TextOutA(dc, x, y, linkLabel[i], linkLabelLength);
    }

    // 9. Node numbers, centred in panel 1's node circles.
    for (int n = 0; n < mapNodeCount; ++n) {
        const NumberText text = formatNumber(n + 1);
        TextOutA(dc, nodeX[n] + 8 - 3 * (text.length - 1), nodeY[n] + 5, text.bytes, text.length);
    }
    release(dc, labelFont);

    // 10. Legend boxes in panels 2 to 4, sharing the frame's right and bottom sides.
    BeginPath(dc);
    const Selection legendPen = select(dc, createPen(RGB(0, 0, 0), PS_SOLID, 1));
    for (int p = 1; p < panelCount; ++p)
        Rectangle(dc, panelOrigin[p].x + 530, panelOrigin[p].y + 270, panelOrigin[p].x + 590, panelOrigin[p].y + 390);
    EndPath(dc);
    StrokePath(dc);
    release(dc, legendPen);

    // 11. Legend words just above each box.
    SetTextColor(dc, RGB(0, 0, 0));
    const Selection legendFont = select(dc, createArialFont(FW_BOLD));
    for (int p = 1; p < panelCount; ++p) {
        const PanelOrigin& panel = panelOrigin[p];
        TextOutA(dc, panel.x + 540, panel.y + 245, legendFirstWord, sizeof legendFirstWord - 1);
        TextOutA(dc, panel.x + 540, panel.y + 255, legendSecondWord, sizeof legendSecondWord - 1);
    }

    // 12. Member lists, sorted ascending in place.
    for (int k = 0; k < resultSetCount; ++k)
        memberList(dc, resultSets[k].group, panelOrigin[k + 1]);
    release(dc, legendFont);
}
