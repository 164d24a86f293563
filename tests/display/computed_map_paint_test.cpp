// The paint of a network that is not the bundled one: drawn from its
// NetworkMap on a grid of ten logical units per canvas unit, with the same
// drawing order and the same drawing objects. The test makes its own
// trees and map and hands them to the window, as the application does.

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cctype>
#include <cstdint>
#include <cstdlib>
#include <map>
#include <string>
#include <vector>

#include "display/main_window.h"
#include "display/window_input.h"
#include "platform/offscreen.h"
#include "tests/display/paint_journal.h"

namespace {

using namespace displaytest;

using Args = std::vector<long long>;

class ComputedMapPaint : public PaintedWindow {
protected:
    void SetUp() override
    {
        // Four nodes in a rectangle; node 3 off the grid of whole canvas
        // units, so that rounding shows.
        map.centres = {{100, 100}, {300, 100}, {300, 250}, {100.45, 250.04}};
        map.nodeRadius = 4;
        map.labelHeight = 10;
        map.labelCharWidth = 4.2;
        map.weightHeight = 8;
        map.links = {{0, 1, 1100}, {1, 2, 600}, {2, 3, 2.5}, {0, 3, 1}};
        map.linkLabelShown = {1, 0, 1, 0};
        map.linkLabelAt = {{190, 90}, {310, 170}, {195, 255}, {80, 170}};
        map.linkLabelText = {"1100", "600", "2.5", "1"};
        map.nodeNumberShown = {1, 1, 0, 1};
        map.nodeNumberAt = {{97.9, 95}, {297.9, 95}, {297.9, 245}, {98.4, 245}};
        for (Tree& set : sets) {
            set.treeFrom.assign(3, 0);
            set.treeTo.assign(3, 0);
        }
    }

    // The window shows the fixture's trees and map as they are at the paint.
    std::vector<JournalEntry> paint(int width = 1200, int height = 800)
    {
        input = WindowInput{};
        input.map = map;
        for (std::size_t r = 0; r < mstFrom.size() && r < mstTo.size(); ++r)
            input.spanningTree.push_back({mstFrom[r], mstTo[r]});
        for (const Tree& set : sets) {
            ShownGroupTree& tree = input.multicastTrees.emplace_back();
            tree.members = set.members;
            tree.source = set.source;
            for (std::size_t r = 0; r < set.treeFrom.size() && r < set.treeTo.size(); ++r)
                tree.links.push_back({set.treeFrom[r], set.treeTo[r]});
        }
        return PaintedWindow::paint(width, height);
    }

    // The spanning tree 0-1, 1-2, 2-3 and tree 1: members 3, 1, 2 (as
    // drawn), source 2, edges 1-2 and 2-3 in slots 0 and 1, slot 2 pruned.
    void fillTrees()
    {
        mstFrom = {0, 1, 2};
        mstTo = {1, 2, 3};
        sets[0].members = {3, 1, 2};
        sets[0].source = 2;
        sets[0].treeFrom = {1, 2, 0};
        sets[0].treeTo = {2, 3, 0};
    }

    // The members listed in the legend boxes: the legend texts that are
    // numbers, or numbers in parentheses.
    static std::vector<TextAt> legendNumbers(const std::vector<JournalEntry>& journal)
    {
        std::vector<TextAt> numbers;
        for (const TextAt& text : memberListTexts(journal))
            if (!text.text.empty() && (std::isdigit(static_cast<unsigned char>(text.text[0])) || text.text[0] == '('))
                numbers.push_back(text);
        return numbers;
    }

    // The segments of the journal as their two end points.
    static std::vector<Args> segments(const std::vector<JournalEntry>& journal)
    {
        std::vector<Args> found;
        for (std::size_t i = 0; i + 1 < journal.size(); ++i) {
            if (journal[i].call == "MoveToEx" && journal[i + 1].call == "LineTo")
                found.push_back({journal[i].args[0], journal[i].args[1], journal[i + 1].args[0], journal[i + 1].args[1]});
        }
        return found;
    }

    struct Tree {
        std::vector<int> members;
        int source = -1;
        std::vector<int> treeFrom, treeTo;
    };
    std::vector<int> mstFrom, mstTo;
    Tree sets[multicastPanelCount];
    NetworkMap map;
};

TEST_F(ComputedMapPaint, MapsATenTimesFinerCanvasOntoTheClientArea)
{
    const std::vector<JournalEntry> journal = paint(900, 600);
    ASSERT_GE(journal.size(), 3u);
    EXPECT_EQ(journal[0].args, Args{MM_ANISOTROPIC});
    EXPECT_EQ(journal[1].args, (Args{12000, 8000}));
    EXPECT_EQ(journal[2].args, (Args{900, 600}));
}

TEST_F(ComputedMapPaint, LinksAndCirclesStandAtTheMapPositionsInEveryPanel)
{
    const std::vector<JournalEntry> journal = paint();

    const std::vector<Args> drawn = segments(journal);
    ASSERT_EQ(drawn.size(), 4u * 4) << "four links in four panels, no tree";
    EXPECT_EQ(drawn[0], (Args{1000, 1000, 3000, 1000})) << "link 1 in panel 1";
    EXPECT_EQ(drawn[1], (Args{7000, 1000, 9000, 1000})) << "in panel 2";
    EXPECT_EQ(drawn[2], (Args{1000, 5000, 3000, 5000})) << "in panel 3";
    EXPECT_EQ(drawn[3], (Args{7000, 5000, 9000, 5000})) << "in panel 4";
    EXPECT_EQ(drawn[8], (Args{3000, 2500, 1005, 2500})) << "link 3 ends at node 4, rounded to the grid";

    const std::vector<JournalEntry> arcs = callsNamed(journal, "Arc");
    ASSERT_EQ(arcs.size(), 4u * 4);
    EXPECT_EQ(arcs[0].args, (Args{960, 960, 1040, 1040, 200, 200, 200, 200})) << "node 1, radius 4 units";
    EXPECT_EQ(arcs[13].args, (Args{6965, 2460, 7045, 2540, 200, 200, 200, 200})) << "node 4 in panel 2";
}

TEST_F(ComputedMapPaint, LabelsAndNumbersStandOnlyWhereTheMapShowsThem)
{
    const std::vector<TextAt> texts = textsOf(paint());

    // Titles, two link labels, three node numbers, six legend words; no
    // group, so no cost.
    ASSERT_EQ(texts.size(), 4u + 2 + 3 + 6);
    // The titles at the left of the strip under the map area, centred in it.
    EXPECT_EQ(texts[0], (TextAt{"En k\xFC" "c\xFC" "k kapsayan agac", 200, 3645}));
    EXPECT_EQ(texts[3], (TextAt{"3. Coga g\xF6" "nderim agaci", 6200, 7645}));
    EXPECT_EQ(texts[4], (TextAt{"1100", 1900, 900}));
    EXPECT_EQ(texts[5], (TextAt{"2.5", 1950, 2550}));
    // Where the map puts them, rounded to the grid.
    EXPECT_EQ(texts[6], (TextAt{"1", 979, 950}));
    EXPECT_EQ(texts[7], (TextAt{"2", 2979, 950}));
    EXPECT_EQ(texts[8], (TextAt{"4", 984, 2450}));
    // Ten canvas units apart, as high as their font: the words never touch.
    EXPECT_EQ(texts[9], (TextAt{"Secilen", 11400, 2460}));
    EXPECT_EQ(texts[14], (TextAt{"d\xFC" "g\xFC" "mler", 11400, 6570}));

    const std::vector<JournalEntry> fonts = callsNamed(paint(), "CreateFontA");
    ASSERT_EQ(fonts.size(), 4u);
    // A font's height is in logical units: the stock font's 16 would be a
    // tenth of a canvas unit here, a dash under Win32's mapping. No font is
    // stretched to a width of its own: the face's digits are then no wider
    // than the half of its height the labels were placed with.
    EXPECT_EQ(fonts[0].args[0], 160) << "title font: the stock font's 16 canvas units";
    EXPECT_EQ(fonts[0].args[4], FW_BOLD);
    EXPECT_EQ(fonts[1].args[0], 80) << "weight font: the map's weight height, smaller than the numbers'";
    EXPECT_EQ(fonts[1].args[4], FW_NORMAL);
    EXPECT_EQ(fonts[2].args[0], 100) << "number font: the map's label height";
    EXPECT_EQ(fonts[2].args[4], FW_HEAVY);
    EXPECT_EQ(fonts[3].args[0], 100) << "legend font: 10 canvas units, as far apart as the lines";
    for (const JournalEntry& font : fonts)
        EXPECT_EQ(font.args[1], 0);
}

TEST_F(ComputedMapPaint, TreesMembersAndSourceMarkScaleWithTheMap)
{
    fillTrees();
    const std::vector<JournalEntry> journal = paint();

    const std::vector<Args> drawn = segments(journal);
    ASSERT_EQ(drawn.size(), 16u + 3 + 2) << "links, the spanning tree, tree 1 without its pruned slot";
    EXPECT_EQ(drawn[16], (Args{1000, 1000, 3000, 1000})) << "spanning tree edge 1-2 in panel 1";
    EXPECT_EQ(drawn[19], (Args{9000, 1000, 9000, 2500})) << "tree 1 edge 2-3 in panel 2";
    EXPECT_EQ(drawn[20], (Args{9000, 2500, 7005, 2500})) << "tree 1 edge 3-4";

    // Member circles of the node's radius, at least 3.5 canvas units, so
    // that a group stays in sight on a dense map; rings of 1.5 and 2 times it.
    const std::vector<JournalEntry> arcs = callsNamed(journal, "Arc");
    ASSERT_EQ(arcs.size(), 16u + 3 + 2);
    EXPECT_EQ(arcs[16].args, (Args{6965, 2460, 7045, 2540, 200, 200, 200, 200})) << "member node 4, drawn first";
    EXPECT_EQ(arcs[19].args, (Args{8940, 2440, 9060, 2560, 200, 200, 200, 200})) << "inner ring on node 3";
    EXPECT_EQ(arcs[20].args, (Args{8920, 2420, 9080, 2580, 200, 200, 200, 200})) << "outer ring";
    EXPECT_EQ(callsNamed(journal, "Ellipse").at(0).args, (Args{8960, 2460, 9040, 2540}));

    // Right-aligned 4 canvas units inside the box's right side.
    const std::vector<TextAt> listed = legendNumbers(journal);
    EXPECT_EQ(listed, (std::vector<TextAt>{{"2", 11810, 2710}, {"3", 11810, 2810}, {"4", 11810, 2910}}));
    expectObjectsReleased(journal);
}

TEST_F(ComputedMapPaint, NodesBeyondTheMapAreSkipped)
{
    fillTrees();
    mstTo[2] = 4;
    sets[0].members[1] = 7;
    sets[0].source = 9;
    sets[0].treeTo[0] = -1;
    const std::vector<JournalEntry> journal = paint();

    EXPECT_EQ(segments(journal).size(), 16u + 2 + 1);
    EXPECT_EQ(callsNamed(journal, "Arc").size(), 16u + 2) << "two member circles, no ring";
    EXPECT_TRUE(callsNamed(journal, "Ellipse").empty());
    EXPECT_EQ(legendNumbers(journal).size(), 2u);
    expectObjectsReleased(journal);
}

TEST_F(ComputedMapPaint, LargeMapTakesTheSameDrawingObjectsAndFewLargePaths)
{
    // 3000 nodes on a grid, each linked to its right neighbour, all numbers
    // and labels shown: still two fonts, eleven pens and three brushes.
    constexpr int nodeCount = 3000;
    map = NetworkMap();
    map.nodeRadius = 0.5;
    map.labelHeight = 3;
    for (int n = 0; n < nodeCount; ++n) {
        map.centres.push_back({20.0 + (n % 60) * 8.5, 20.0 + (n / 60) * 6.3});
        if (n % 60 != 59) {
            map.links.push_back({n, n + 1, 1});
            map.linkLabelAt.push_back(map.centres.back());
            map.linkLabelText.push_back("1");
        }
    }
    map.nodeNumberShown.assign(nodeCount, 1);
    map.linkLabelShown.assign(map.links.size(), 1);
    mstFrom.assign(nodeCount - 1, 0);
    mstTo.assign(nodeCount - 1, 0);
    for (Tree& set : sets) {
        set.members.clear();
        for (int i = 0; i < 11; ++i)
            set.members.push_back(100 * i + 7);
        set.source = 507;
        set.treeFrom.assign(nodeCount - 1, 0);
        set.treeTo.assign(nodeCount - 1, 0);
    }
    for (int r = 0; r < nodeCount - 1; ++r) {
        mstFrom[r] = r;
        mstTo[r] = r + 1;
    }
    const std::vector<JournalEntry> journal = paint();

    EXPECT_EQ(callsNamed(journal, "ExtCreatePen").size(), 11u);
    EXPECT_EQ(callsNamed(journal, "CreateSolidBrush").size(), 3u);
    EXPECT_EQ(callsNamed(journal, "CreateFontA").size(), 5u) << "titles, weights, numbers, legends, costs";
    // One path per colour (links, circles, frames, spanning tree, three
    // trees, legend boxes), each cut into batches of at most 4096 figures.
    std::size_t figures = 0, largestPath = 0, allFigures = 0;
    for (const JournalEntry& e : journal) {
        if (e.call == "BeginPath")
            figures = 0;
        else if (e.call == "MoveToEx" || e.call == "Arc" || e.call == "Rectangle")
            ++figures, ++allFigures;
        else if (e.call == "EndPath")
            largestPath = std::max(largestPath, figures);
    }
    EXPECT_LE(largestPath, 4096u);
    EXPECT_GE(largestPath, 4000u) << "the batches are large";
    const std::size_t paths = callsNamed(journal, "BeginPath").size();
    EXPECT_LE(paths, 8 + allFigures / 4096);
    EXPECT_EQ(callsNamed(journal, "StrokePath").size(), paths);
    // The grey under a dense map is thinner than the trees above it.
    const std::vector<JournalEntry> pens = callsNamed(journal, "ExtCreatePen");
    EXPECT_LT(pens[0].args[1], pens[3].args[1]) << "links against the spanning tree";
    EXPECT_EQ(pens[3].args[1], 20);
    expectObjectsReleased(journal);
}

// What a computed map says beside its trees: the tree's kind and cost and
// how far it is from the exact tree, members the source cannot reach
// dashed and in parentheses, a member's name beside its circle, and why a
// panel has no group.
TEST_F(ComputedMapPaint, CostNamesUnreachableMembersAndFailuresAreTold)
{
    fillTrees();
    paint();
    input.multicastTrees[0].kind = ShownTreeKind::ShortestPath;
    input.multicastTrees[0].cost = 9400;
    input.multicastTrees[0].steinerCost = 8700;
    input.multicastTrees[0].unreachable = {1};
    input.multicastTrees[1].failure = "a group of 9 nodes cannot be drawn";
    input.nodeNames = {"", "", "Praha", ""};
    const std::vector<JournalEntry> journal = PaintedWindow::paint(1200, 800);

    const std::vector<TextAt> texts = textsOf(journal);
    const auto find = [&](const std::string& text) {
        return std::find_if(texts.begin(), texts.end(), [&](const TextAt& t) { return t.text == text; });
    };
    const auto cost = find("spt \xB7 cost 9400 \xB7 1.08 \xD7 Steiner \xB7 (1) unreachable");
    ASSERT_NE(cost, texts.end());
    EXPECT_GT(cost->x, 6200) << "right of panel 2's title";
    EXPECT_GT(cost->y, 3550);
    const auto failure = find("a group of 9 nodes cannot be drawn");
    ASSERT_NE(failure, texts.end());
    EXPECT_GT(failure->y, 7550) << "in panel 3";
    EXPECT_LT(failure->x, 6000);
    const auto name = find("Praha");
    ASSERT_NE(name, texts.end());
    EXPECT_GT(name->x, 6000) << "in panel 2, beside node 3";
    EXPECT_LT(std::abs(name->x - 9000) + std::abs(name->y - 2500), 600);
    EXPECT_EQ(std::count_if(texts.begin(), texts.end(), [](const TextAt& t) { return t.text == "Praha"; }), 1)
        << "only where node 3 is a member";
    const std::vector<TextAt> listed = legendNumbers(journal);
    ASSERT_EQ(listed.size(), 3u);
    EXPECT_EQ(listed[0].text, "(2)");

    // Node 2's circle in panel 2 is drawn by a dashed pen, the other
    // members' by the solid one.
    std::string pen;
    std::vector<std::string> dashedArcs;
    std::vector<long long> arc;
    std::map<std::string, long long> styleOf;
    for (const JournalEntry& e : journal) {
        if (e.call == "ExtCreatePen")
            styleOf[e.object] = e.args[0];
        else if (e.call == "SelectObject" && styleOf.count(e.object))
            pen = e.object;
        else if (e.call == "Arc" && !pen.empty() && (styleOf[pen] & PS_STYLE_MASK) == PS_DASH && e.args[0] == 8960) {
            dashedArcs.push_back(pen);
            arc = e.args;
        }
    }
    EXPECT_EQ(dashedArcs.size(), 1u) << "one dashed member circle around node 2";
    // Its gaps show: along the circle (one device pixel per canvas unit)
    // some points are the tree's green and some are not.
    ASSERT_EQ(arc.size(), 8u);
    const double cx = (arc[0] + arc[2]) / 20.0, cy = (arc[1] + arc[3]) / 20.0, r = (arc[2] - arc[0]) / 20.0;
    const auto greenAt = [&](double x, double y) {
        const std::uint32_t rgb = offscreen::pixel(window, int(std::lround(x)), int(std::lround(y)));
        return ((rgb >> 8) & 0xFF) > 160 && (rgb >> 16) < 128 && (rgb & 0xFF) < 128;
    };
    int inked = 0;
    constexpr int steps = 180;
    for (int i = 0; i < steps; ++i) {
        const double angle = 2.0 * 3.14159265358979 * i / steps;
        bool any = false;
        for (double d = -1.0; d <= 1.0; d += 0.5)
            any = any || greenAt(cx + (r + d) * std::cos(angle), cy + (r + d) * std::sin(angle));
        inked += any ? 1 : 0;
    }
    EXPECT_GT(inked, steps / 2) << "the dashes";
    EXPECT_LE(inked, steps - 5) << "the gaps between them, which round ends would close";
    expectObjectsReleased(journal);
}

// Pixels of the picture at 1200 x 800: one device pixel per canvas unit.
TEST_F(ComputedMapPaint, PictureShowsTheMapAndTheTreesInTheirColours)
{
    fillTrees();
    paint();
    auto colourNear = [&](int x, int y, std::uint32_t rgb) {
        for (int dy = -2; dy <= 2; ++dy)
            for (int dx = -2; dx <= 2; ++dx)
                if (offscreen::pixel(window, x + dx, y + dy) == rgb)
                    return true;
        return false;
    };
    EXPECT_TRUE(colourNear(200, 100, 0x00FFFF)) << "spanning tree edge 1-2 in panel 1";
    EXPECT_TRUE(colourNear(900, 175, 0x00FF00)) << "tree 1 edge 2-3 in panel 2";
    EXPECT_EQ(offscreen::pixel(window, 900, 250), 0x00FF00u) << "source disc on node 3";
    EXPECT_TRUE(colourNear(800, 100, 0xDCDCDC)) << "grey link 1-2 in panel 2, outside tree 1";
    EXPECT_TRUE(colourNear(800, 500, 0xDCDCDC)) << "the same link in panel 4";
    EXPECT_FALSE(colourNear(1175, 300, 0x00FF00)) << "nothing green far from tree 1";
}

}  // namespace

namespace {

using namespace displaytest;

// A topology that could not be loaded: the four frames and, in each panel,
// the failure's text broken at blanks into lines of at most 72 characters
// (a longer word cut), 20 canvas units apart; no map at all.
class LoadFailurePaint : public PaintedWindow {};

TEST_F(LoadFailurePaint, EveryPanelSaysWhatCouldNotBeReadAndNoMapIsDrawn)
{
    const std::string word72(72, 'x');
    const std::string failure = "nodvarel: gone.gml: line 3, column 26: edge target 7 is not the id of any node " +
                                word72 + "yz";
    NetworkMap map;  // a map that must not be drawn
    map.centres = {{100, 100}, {300, 100}};
    map.links = {{0, 1, 5}};
    input.map = map;
    input.loadFailure = failure;

    const std::vector<JournalEntry> journal = paint(1200, 800);
    EXPECT_TRUE(callsNamed(journal, "Arc").empty());
    EXPECT_TRUE(callsNamed(journal, "LineTo").empty());
    EXPECT_EQ(callsNamed(journal, "Rectangle").size(), 4u) << "the four frames";
    const std::vector<TextAt> lines = {
        {"nodvarel: gone.gml: line 3, column 26: edge target 7 is not the id of", 30, 30},
        {"any node", 30, 50},
        {word72, 30, 70},
        {"yz", 30, 90},
    };
    const std::vector<TextAt> texts = textsOf(journal);
    ASSERT_EQ(texts.size(), 4 * lines.size());
    const int originX[4] = {0, 600, 0, 600};
    const int originY[4] = {0, 0, 400, 400};
    for (std::size_t p = 0; p < 4; ++p) {
        for (std::size_t i = 0; i < lines.size(); ++i) {
            const TextAt expected{lines[i].text, lines[i].x + originX[p], lines[i].y + originY[p]};
            EXPECT_EQ(texts[p * lines.size() + i], expected) << "panel " << p + 1 << ", line " << i + 1;
        }
    }
    expectObjectsReleased(journal);
}

}  // namespace
