/*
 * Decides which texts each panel shows, in which font and in which box, so that drawing and
 * description share one result. A map of unit 1 gets its texts at fixed places; any other unit is
 * laid out in a bottom strip, the map area and a legend column. In the computed layout the order
 * matters: fonts are set before the texts that are measured with them, and member names come last
 * because they must keep clear of the texts already planned. Boxes are in logical units of the
 * whole canvas, y growing downward.
 */
#include "display/picture_plan.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "display/canvas.h"
#include "layout/panel_area.h"
#include "topology/number_text.h"

namespace {

// Canvas units; panelOriginOf scales them to the map's logical units.
constexpr LogicalPoint panelOrigin[picturePanelCount] = {{0, 0}, {600, 0}, {0, 400}, {600, 400}};

// Window texts, Windows-1252 bytes: 0xFC is u-umlaut, 0xF6 o-umlaut.
constexpr const char* panelTitle[picturePanelCount] = {
    "En k\xFC" "c\xFC" "k kapsayan agac",
    "1. Coga g\xF6" "nderim agaci",
    "2. Coga g\xF6" "nderim agaci",
    "3. Coga g\xF6" "nderim agaci",
};
constexpr const char* legendWords[2] = {"Secilen", "d\xFC" "g\xFC" "mler"};

// The stock system font of the bundled map's titles: a 16-pixel cell that
// no mapping scales.
constexpr int systemFontPixels = 16;

// A computed map's bottom strip, canvas units: under the map area, above
// the frame's line, left of the legend box.
constexpr double stripLeft = 20.0;
// With stripBottom this leaves 29 canvas units, which also caps the height of the title's font.
constexpr double stripTop = 358.0;
constexpr double stripBottom = 387.0;
constexpr double stripRight = 526.0;
constexpr double titleCanvasHeight = 16.0;
constexpr double legibleTitlePixels = 9.0;
constexpr double costCanvasHeight = 11.0;
constexpr double smallestCostCanvasHeight = 7.0;
constexpr double textGap = 12.0;  // between the title and the cost, canvas units

// The ellipsis counts too: a name of 30 characters keeps its first 23.
constexpr std::size_t longestName = 24;  // characters of a name beside its circle

std::string decimal(int number)
{
    char text[16];
    const int length = std::snprintf(text, sizeof text, "%d", number);
    return std::string(text, static_cast<std::size_t>(length));
}

LogicalBox boxOf(LogicalPoint at, double width, double height)
{
    return {double(at.x), double(at.y), at.x + width, at.y + height};
}

PlannedText planned(PlannedTextKind kind, std::string text, LogicalPoint at, FontSize font, int node = -1)
{
    // Measured first, because the next statement moves text away.
    const double width = textWidth(text, font);
    return {kind, std::move(text), at, boxOf(at, width, font.height), node};
}

bool overlaps(const LogicalBox& a, const LogicalBox& b)
{
    // The comparisons are strict, so boxes that merely share an edge do not overlap.
    return a.left < b.right && b.left < a.right && a.top < b.bottom && b.top < a.bottom;
}

// The texts of the bundled map, at the places of the constant tables.
void planBundled(PicturePlan& plan, const WindowInput& input, const PanelMap& map, int clientWidth, int clientHeight)
{
    // The titles' font has a cell of 16 device pixels: in logical units that
    // depends on the client size.
    const double sx = clientWidth > 0 ? double(clientWidth) / canvasWidth : 1.0;
    // An empty client area counts as scale 1, which keeps the divisions below defined. At a client
    // height of 400 the scale is 0.5, and the 16-pixel title cell covers 32 canvas units.
    const double sy = clientHeight > 0 ? double(clientHeight) / canvasHeight : 1.0;
    for (int p = 0; p < picturePanelCount; ++p) {
        const LogicalPoint at{panelOrigin[p].x + 210, panelOrigin[p].y + 360};
        const FontSize pixels{systemFontPixels, 0, true};
        const std::string title = panelTitle[p];
        plan.texts[p].push_back(
            {PlannedTextKind::Title, title, at, boxOf(at, textWidth(title, pixels) / sx, systemFontPixels / sy)});
    }
    for (const PlacedText& label : map.linkLabels)
        plan.texts[0].push_back(planned(PlannedTextKind::Weight, label.text, label.at, plan.weightFont));
    for (std::size_t i = 0; i < map.nodeNumbers.size(); ++i)
        plan.texts[0].push_back(
            planned(PlannedTextKind::Number, map.nodeNumbers[i].text, map.nodeNumbers[i].at, plan.numberFont,
                    map.nodeNumbers[i].node));
    for (int p = 1; p < picturePanelCount; ++p) {
        plan.texts[p].push_back(planned(PlannedTextKind::LegendWord, legendWords[0],
                                        {panelOrigin[p].x + 540, panelOrigin[p].y + 245}, plan.legendFont));
        plan.texts[p].push_back(planned(PlannedTextKind::LegendWord, legendWords[1],
                                        {panelOrigin[p].x + 540, panelOrigin[p].y + 255}, plan.legendFont));
    }
    for (std::size_t k = 0; k < input.multicastTrees.size() && k < multicastPanelCount; ++k) {
        // A sorted copy: the legend lists members in ascending order while the input keeps its
        // own.
        std::vector<int> members = input.multicastTrees[k].members;
        std::sort(members.begin(), members.end());
        const LogicalPoint origin = panelOrigin[k + 1];
        for (std::size_t i = 0; i < members.size(); ++i) {
            if (!map.hasNode(members[i]))
                continue;
            const std::string text = decimal(members[i] + 1);
            // Right-aligned at x = 560 with 5 units a digit: one digit starts at 555, two at 550.
            // The rows lie 10 units apart.
            plan.texts[k + 1].push_back(planned(PlannedTextKind::Member, text,
                                                {origin.x + 560 - 5 * int(text.size()), origin.y + 270 + 10 * int(i)},
                                                plan.legendFont, members[i]));
        }
        // The cost only once the panel shows another tree than the one of
        // the start, which stays as it ever was.
        const ShownGroupTree& tree = input.multicastTrees[k];
        if (tree.kind != ShownTreeKind::Shared && !tree.members.empty())
            plan.texts[k + 1].push_back(
                planned(PlannedTextKind::Cost, costText(tree), {origin.x + 20, origin.y + 375}, plan.costFont));
    }
}

// Circles of one panel, found by the boxes they may touch: a grid of
// buckets over the canvas.
class CircleGrid {
public:
    // Files each node under the bucket of its centre. largestRadius sets how far touches searches,
    // so it must not be smaller than a radius radiusOf returns. At unit 10 and largest radius 70 a
    // cell is 240 units wide, giving 6000 / 240 + 1 = 26 columns and 17 rows.
    CircleGrid(const PanelMap& map, LogicalPoint origin, int largestRadius)
        : map(map), origin(origin), cell(std::max(1, 2 * largestRadius + map.units(10))),
          columns(map.units(600) / cell + 1), rows(map.units(400) / cell + 1), reach(largestRadius)
    {
        // Bucket b is counted at b + 1, so the running sum turns the counts into first positions:
        // counts 2, 0, 3 become 0, 2, 2, 5.
        starts.assign(std::size_t(columns) * rows + 1, 0);
        for (const LogicalPoint& c : map.centres)
            ++starts[bucketOf(c) + 1];
        for (std::size_t b = 1; b < starts.size(); ++b)
            starts[b] += starts[b - 1];
        nodes.resize(map.centres.size());
        // A copy that advances as the buckets fill, while starts stays as the index. Nodes go in
        // by number, so each bucket's are ascending.
        std::vector<int> next(starts.begin(), starts.end() - 1);
        for (int n = 0; n < int(map.centres.size()); ++n)
            nodes[next[bucketOf(map.centres[n])]++] = n;
    }

    // True when a circle of any node other than own, with the radius
    // radiusOf gives it, reaches into box (canvas logical units).
    template <typename RadiusOf>
    bool touches(const LogicalBox& box, int own, RadiusOf radiusOf) const
    {
        // The box is in canvas coordinates but the buckets are relative to the panel, so the
        // origin comes off. The search is widened by reach because a circle can touch the box
        // while its centre lies outside.
        const double left = box.left - origin.x - reach, right = box.right - origin.x + reach;
        const double top = box.top - origin.y - reach, bottom = box.bottom - origin.y + reach;
        // Clamped the same way as in bucketOf, so centres outside the panel, which are filed in
        // the edge buckets, are still searched.
        const int c0 = std::clamp(int(std::floor(left / cell)), 0, columns - 1);
        const int c1 = std::clamp(int(std::floor(right / cell)), 0, columns - 1);
        const int r0 = std::clamp(int(std::floor(top / cell)), 0, rows - 1);
        const int r1 = std::clamp(int(std::floor(bottom / cell)), 0, rows - 1);
        for (int r = r0; r <= r1; ++r)
            for (int c = c0; c <= c1; ++c) {
                const std::size_t b = std::size_t(r) * columns + c;
                for (int k = starts[b]; k < starts[b + 1]; ++k) {
                    const int n = nodes[k];
                    if (n == own)
                        continue;
                    const double cx = map.centres[n].x + origin.x, cy = map.centres[n].y + origin.y;
                    // The point of the box nearest to the centre; it is the centre itself when
                    // that lies inside the box, and the distance is then 0.
                    const double nx = std::clamp(cx, box.left, box.right), ny = std::clamp(cy, box.top, box.bottom);
                    // One canvas unit of clearance is added, and reaching it exactly counts as
                    // touching: at unit 10 a circle of radius 70 touches a box 80 units from its
                    // centre but not one 81 away.
                    const double radius = radiusOf(n) + map.units(1);
                    if ((nx - cx) * (nx - cx) + (ny - cy) * (ny - cy) <= radius * radius)
                        return true;
                }
            }
        return false;
    }

private:
    std::size_t bucketOf(LogicalPoint c) const
    {
        const int column = std::clamp(c.x / cell, 0, columns - 1);
        const int row = std::clamp(c.y / cell, 0, rows - 1);
        return std::size_t(row) * columns + column;
    }

    // Held by reference, so the PanelMap must outlive the grid.
    const PanelMap& map;
    LogicalPoint origin;
    // Must stay declared before columns and rows: members are initialised in this order and both
    // are computed from cell.
    int cell;
    int columns;
    int rows;
    int reach;
    // One entry more than there are buckets, so that starts[b + 1] ends the last bucket too.
    std::vector<int> starts;
    std::vector<int> nodes;
};

// The longest start of text, in characters, whose width in font is at most
// room, with an ellipsis when it was cut; empty when not even that fits.
std::string fitted(const std::string& text, FontSize font, double room)
{
    if (textWidth(text, font) <= room)
        return text;
    // Drops one character at a time down to a single one: abcd is tried as abc, ab and a, each
    // followed by the ellipsis, byte 0x85 in Windows-1252. One byte is one character here, so a
    // cut cannot split one.
    for (std::size_t length = text.size(); length-- > 1;) {
        const std::string cut = text.substr(0, length) + "\x85";
        if (textWidth(cut, font) <= room)
            return cut;
    }
    return {};
}

// The title and the cost (or the failure) in the strip under the map: the
// title at the left, legible however small the window, then the cost in
// the room that is left.
void planStrip(PicturePlan& plan, const WindowInput& input, const PanelMap& map, int panel, double sy)
{
    const int u = map.unit;
    const LogicalPoint origin = panelOriginOf(map, panel);
    const double stripHeight = stripBottom - stripTop;
    // Canvas units for a cell of legibleTitlePixels device pixels.
    const double legible = sy > 0.0 ? legibleTitlePixels / (sy * u) : titleCanvasHeight;
    // sy * u is device pixels per canvas unit. At 0.5 the nine pixels need 18 units, which is used
    // as it is; at 0.25 they would need 36, and the strip's 29 is taken instead.
    const double titleHeight = std::clamp(legible, titleCanvasHeight, stripHeight);
    FontSize title{int(std::lround(titleHeight * u)), 0, true};
    const std::string text = panelTitle[panel];
    const double room = (stripRight - stripLeft) * u;
    if (textWidth(text, title) > room)
        title.height = int(title.height * room / textWidth(text, title));
    plan.titleFont = title;
    // Centred vertically in the strip: a title 16 units high leaves 13, so it starts 6.5 units
    // below the strip's top.
    const LogicalPoint titleAt{origin.x + int(stripLeft * u),
                               origin.y + int(std::lround((stripTop + (stripHeight - title.height / double(u)) / 2) * u))};
    plan.texts[panel].push_back(planned(PlannedTextKind::Title, text, titleAt, title));
    if (panel == 0)
        return;

    const std::size_t k = std::size_t(panel - 1);
    const ShownGroupTree noTree;
    // noTree stands in for a panel without a tree, so that the tests below need no special case
    // and find neither members nor failure.
    const ShownGroupTree& tree = k < input.multicastTrees.size() ? input.multicastTrees[k] : noTree;
    std::string line;
    // Members take precedence: a tree that has them shows its cost even when it also carries a
    // failure text.
    if (!tree.members.empty())
        line = costText(tree);
    else if (!tree.failure.empty())
        line = windows1252Of(tree.failure);
    if (line.empty())
        return;
    // back() is the title pushed just above, so no other text may be added to the panel in
    // between.
    const double left = plan.texts[panel].back().box.right + textGap * u;
    const double right = origin.x + stripRight * u;
    const double costHeight = std::max(costCanvasHeight, std::min(legible, stripHeight));
    // The first height at which some start of the line fits is taken, so a long line is cut before
    // its font shrinks. When nothing fits even at the smallest height, or the room is negative,
    // the panel gets no cost text.
    for (double height = costHeight; height >= smallestCostCanvasHeight; height -= 1.0) {
        const FontSize font{int(std::lround(height * u)), 0, false};
        const std::string shown = fitted(line, font, right - left);
        if (shown.empty())
            continue;
        plan.costFont = font;
        // Rounded up so the gap after the title is not narrowed; the vertical place makes the
        // bottoms of both cells meet.
        const LogicalPoint at{int(std::ceil(left)), titleAt.y + title.height - font.height};
        plan.texts[panel].push_back(planned(PlannedTextKind::Cost, shown, at, font));
        return;
    }
}

// The members' names beside their circles, where one fits: clear of the
// panel's circles, its texts and the frame.
void planNames(PicturePlan& plan, const WindowInput& input, const PanelMap& map, int panel, const CircleGrid& grid)
{
    const std::size_t k = std::size_t(panel - 1);
    if (k >= input.multicastTrees.size())
        return;
    const ShownGroupTree& tree = input.multicastTrees[k];
    const int u = map.unit;
    const LogicalPoint origin = panelOriginOf(map, panel);
    const auto radiusOf = [&](int node) { return drawnRadius(map, input, panel, node); };
    const auto inArea = [&](const LogicalBox& box) {
        // The box must keep 2 canvas units from the area's edge. It is converted to canvas units
        // relative to the panel, the terms in which panelArea is asked.
        const double clear = 2.0 * u;
        return panelArea.holdsBox((box.left - origin.x - clear) / u, (box.top - origin.y - clear) / u,
                                  (box.right - origin.x + clear) / u, (box.bottom - origin.y + clear) / u);
    };
    std::vector<PlannedText>& texts = plan.texts[panel];
    // Earlier members choose first: each name placed joins texts and then blocks the places of
    // later ones.
    for (int member : tree.members) {
        // "None" is what Topology Zoo files give a node without a name.
        if (!map.hasNode(member) || std::size_t(member) >= input.nodeNames.size() || input.nodeNames[member].empty() ||
            input.nodeNames[member] == "None")
            continue;
        std::string name = windows1252Of(input.nodeNames[member]);
        if (name.size() > longestName)
            name = name.substr(0, longestName - 1) + "\x85";
        const double width = textWidth(name, plan.nameFont);
        const double height = plan.nameFont.height;
        const double cx = origin.x + map.centres[member].x, cy = origin.y + map.centres[member].y;
        // The name starts 3 units from its own circle. The test below takes 1.5 units of gap and
        // touches adds 1 of its own, so half a unit remains and a node's own circle does not rule
        // out its name.
        const double away = radiusOf(member) + 3.0 * u;
        const double gap = 1.5 * u;  // kept free around a name
        // Tried in this order: right, left, above, below. The coordinate facing the circle is
        // rounded away from it, so rounding cannot narrow the distance.
        const LogicalPoint candidates[] = {
            {int(std::ceil(cx + away)), int(std::lround(cy - height / 2))},
            {int(std::floor(cx - away - width)), int(std::lround(cy - height / 2))},
            {int(std::lround(cx - width / 2)), int(std::floor(cy - away - height))},
            {int(std::lround(cx - width / 2)), int(std::ceil(cy + away))},
        };
        for (const LogicalPoint& at : candidates) {
            const PlannedText text = planned(PlannedTextKind::Name, name, at, plan.nameFont, member);
            const LogicalBox kept{text.box.left - gap, text.box.top - gap, text.box.right + gap, text.box.bottom + gap};
            // The -1 excludes no node, so the member's own circle is tested like the others.
            if (!inArea(text.box) || grid.touches(kept, -1, radiusOf))
                continue;
            if (std::any_of(texts.begin(), texts.end(), [&](const PlannedText& shown) { return overlaps(kept, shown.box); }))
                continue;
            texts.push_back(text);
            // The first free place is final; a name that finds none of the four free is left out.
            break;
        }
    }
}

void planComputed(PicturePlan& plan, const WindowInput& input, const PanelMap& map, int clientWidth, int clientHeight)
{
    const int u = map.unit;
    // Device pixels per logical unit. 0 stands for an empty client area, and planStrip then falls
    // back to the title's usual height.
    const double sy = clientHeight > 0 ? double(clientHeight) / (canvasHeight * u) : 0.0;
    plan.numberFont = {map.labelHeight, map.labelWidth, true};
    plan.weightFont = {map.weightHeight, map.labelWidth, false};
    plan.legendFont = {10 * u, 0, true};
    plan.nameFont = {map.units(10), 0, false};
    (void)clientWidth;

    for (int p = 0; p < picturePanelCount; ++p)
        planStrip(plan, input, map, p, sy);
    for (const PlacedText& label : map.linkLabels)
        plan.texts[0].push_back(planned(PlannedTextKind::Weight, label.text, label.at, plan.weightFont));
    for (std::size_t i = 0; i < map.nodeNumbers.size(); ++i)
        plan.texts[0].push_back(planned(PlannedTextKind::Number, map.nodeNumbers[i].text, map.nodeNumbers[i].at,
                                        plan.numberFont, map.nodeNumbers[i].node));
    for (int p = 1; p < picturePanelCount; ++p) {
        const LogicalPoint origin = panelOriginOf(map, p);
        plan.texts[p].push_back(
            planned(PlannedTextKind::LegendWord, legendWords[0], {origin.x + 540 * u, origin.y + 246 * u}, plan.legendFont));
        plan.texts[p].push_back(
            planned(PlannedTextKind::LegendWord, legendWords[1], {origin.x + 540 * u, origin.y + 257 * u}, plan.legendFont));
    }
    for (std::size_t k = 0; k < input.multicastTrees.size() && k < multicastPanelCount; ++k) {
        const ShownGroupTree& tree = input.multicastTrees[k];
        std::vector<int> members = tree.members;
        std::sort(members.begin(), members.end());
        const LogicalPoint origin = panelOriginOf(map, int(k) + 1);
        for (std::size_t i = 0; i < members.size(); ++i) {
            if (!map.hasNode(members[i]))
                continue;
            // Members the tree does not reach are listed in parentheses and collected in
            // dashedMembers of the same tree index.
            const bool cut = std::find(tree.unreachable.begin(), tree.unreachable.end(), members[i]) != tree.unreachable.end();
            const std::string text = cut ? "(" + decimal(members[i] + 1) + ")" : decimal(members[i] + 1);
            const double width = textWidth(text, plan.legendFont);
            // Right-aligned at 586 canvas units by the measured width, since parentheses and
            // digits vary it: at unit 10 a text 105 wide starts at 5860 - 105 = 5755. Rounding
            // down keeps its end from passing that edge.
            plan.texts[k + 1].push_back(planned(PlannedTextKind::Member, text,
                                                {origin.x + int(std::floor(586 * u - width)), origin.y + (271 + 10 * int(i)) * u},
                                                plan.legendFont, members[i]));
            if (cut)
                plan.dashedMembers[k].push_back(members[i]);
        }
    }

    // The largest radius drawnRadius can give on these panels: a source has twice the member
    // radius, but in a tree without members every circle keeps the plain node radius.
    int largest = map.nodeRadius;
    for (const ShownGroupTree& tree : input.multicastTrees)
        largest = std::max(largest, tree.members.empty() ? 0 : 2 * map.memberRadius);
    bool anyName = false;
    for (const std::string& name : input.nodeNames)
        anyName = anyName || !name.empty();
    // Without any name there is nothing to place, so the grids are not built.
    if (!anyName)
        return;
    for (int p = 1; p < picturePanelCount; ++p) {
        if (std::size_t(p - 1) >= input.multicastTrees.size() || input.multicastTrees[p - 1].members.empty())
            continue;
        // Built anew for each panel because the grid carries the panel's origin.
        const CircleGrid grid(map, panelOriginOf(map, p), largest);
        planNames(plan, input, map, p, grid);
    }
}

}  // namespace

LogicalPoint panelOriginOf(const PanelMap& map, int panel)
{
    // panel indexes the table unchecked and must lie in 0 to picturePanelCount - 1. Panel 3 starts
    // at (600, 400) at unit 1 and at (6000, 4000) at unit 10.
    return {map.units(panelOrigin[panel].x), map.units(panelOrigin[panel].y)};
}

int drawnRadius(const PanelMap& map, const WindowInput& input, int panel, int node)
{
    if (panel < 1 || std::size_t(panel - 1) >= input.multicastTrees.size())
        return map.nodeRadius;
    const ShownGroupTree& tree = input.multicastTrees[std::size_t(panel - 1)];
    if (tree.members.empty())
        return map.nodeRadius;
    // Tested before membership, so a source that is also a member gets the larger circle.
    if (node == tree.source)
        return 2 * map.memberRadius;
    if (std::find(tree.members.begin(), tree.members.end(), node) != tree.members.end())
        return map.memberRadius;
    return map.nodeRadius;
}

std::string costText(const ShownGroupTree& tree)
{
    // Indexed by the enum's numeric value, so the words must stay in the order of ShownTreeKind's
    // values.
    static constexpr const char* kindName[] = {"shared", "spt", "approx", "Steiner"};
    std::string text = std::string(kindName[int(tree.kind)]) + " \xB7 cost " + formatReportNumber(tree.cost);
    // The ratio appears when a Steiner cost is known and the tree is not itself the Steiner tree;
    // the test for a positive cost also rules out dividing by zero. A cost of 15 against 12 gives
    // 1.25.
    if (tree.steinerCost && tree.kind != ShownTreeKind::Steiner && *tree.steinerCost > 0.0) {
        char ratio[32];
        std::snprintf(ratio, sizeof ratio, "%.2f", tree.cost / *tree.steinerCost);
        text += std::string(" \xB7 ") + ratio + " \xD7 Steiner";
    }
    // Gives the number of unreachable members, not which ones: three of them add (3) unreachable.
    if (!tree.unreachable.empty())
        text += " \xB7 (" + decimal(int(tree.unreachable.size())) + ") unreachable";
    return text;
}

PicturePlan planPicture(const WindowInput& input, const PanelMap& map, int clientWidth, int clientHeight)
{
    PicturePlan plan;
    // Unit 1 marks the bundled map. It keeps that unit under a closer view too, so its titles and
    // legend stay at the fixed places while its node numbers and weights come already moved in
    // map.
    if (map.unit == 1)
        planBundled(plan, input, map, clientWidth, clientHeight);
    else
        planComputed(plan, input, map, clientWidth, clientHeight);
    return plan;
}
