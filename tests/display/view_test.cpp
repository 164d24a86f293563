// The window's view and hover apart from the window system: the view
// arithmetic, the hit grid against a look at every node, the clipping of
// links, the tooltip's lines, the texts a moving view keeps; and through
// the offscreen window, what the messages do to the picture.

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <random>
#include <string>
#include <vector>

#include "display/hover_paint.h"
#include "display/main_window.h"
#include "display/node_hit.h"
#include "display/panel_view.h"
#include "display/view_input.h"
#include "layout/label_placement.h"
#include "layout/panel_area.h"
#include "platform/offscreen.h"
#include "tests/support/test_files.h"
#include "topology/load_topology.h"

namespace {

// Where a panel point shows the map, before and after.
void expectNear(MapPoint a, MapPoint b)
{
    EXPECT_NEAR(a.x, b.x, 1e-9);
    EXPECT_NEAR(a.y, b.y, 1e-9);
}

TEST(PanelView, ZoomAboutAPointKeepsTheMapPointUnderIt)
{
    struct Case {
        PanelView view;
        MapPoint at;
        double factor;
    };
    // The first case zooms the whole view by 1.25 about (300, 200): the map is then shown at 1.25
    // * x - 75 and 1.25 * y - 50, which leaves (300, 200) in place.
    const Case cases[] = {
        {{}, {300, 200}, 1.25},
        {{}, {10, 390}, 3.0},
        {{2.0, -150.0, 40.0}, {123.5, 77.25}, 1.25},
        {{2.0, -150.0, 40.0}, {580, 20}, 0.9},
        {{200.0, -3e4, -2e4}, {300, 200}, 4.0},  // up to the largest scale only
        {{1.5, 20.0, -10.0}, {50, 60}, 1 / 1.5},  // back to scale 1: the whole map
    };
    for (const Case& c : cases) {
        const PanelView zoomed = zoomedAbout(c.view, c.at, c.factor);
        const double scale = std::clamp(c.view.scale * c.factor, 1.0, largestScale);
        EXPECT_DOUBLE_EQ(zoomed.scale, scale);
        // At scale 1 the view snaps to the whole map, so the point under the pointer cannot be
        // kept there and only whole() is checked.
        if (scale == 1.0)
            EXPECT_TRUE(zoomed.whole());
        else
            expectNear(zoomed.mapPointAt(c.at), c.view.mapPointAt(c.at));
        // And the view shows that map point where it was.
        if (scale != 1.0)
            expectNear(zoomed.shown(c.view.mapPointAt(c.at)), c.at);
    }
}

TEST(PanelView, InAndOutAgainIsTheWholeMapAndPanMoves)
{
    // Five steps in and five out about different points: the offsets do not cancel by themselves
    // and the scale may miss 1 by a rounding error, yet the view has to end as the whole map.
    PanelView view;
    for (int i = 0; i < 5; ++i)
        view = zoomedAbout(view, {100.0 + 30 * i, 80.0}, zoomStep);
    EXPECT_FALSE(view.whole());
    for (int i = 0; i < 5; ++i)
        view = zoomedAbout(view, {400.0, 300.0 - 20 * i}, 1 / zoomStep);
    EXPECT_TRUE(view.whole());
    // Scale 2 about the corner shows (10, 10) at (20, 20); the pan makes that (32.5, 17).
    const PanelView moved = panned(zoomedAbout({}, {0, 0}, 2.0), 12.5, -3.0);
    expectNear(moved.shown({10, 10}), {32.5, 17.0});
    // However far it is dragged, a corner of the map stays over the panel.
    for (const double d : {1e6, -1e6, 1e300}) {
        const PanelView far = panned(moved, d, -d);
        // The four comparisons together say that the shown map, 600 by 400 units before scaling,
        // still meets or touches the panel's rectangle.
        const MapPoint topLeft = far.shown({0, 0}), bottomRight = far.shown({600, 400});
        EXPECT_TRUE(topLeft.x <= 600 && bottomRight.x >= 0 && topLeft.y <= 400 && bottomRight.y >= 0) << d;
    }
}

TEST(PanelView, ClientPointsFallInTheirPanel)
{
    struct Case {
        int x, y, width, height;
        int panel;
        MapPoint at;
    };
    // A pixel stands for its middle. At 900 by 600, pixel (450, 300) is 450.5 * 4 / 3 = 600.67
    // across and 300.5 * 4 / 3 = 400.67 down, 0.67 into panel 3 both ways. Points outside and a
    // window without size belong to no panel, -1.
    const Case cases[] = {
        {0, 0, 1200, 800, 0, {0.5, 0.5}},         {599, 399, 1200, 800, 0, {599.5, 399.5}},
        {600, 0, 1200, 800, 1, {0.5, 0.5}},       {0, 400, 1200, 800, 2, {0.5, 0.5}},
        {1199, 799, 1200, 800, 3, {599.5, 399.5}}, {450, 300, 900, 600, 3, {0.5 * 4 / 3, 0.5 * 4 / 3}},
        {-1, 10, 900, 600, -1, {0, 0}},           {900, 10, 900, 600, -1, {0, 0}},
        {10, 10, 0, 0, -1, {0, 0}},
    };
    for (const Case& c : cases) {
        const PanelPoint point = panelPointAt(c.x, c.y, c.width, c.height);
        EXPECT_EQ(point.panel, c.panel) << c.x << "," << c.y;
        if (c.panel >= 0)
            expectNear(point.at, c.at);
    }
}

// The part of the segment inside the rectangle, by small steps along it.
TEST(ClipSegment, AgreesWithStepsAlongTheSegment)
{
    const ClipRect rect{100, 50, 600, 400};
    // The fixed seed repeats the same segments on each run, so a trial number in a failure can be
    // traced. The coordinates reach beyond the rectangle on all sides, which gives segments
    // inside, across and clear of it.
    std::mt19937 random(7);
    std::uniform_int_distribution<int> coordinate(-200, 900);
    for (int trial = 0; trial < 2000; ++trial) {
        const LogicalPoint a{coordinate(random), coordinate(random)}, b{coordinate(random), coordinate(random)};
        constexpr int steps = 4000;
        // A rectangle is convex, so the steps inside form one run and its first and last index are
        // enough; -1 means no step fell inside.
        int first = -1, last = -1;
        for (int s = 0; s <= steps; ++s) {
            const double x = a.x + (b.x - a.x) * double(s) / steps, y = a.y + (b.y - a.y) * double(s) / steps;
            if (x >= rect.left && x <= rect.right && y >= rect.top && y <= rect.bottom) {
                if (first < 0)
                    first = s;
                last = s;
            }
        }
        // clipSegment moves the ends it is given, so it works on copies and a and b stay for the
        // comparison.
        LogicalPoint from = a, to = b;
        const bool inside = clipSegment(rect, from, to);
        const double length = std::hypot(double(b.x - a.x), double(b.y - a.y));
        // The steps can jump over a cut corner, and rounding can lose one. With a length of 800 a
        // step is 0.2 units, so 5 steps between first and last make a graze of 1, within the 2
        // allowed.
        if (inside != (first >= 0)) {
            // Only a graze: what one finds inside, the other misses by a step.
            const double graze = inside ? std::hypot(double(to.x - from.x), double(to.y - from.y))
                                        : (last - first) * length / steps;
            EXPECT_LE(graze, 2.0) << trial;
            continue;
        }
        if (!inside)
            continue;
        // One unit for whole-number ends plus one step of the walk. The longest possible segment,
        // 1100 both ways, is about 1556 long, so the slack stays below 1.4.
        const double slack = 1.0 + length / steps;
        const auto at = [&](int s) {
            return MapPoint{a.x + (b.x - a.x) * double(s) / steps, a.y + (b.y - a.y) * double(s) / steps};
        };
        EXPECT_NEAR(from.x, at(first).x, slack) << trial;
        EXPECT_NEAR(from.y, at(first).y, slack) << trial;
        EXPECT_NEAR(to.x, at(last).x, slack) << trial;
        EXPECT_NEAR(to.y, at(last).y, slack) << trial;
        for (const LogicalPoint end : {from, to}) {
            EXPECT_TRUE(end.x >= rect.left && end.x <= rect.right && end.y >= rect.top && end.y <= rect.bottom);
        }
    }
}

NetworkMap zooMap(const std::string& name)
{
    return layoutNetwork(loadTopology((testsupport::zooFolder() / name).string()));
}

// The nearest centre within radius, the lower number on a tie, by looking at all.
int nearestByLooking(const NetworkMap& map, MapPoint at, double radius)
{
    int best = -1;
    double bestDistance = 0;
    for (int n = 0; n < static_cast<int>(map.centres.size()); ++n) {
        const double d = std::pow(map.centres[n].x - at.x, 2) + std::pow(map.centres[n].y - at.y, 2);
        if (d <= radius * radius && (best < 0 || d < bestDistance)) {
            best = n;
            bestDistance = d;
        }
    }
    return best;
}

TEST(NodeHit, FindsTheNodeALookAtEveryNodeFindsUnderEveryView)
{
    for (const char* name : {"Kdl.gml", "Cogentco.gml", "Abilene.gml"}) {
        const NetworkMap map = zooMap(name);
        const NodeHit hit(map);
        const double radius = pickRadius(map);
        std::mt19937 random(11);
        std::uniform_real_distribution<double> x(0, 600), y(0, 400);
        const PanelView views[] = {{}, zoomedAbout({}, {200, 150}, 3.0), zoomedAbout({}, {500, 50}, 40.0)};
        int found = 0;
        for (const PanelView& view : views) {
            std::vector<MapPoint> points;
            for (int i = 0; i < 3000; ++i)
                points.push_back({x(random), y(random)});
            // On and right beside every centre the view shows, too.
            for (const MapPoint& centre : map.centres) {
                const MapPoint shown = view.shown(centre);
                points.push_back(shown);
                // Just inside and just outside the pick radius. Exactly on it, rounding could let
                // the two searches disagree.
                points.push_back({shown.x + radius * 0.99, shown.y});
                points.push_back({shown.x, shown.y - radius * 1.01});
            }
            for (const MapPoint& at : points) {
                // The radius is measured on the panel, so a closer view covers less of the map: at
                // scale 3 a radius of 6 reaches 2 map units.
                const int expected = nearestByLooking(map, view.mapPointAt(at), radius / view.scale);
                ASSERT_EQ(hit.under(view, at, radius), expected) << name << " at " << at.x << "," << at.y;
                found += expected >= 0;
            }
        }
        // Keeps the comparison from passing on misses alone. The whole view already finds a node
        // at each centre and at each point 0.99 of the radius beside it, two per node.
        EXPECT_GT(found, static_cast<int>(map.centres.size())) << name;
    }
}

TEST(NodeHit, AnEmptyMapOrAPointFarOffFindsNone)
{
    EXPECT_EQ(NodeHit(NetworkMap{}).nearest({1, 1}, 10), -1);
    NetworkMap map;
    map.centres = {{5, 5}, {5, 5}, {50, 5}};
    const NodeHit hit(map);
    EXPECT_EQ(hit.nearest({5, 5}, 1), 0);  // two on one spot: the lower number
    EXPECT_EQ(hit.nearest({1e9, -1e9}, 10), -1);
    // A NaN is within no distance and fails each ordering comparison; converting it to a cell
    // number would be undefined, so it has to end as no node.
    EXPECT_EQ(hit.nearest({std::nan(""), 5}, 10), -1);
}

// Five nodes: 1 - 2 - 3 - 4 and 2 - 5, weights 10, 2.5, 7 and 100; a
// parallel link 2 - 3 of 40 the tree does not take.
WindowInput smallNetwork()
{
    WindowInput input;
    input.map.bundled = false;
    input.map.centres = {{100, 100}, {200, 100}, {300, 100}, {400, 100}, {200, 200}};
    // Each entry is two node indices and a weight. Indices count from 0 while the tooltips count
    // from 1, so {1, 4, 100} is the link 2 - 5.
    input.map.links = {{0, 1, 10}, {1, 2, 2.5}, {2, 3, 7}, {1, 4, 100}, {2, 1, 40}};
    input.nodeNames = {"Oslo", "None", "Bergen", "Trondheim", "Troms\xC3\xB8"};  // UTF-8 as the file has it
    ShownGroupTree first;  // source 1, members 1, 3 and 4 over 1 - 2 - 3 - 4
    first.members = {3, 0, 2};
    first.source = 0;
    first.links = {{0, 1}, {2, 2}, {1, 2}, {2, 3}};
    ShownGroupTree second;  // source 5, member 3 over 5 - 2 - 3
    second.members = {4, 2};
    second.source = 4;
    // The first link runs from 4 to 1 where the map has 1 to 4, so its weight of 100 has to be
    // found against the map's order.
    second.links = {{4, 1}, {1, 2}};
    input.multicastTrees = {first, second};  // no third group
    return input;
}

// Names in Windows-1252, as the window draws them; "None" is no name.
TEST(Tooltip, SaysSourceMemberWithDelayRelayOrNotOnTheTree)
{
    const WindowInput input = smallNetwork();
    // Node 2 ends links of 10, 2.5, 100 and 40, degree 4, although the trees use only three of
    // them. Delays add weights from the source: node 4 in tree 1 has 10 + 2.5 + 7 = 19.5, node 3
    // in tree 2 has 100 + 2.5 = 102.5.
    const std::vector<std::vector<std::string>> expected = {
        {"node 1: Oslo", "degree 1", "tree 1: source", "tree 2: not on the tree", "tree 3: no group"},
        {"node 2", "degree 4", "tree 1: relay", "tree 2: relay", "tree 3: no group"},
        {"node 3: Bergen", "degree 3", "tree 1: member, delay 12.5", "tree 2: member, delay 102.5",
         "tree 3: no group"},
        {"node 4: Trondheim", "degree 1", "tree 1: member, delay 19.5", "tree 2: not on the tree", "tree 3: no group"},
        {"node 5: Troms\xF8", "degree 1", "tree 1: not on the tree", "tree 2: source", "tree 3: no group"},
    };
    for (int node = 0; node < 5; ++node)
        EXPECT_EQ(tooltipLines(input, node), expected[node]) << node;
    // One past the last node and the -1 of no hover: both give no lines instead of an index out of
    // range.
    EXPECT_TRUE(tooltipLines(input, 5).empty());
    EXPECT_TRUE(tooltipLines(input, -1).empty());
}

TEST(Tooltip, AMemberTheSourceCannotReachSaysSo)
{
    WindowInput input = smallNetwork();
    input.multicastTrees[0].links = {{0, 1}, {1, 2}};  // 4 left off the tree
    EXPECT_EQ(tooltipLines(input, 3)[2], "tree 1: member, not reached from the source");
    const std::vector<double> delays = treeDelays(input.map, input.multicastTrees[0]);
    // Delays grow from 0 at the source; -1 marks a node the tree's links do not reach, member or
    // not.
    EXPECT_EQ(delays, (std::vector<double>{0, 10, 12.5, -1, -1}));
}

TEST(Tooltip, BoxStaysOnTheCanvas)
{
    const std::vector<std::string> lines = {"node 754: Somewhere far", "degree 3", "tree 1: relay"};
    // Five units from each corner of the 1200 by 800 canvas, so no single side of the pointer
    // works for all four. The last check also rules out a box merely pushed back over the pointer.
    for (const MapPoint at : {MapPoint{5, 5}, MapPoint{1195, 5}, MapPoint{5, 795}, MapPoint{1195, 795}}) {
        const TooltipBox box = tooltipBox(lines, at);
        EXPECT_GE(box.left, 0);
        EXPECT_GE(box.top, 0);
        EXPECT_LE(box.right, 1200);
        EXPECT_LE(box.bottom, 800);
        EXPECT_FALSE(at.x >= box.left && at.x <= box.right && at.y >= box.top && at.y <= box.bottom);
    }
}

TEST(ViewedMap, TextsOfAnEarlierViewMoveWithTheirNodesAndStayInTheArea)
{
    const NetworkMap map = zooMap("Kdl.gml");
    const PanelView first = zoomedAbout({}, {250, 180}, 2.0);
    const NetworkMap placed = viewedNetworkMap(map, first);
    // The same view with its own texts is the map placed for it.
    const NetworkMap again = viewedNetworkMap(map, MapView{first, &placed, first});
    EXPECT_EQ(again.nodeNumberShown, placed.nodeNumberShown);
    EXPECT_EQ(again.linkLabelShown, placed.linkLabelShown);
    const PanelView next = panned(zoomedAbout(first, {300, 200}, zoomStep), 17, -9);
    const NetworkMap moved = viewedNetworkMap(map, MapView{next, &placed, first});
    int kept = 0;
    for (std::size_t n = 0; n < map.centres.size(); ++n) {
        if (!moved.nodeNumberShown[n])
            continue;
        ++kept;
        // Moving may drop a number that no longer fits but does not bring back one that was
        // hidden.
        ASSERT_TRUE(placed.nodeNumberShown[n]);
        const TextBox box = textBox(moved, moved.nodeNumberAt[n], nodeNumberLength(static_cast<int>(n)));
        EXPECT_TRUE(panelArea.holdsBox(box.left, box.top, box.right, box.bottom));
        // Where it stood beside its node before.
        EXPECT_NEAR(moved.nodeNumberAt[n].x - moved.centres[n].x, placed.nodeNumberAt[n].x - placed.centres[n].x,
                    1e-9);
        // Text and node keep their distance in canvas units: a number 8 below its centre stays 8
        // below although the map has grown by zoomStep.
        EXPECT_NEAR(moved.nodeNumberAt[n].y - moved.centres[n].y, placed.nodeNumberAt[n].y - placed.centres[n].y,
                    1e-9);
    }
    EXPECT_GT(kept, 0);
    // The whole view is the map itself.
    const NetworkMap whole = viewedNetworkMap(map, PanelView{});
    EXPECT_EQ(whole.nodeNumberAt.size(), map.nodeNumberAt.size());
    EXPECT_EQ(whole.nodeNumberShown, map.nodeNumberShown);
}

TEST(ViewInput, AShortPressIsAClickALongerOneAPan)
{
    const WindowInput input = smallNetwork();
    // Node 3 of the small network at (300, 100) of the top right panel, at 1200 by 800.
    ViewInput viewing;
    viewing.pointerMoved(input, 900, 100, 1200, 800, false);
    viewing.leftPressed(900, 100);
    viewing.pointerMoved(input, 902, 101, 1200, 800, true);
    std::optional<PanelClick> click = viewing.leftReleased(input, 902, 101, 1200, 800);
    ASSERT_TRUE(click.has_value());
    EXPECT_EQ(click->panel, 1);
    EXPECT_EQ(click->node, 2);
    EXPECT_TRUE(viewing.view().whole());

    viewing.leftPressed(900, 100);
    // A move of exactly dragThreshold already counts as a drag.
    const ViewEffect effect = viewing.pointerMoved(input, 900 + dragThreshold, 100, 1200, 800, true);
    EXPECT_TRUE(effect.repaint);
    viewing.pointerMoved(input, 910, 130, 1200, 800, true);
    EXPECT_FALSE(viewing.leftReleased(input, 910, 130, 1200, 800).has_value());
    // The pan is measured from the press at (900, 100), not from where the threshold was passed:
    // (910, 130) is 10 and 30 away.
    expectNear(viewing.view().shown({0, 0}), {10, 30});
    EXPECT_TRUE(viewing.key(input, '0', 1200, 800).repaint);
    EXPECT_TRUE(viewing.view().whole());
}

TEST(ViewInput, HoverRingsAtOnceAndShowsTheTooltipWhenItsTimeComes)
{
    const WindowInput input = smallNetwork();
    ViewInput viewing;
    ViewEffect effect = viewing.pointerMoved(input, 401, 100, 1200, 800, false);  // node 4, top left panel
    // A new node needs three things at once: a repaint for the ring, a timer for the tooltip, and
    // notice of the pointer leaving the window.
    EXPECT_TRUE(effect.repaint && effect.startTooltipTimer && effect.trackLeaving);
    EXPECT_EQ(viewing.overlay(input).node, 3);
    EXPECT_TRUE(viewing.overlay(input).tooltip.empty());
    effect = viewing.pointerMoved(input, 402, 101, 1200, 800, false);  // the same node: nothing to do
    EXPECT_FALSE(effect.repaint || effect.startTooltipTimer || effect.trackLeaving);
    EXPECT_TRUE(viewing.tooltipDue().repaint);
    EXPECT_EQ(viewing.overlay(input).tooltip, tooltipLines(input, 3));
    // Straight to the same node in the top right panel: the tooltip waits
    // again and then stands beside the pointer there.
    effect = viewing.pointerMoved(input, 1001, 100, 1200, 800, false);
    // 1001 is 600 + 401, the same node one panel over, so comparing node numbers alone would miss
    // the change.
    EXPECT_TRUE(effect.repaint && effect.startTooltipTimer);
    EXPECT_TRUE(viewing.overlay(input).tooltip.empty());
    EXPECT_TRUE(viewing.tooltipDue().repaint);
    EXPECT_EQ(viewing.overlay(input).node, 3);
    // The tooltip's place is on the whole canvas: within the panel x would be near 401.
    EXPECT_GT(viewing.overlay(input).tooltipAt.x, 1000.0);
    viewing.pointerMoved(input, 401, 100, 1200, 800, false);
    viewing.tooltipDue();
    effect = viewing.pointerMoved(input, 470, 160, 1200, 800, false);  // off it
    EXPECT_TRUE(effect.repaint && effect.stopTooltipTimer);
    EXPECT_EQ(viewing.overlay(input).node, -1);
    EXPECT_TRUE(viewing.overlay(input).tooltip.empty());
    viewing.pointerMoved(input, 800, 600, 1200, 800, false);  // node 5, bottom right panel
    EXPECT_EQ(viewing.hoveredNode(), 4);
    effect = viewing.pointerLeft();
    EXPECT_TRUE(effect.repaint && effect.stopTooltipTimer);
    EXPECT_EQ(viewing.hoveredNode(), -1);
    // A leave notice is used up once delivered, so the next move has to ask for another.
    EXPECT_TRUE(viewing.pointerMoved(input, 800, 600, 1200, 800, false).trackLeaving);
}

TEST(ViewInput, WheelAndKeysZoomAboutThePointerOrThePanelsMiddle)
{
    const WindowInput input = smallNetwork();
    ViewInput viewing;
    viewing.pointerMoved(input, 700, 450, 1200, 800, false);  // (100.5, 50.5) of the bottom right panel: the pixel's middle
    EXPECT_TRUE(viewing.wheel(input, 700, 450, 2 * 120, 1200, 800).startLabelTimer);
    EXPECT_DOUBLE_EQ(viewing.view().scale, zoomStep * zoomStep);
    expectNear(viewing.view().shown({100.5, 50.5}), {100.5, 50.5});
    // The keys zoom about the last pointer position, so the same map point stays under it.
    viewing.key(input, '-', 1200, 800);
    viewing.key(input, '+', 1200, 800);
    expectNear(viewing.view().shown({100.5, 50.5}), {100.5, 50.5});
    viewing.key(input, '0', 1200, 800);
    viewing.pointerLeft();
    viewing.key(input, '+', 1200, 800);  // over no panel: about the middle
    expectNear(viewing.view().shown(frameCentre), frameCentre);
    EXPECT_FALSE(viewing.key(input, 'x', 1200, 800).repaint);
}

TEST(HoverPaint, AZoomedViewCutsTheRingAtEachPanelsViewAndDeletesWhatItMade)
{
    // One canvas unit per pixel; the node 2 units right of the left edge of
    // every panel's view, so that its ring of 23 crosses it.
    PanelMap map;
    map.memberRadius = 10;
    map.centres = {{static_cast<int>(viewLeft) + 2, 100}};
    map.clipped = true;
    HDC dc = offscreen::createImageDC(1200, 800);
    // Counted after the DC exists, so that only what is made from here on can change the number.
    const int objects = offscreen::liveObjectCount();
    offscreen::startJournal(dc);
    paintHover(dc, map, HoverOverlay{0, {}, {0, 0}});
    int clips = 0;
    for (const offscreen::JournalEntry& call : offscreen::journal(dc))
        clips += call.call == "IntersectClipRect";
    EXPECT_EQ(clips, 4);
    for (int p = 0; p < 4; ++p) {
        const int x0 = 600 * (p % 2), y0 = 400 * (p / 2);
        int inside = 0, outside = 0;
        // A ring of 23 about y = 100 spans 77 to 123, so the 61 rows from 70 to 130 hold its full
        // height in each panel.
        for (int y = y0 + 70; y <= y0 + 130; ++y) {
            for (int x = x0; x < x0 + 40; ++x) {
                // Exact equality counts only pure ring pixels; the sum then goes to whichever side
                // of the view's left edge x lies on.
                const bool orange = offscreen::pixel(dc, x, y) == 0xFF8C00;
                (x < x0 + viewLeft ? outside : inside) += orange;
            }
        }
        EXPECT_GT(inside, 0) << "panel " << p;
        EXPECT_EQ(outside, 0) << "panel " << p;
    }
    EXPECT_EQ(offscreen::liveObjectCount(), objects);
    offscreen::deleteImageDC(dc);
}

// Through the window: the messages as the window system brings them.
class ViewWindow : public ::testing::Test {
protected:
    static void SetUpTestSuite() { registerMainWindowClass(nullptr); }
    void SetUp() override
    {
        window = offscreen::createWindow(mainWindowClassName, width, height, offscreen::SurfaceKind::Image, nullptr,
                                         &state);
        ASSERT_NE(window, nullptr);
    }
    void TearDown() override { offscreen::destroyWindow(window); }

    // One value per pixel, row after row: pixel (x, y) is at y * width + x, which the tests below
    // rely on.
    std::vector<std::uint32_t> picture()
    {
        offscreen::paint(window);
        std::vector<std::uint32_t> pixels;
        for (int y = 0; y < height; ++y)
            for (int x = 0; x < width; ++x)
                pixels.push_back(offscreen::pixel(window, x, y));
        return pixels;
    }
    void send(UINT message, WPARAM wParam, int x, int y) { SendMessageA(window, message, wParam, MAKELPARAM(x, y)); }
    // The wheel's turn is the high word of wParam: 360 becomes 0x01680000. Going through WORD cuts
    // a negative delta to its 16 bits before the shift.
    static WPARAM notch(int delta) { return static_cast<WPARAM>(static_cast<WORD>(delta)) << 16; }

    // Half a pixel per canvas unit, hence the halved centres and legend bounds in the tests below.
    static constexpr int width = 600;
    static constexpr int height = 400;
    // Built before SetUp hands its address to the window; TearDown destroys the window while the
    // state still lives.
    MainWindowState state{[] {
        WindowInput input;
        input.map = layoutNetwork(loadTopology((testsupport::zooFolder() / "Abilene.gml").string()));
        return input;
    }()};
    HWND window = nullptr;
};

TEST_F(ViewWindow, ZeroGivesTheFirstPicturePixelForPixel)
{
    const std::vector<std::uint32_t> first = picture();
    send(WM_MOUSEMOVE, 0, 150, 100);
    send(WM_MOUSEWHEEL, notch(3 * 120), 150, 100);
    const std::vector<std::uint32_t> zoomed = picture();
    EXPECT_NE(zoomed, first);
    send(WM_TIMER, 2, 0, 0);  // the view rests: its texts are placed
    send(WM_LBUTTONDOWN, MK_LBUTTON, 150, 100);
    send(WM_MOUSEMOVE, MK_LBUTTON, 190, 120);
    send(WM_LBUTTONUP, 0, 190, 120);
    EXPECT_NE(picture(), zoomed);
    // The pointer leaves first, so that no ring or tooltip is left to make the last picture
    // differ.
    send(WM_MOUSELEAVE, 0, 0, 0);
    SendMessageA(window, WM_CHAR, '0', 0);
    EXPECT_EQ(picture(), first);
}

TEST_F(ViewWindow, AZoomedPaintDrawsNoCircleOutsideTheFrames)
{
    offscreen::keepJournal(window, true);
    send(WM_MOUSEMOVE, 0, 100, 60);
    send(WM_MOUSEWHEEL, notch(6 * 120), 100, 60);
    offscreen::paint(window);
    int arcs = 0;
    for (const offscreen::JournalEntry& call : offscreen::journal(window)) {
        if (call.call == "Arc") {
            ++arcs;
            // Logical units: ten per canvas unit on a computed map; each
            // circle inside one panel's view area.
            const long long panelX = call.args[0] >= 6000 ? 6000 : 0, panelY = call.args[1] >= 4000 ? 4000 : 0;
            // In canvas units the view area runs from 10 to 590 across and 10 to 355 down. The
            // first two arguments are the top left of the circle's bounding box, the next two its
            // bottom right.
            EXPECT_GE(call.args[0], panelX + 100);
            EXPECT_GE(call.args[1], panelY + 100);
            EXPECT_LE(call.args[2], panelX + 5900);
            EXPECT_LE(call.args[3], panelY + 3550);
        }
        if (call.call == "LineTo") {
            // The remainder folds all four panels onto one: 6100 becomes 100. A point on the
            // panel's own border, 6000, becomes 0 and fails.
            const long long x = call.args[0] % 6000, y = call.args[1] % 4000;
            EXPECT_TRUE(x >= 100 && x <= 5900 && y >= 100 && y <= 3550) << call.args[0] << "," << call.args[1];
        }
    }
    EXPECT_GT(arcs, 0);
}

// A closer view draws links across the whole frame, but never over the
// legend of a multicast panel: its box stays white inside.
TEST_F(ViewWindow, AZoomedViewKeepsTheLegendsClear)
{
    for (const int notches : {0, 2, 4}) {
        SCOPED_TRACE(std::to_string(notches) + " notches");
        // Back to the whole map, or the notches of one round would add to the next.
        SendMessageA(window, WM_CHAR, '0', 0);
        send(WM_MOUSEMOVE, 0, 450, 100);
        if (notches > 0)
            send(WM_MOUSEWHEEL, notch(notches * 120), 450, 100);
        const std::vector<std::uint32_t> pixels = picture();
        // Panel 2's legend box, canvas (1130 .. 1190, 270 .. 390): half a
        // pixel per canvas unit here, inside its outline.
        int marked = 0;
        // The box is 565 to 595 by 135 to 195 in pixels; staying about 2 pixels in leaves out its
        // outline.
        for (int y = 137; y < 194; ++y)
            for (int x = 567; x < 594; ++x)
                marked += pixels[static_cast<std::size_t>(y * width + x)] != 0xFFFFFF ? 1 : 0;
        EXPECT_EQ(marked, 0);
    }
}

TEST_F(ViewWindow, HoverRingsTheNodeInAllFourPanelsAndItsTooltipFollows)
{
    const NetworkMap& map = state.shown().map;
    const MapPoint centre = map.centres.at(3);
    const std::vector<std::uint32_t> first = picture();
    send(WM_MOUSEMOVE, 0, static_cast<int>(centre.x / 2), static_cast<int>(centre.y / 2));
    ASSERT_EQ(state.viewing().hoveredNode(), 3);
    const std::vector<std::uint32_t> ringed = picture();
    // The ring's orange beside the node in every panel.
    for (int p = 0; p < 4; ++p) {
        int orange = 0;
        // 25 by 25 pixels about the centre, 50 canvas units each way; the bounds check drops what
        // falls outside the window.
        for (int dy = -12; dy <= 12; ++dy)
            for (int dx = -12; dx <= 12; ++dx) {
                const int x = static_cast<int>((centre.x + 600 * (p % 2)) / 2) + dx;
                const int y = static_cast<int>((centre.y + 400 * (p / 2)) / 2) + dy;
                if (x >= 0 && y >= 0 && x < width && y < height)
                    orange += ringed[y * width + x] == 0xFF8C00;
            }
        EXPECT_GT(orange, 0) << "panel " << p;
    }
    send(WM_TIMER, 1, 0, 0);
    const std::vector<std::uint32_t> tooltip = picture();
    // The ring is in both pictures, so what differs is the tooltip; more than 500 pixels means a
    // box and not a stray mark.
    int changed = 0;
    for (std::size_t i = 0; i < tooltip.size(); ++i)
        changed += tooltip[i] != ringed[i];
    EXPECT_GT(changed, 500);
    send(WM_MOUSELEAVE, 0, 0, 0);
    EXPECT_EQ(picture(), first);
}

TEST(ViewClick, AClickInACloserViewAsksForTheNodeDrawnUnderIt)
{
    registerMainWindowClass(nullptr);
    std::vector<std::pair<int, int>> asked;
    GroupRequests requests;
    requests.toggleMember = [&](int tree, int node) -> std::optional<WindowInput> {
        asked.emplace_back(tree, node);
        return std::nullopt;
    };
    WindowInput input;
    input.map = layoutNetwork(loadTopology((testsupport::zooFolder() / "Abilene.gml").string()));
    MainWindowState state(input, {}, requests);
    constexpr int width = 1200, height = 800;  // one pixel per canvas unit
    HWND window = offscreen::createWindow(mainWindowClassName, width, height, offscreen::SurfaceKind::Image, nullptr,
                                          &state);
    ASSERT_NE(window, nullptr);
    const auto send = [&](UINT message, WPARAM wParam, int x, int y) {
        SendMessageA(window, message, wParam, MAKELPARAM(x, y));
    };
    // Two notches in about the middle of the bottom right panel, then a
    // click on every node the view still shows well inside the panel.
    send(WM_MOUSEMOVE, 0, 900, 600);
    send(WM_MOUSEWHEEL, static_cast<WPARAM>(static_cast<WORD>(2 * WHEEL_DELTA)) << 16, 900, 600);
    const PanelView view = state.viewing().view();
    ASSERT_FALSE(view.whole());
    std::vector<std::pair<int, int>> expected;
    for (int n = 0; n < static_cast<int>(input.map.centres.size()); ++n) {
        const MapPoint at = view.shown(input.map.centres[n]);
        // Leaves out nodes at the edge and, past 500, those near where a multicast panel has its
        // legend box, 530 to 590 in the top right one.
        if (at.x < 30 || at.x > 500 || at.y < 30 || at.y > 330)
            continue;
        const NodeHit hit(input.map);
        // Cutting to whole pixels moves the click by less than one unit; read at the pixel's
        // middle it is at most half a unit off the node each way.
        const int x = 600 + static_cast<int>(at.x), y = 400 + static_cast<int>(at.y);
        if (hit.under(view, {at.x, at.y}, pickRadius(input.map)) != n)
            continue;  // another node as near
        send(WM_MOUSEMOVE, 0, x, y);
        send(WM_LBUTTONDOWN, MK_LBUTTON, x, y);
        send(WM_LBUTTONUP, 0, x + 1, y - 1);
        // The bottom right panel is panel 3, which shows tree 2.
        expected.emplace_back(2, n);
    }
    // Two empty lists would also be equal, so at least three clicks have to have been made.
    EXPECT_GE(expected.size(), 3u);
    EXPECT_EQ(asked, expected);
    // The window points to state, a local of this test, so it is destroyed before state goes out
    // of scope.
    offscreen::destroyWindow(window);
}

}  // namespace
