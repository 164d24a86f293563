// The main window's paint, checked through the journal of the calls its
// device context receives and through the pixels of an offscreen window.

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "display/window_input.h"
#include "display/main_window.h"
#include "layout/bundled_map.h"
#include "platform/offscreen.h"
#include "tests/app/app_test_support.h"
#include "tests/display/paint_journal.h"

namespace {

using namespace displaytest;
using offscreen::JournalEntry;

// Paints the main window offscreen and checks the result in two ways: through the journal of
// drawing calls, by count, order and arguments, and through the pixels in the window. Tests fill
// the fixture's input with trees, call paint() and filter the journal with helpers such as
// callsNamed and textsOf. The canvas is 1200 by 800 units in four panels of 600 by 400: the
// spanning tree in panel 1, the group trees in panels 2 to 4. Node indices start at 0, the numbers
// drawn at 1. Expected counts build on the map without trees: 84 link segments, 56 node circles
// and 45 texts.
constexpr long long roundGeometric = PS_GEOMETRIC | PS_ENDCAP_ROUND | PS_JOIN_ROUND;

// Adds nothing to PaintedWindow; it names the suite and is the base of the parameterised and pixel
// fixtures below.
class FourPanelPaint : public displaytest::PaintedWindow {
protected:
};

// The spanning tree of the bundled network, in acceptance order.
const std::vector<int> bundledTreeFrom = {11, 12, 8, 1, 3, 6, 7, 4, 10, 8, 1, 0, 4};
// Read in step with bundledTreeFrom: slot r is the edge from bundledTreeFrom[r] to
// bundledTreeTo[r], so both lists need the same length and order. Fourteen nodes make 13 edges;
// slot 0 is 11 to 12, which the map shows as nodes 12 and 13.
const std::vector<int> bundledTreeTo = {12, 13, 11, 2, 4, 7, 8, 6, 11, 9, 3, 1, 5};

// An input as a run on the bundled network makes it: its spanning tree, and
// tree 1 of three members 12, 3, 7 (as drawn), source 3, with the edges 3-7
// and 7-12 in slots 0 and 2 and a pruned slot 1 between (13 slots). Trees 2
// and 3 hold no group.
void fillTreeOne(WindowInput& input)
{
    // Whatever the input held before is replaced, here and by the assign below, so changes a test
    // makes to the trees must come after this call.
    input.spanningTree.clear();
    for (std::size_t r = 0; r < bundledTreeFrom.size(); ++r)
        input.spanningTree.push_back({bundledTreeFrom[r], bundledTreeTo[r]});
    input.multicastTrees.assign(multicastPanelCount, ShownGroupTree{});
    // Taken once the list has its final size; growing the list while this reference is in use
    // could leave it dangling.
    ShownGroupTree& tree = input.multicastTrees[0];
    tree.members = {12, 3, 7};
    tree.source = 3;
    // A default TreeLink is a pruned slot and draws nothing. Slot 1 stays one, which shows that a
    // gap is passed over and does not end the tree.
    tree.links.assign(13, TreeLink{});
    tree.links[0] = {3, 7};
    tree.links[2] = {7, 12};
}

// fillTreeOne, and trees 2 and 3 of one member each, node 10, their source.
void fillEveryTree(WindowInput& input)
{
    fillTreeOne(input);
    // Starts at 1 because tree 0 is already filled. These trees have no links, so each shows just
    // a member circle and its source mark.
    for (int k = 1; k < multicastPanelCount; ++k) {
        input.multicastTrees[k].members = {9};
        input.multicastTrees[k].source = 9;
    }
}

TEST_F(FourPanelPaint, LabelsAndNodeNumbersStandWhereTheIntegerArithmeticPutsThem)
{
    const std::vector<TextAt> texts = textsOf(paint());
    // Panels lie 600 units apart across and 400 down, so the title at (210, 360) in panel 1 stands
    // at (810, 760) in panel 4. The literals are split after an escape because \x takes in every
    // hex digit that follows: "\xFC" joined to "c" would be read as one longer number.
    const TextAt expected[] = {
        {"1100", 68, 163},  // link 1: -116 / 6 truncates to -19
        {"1600", 95, 220},  // link 2
        {"600 ", 81, 259},  // link 4, blank included
        {"1", 97, 91},
        {"10", 444, 293},
        {"14", 554, 114},
        {"En k\xFC" "c\xFC" "k kapsayan agac", 210, 360},
        {"1. Coga g\xF6" "nderim agaci", 810, 360},
        {"2. Coga g\xF6" "nderim agaci", 210, 760},
        {"3. Coga g\xF6" "nderim agaci", 810, 760},
        {"Secilen", 1140, 245},
        {"d\xFC" "g\xFC" "mler", 540, 655},
    };
    for (const TextAt& text : expected)
        EXPECT_NE(std::find(texts.begin(), texts.end(), text), texts.end()) << ::testing::PrintToString(text);
    // The search above accepts surplus texts; the count does not. There are 21 link labels and 14
    // node numbers, each drawn once, and two legend words in each of three boxes.
    EXPECT_EQ(texts.size(), 4u + 21 + 14 + 6) << "titles, labels, node numbers, legend words";
}

// The bundled network with link 1 - 8 at 2900 instead of 2800: the fixed
// places, and its label reads 2900 where the table's 2800 stood.
TEST_F(FourPanelPaint, TheBundledMapsLabelsAreItsOwnWeights)
{
    Topology topology;
    topology.nodeCount = mapNodeCount;
    topology.nodes.resize(mapNodeCount);
    // The map's tables count nodes from 1, the topology from 0, hence the subtraction. Index 2 is
    // link 3, the one given another weight. std::stod stops at the first character that is no part
    // of a number, so a label with a trailing blank such as "600 " gives 600.
    for (int i = 0; i < mapLinkCount; ++i)
        topology.links.push_back({linkFrom[i] - 1, linkTo[i] - 1, i == 2 ? 2900.0 : std::stod(linkLabel[i])});
    input.map = layoutNetwork(topology);
    const std::vector<TextAt> texts = textsOf(paint());
    // Link 3 between (89, 86) and (364, 133): (226 + 27, 109 + 7).
    for (const TextAt& text : {TextAt{"2900", 253, 116}, TextAt{"1100", 68, 163}, TextAt{"600 ", 81, 259}})
        EXPECT_NE(std::find(texts.begin(), texts.end(), text), texts.end()) << ::testing::PrintToString(text);
    EXPECT_EQ(std::count_if(texts.begin(), texts.end(), [](const TextAt& t) { return t.text == "2800"; }), 0);
    // The total is that of the unchanged map, so the new label took the old one's place and was
    // not added to it.
    EXPECT_EQ(texts.size(), 4u + 21 + 14 + 6);
}

TEST_F(FourPanelPaint, MemberListIsDrawnSortedAndTheInputStaysAsGiven)
{
    fillTreeOne(input);

    const std::vector<JournalEntry> first = paint();
    // The indices 12, 3, 7 are listed as 4, 8, 13: sorted as numbers, since as text "13" would
    // come first. Lines are 10 units apart, and the two-digit number starts 5 units further left
    // so that the last digits line up.
    const std::vector<TextAt> expected = {{"4", 1155, 270}, {"8", 1155, 280}, {"13", 1150, 290}};
    EXPECT_EQ(memberListTexts(first), expected);
    // Sorting for the legend must not reach the stored group, because its order decides the order
    // of the member circles.
    EXPECT_EQ(state.shown().multicastTrees[0].members, (std::vector<int>{12, 3, 7})) << "the group in draw order";
    EXPECT_EQ(state.shown().multicastTrees[0].source, 3);

    // A second paint draws the member circles in draw order again, node 13 first.
    const std::vector<JournalEntry> second = paint();
    EXPECT_EQ(memberListTexts(second), expected);
    // Calls 0 to 55 are the node circles, 14 in each of four panels, so 56 is the first member
    // circle.
    EXPECT_EQ(callsNamed(second, "Arc").at(56).args, callsNamed(first, "Arc").at(56).args);
}

TEST_F(FourPanelPaint, DrawsInTheFixedOrder)
{
    fillTreeOne(input);
    // Tree 3 has a source that is not among its members and two pruned slots; tree 2 stays empty.
    input.multicastTrees[2].members = {13};
    input.multicastTrees[2].source = 0;
    input.multicastTrees[2].links.assign(2, TreeLink{});

    // One pen draws both rings and one brush fills the disc. Each is replaced in the context
    // before it is deleted, because GDI does not delete a pen or brush that is still selected.
    const std::vector<std::string> sourceMark = {"ExtCreatePen", "SelectObject", "Arc*2", "CreateSolidBrush",
                                                 "SelectObject", "Ellipse",      "SelectObject", "DeleteObject",
                                                 "SelectObject", "DeleteObject"};
    // StrokePath inks the path with the pen selected at that moment, so the pen can be put back
    // and deleted only afterwards.
    const std::vector<std::string> stroke = {"EndPath", "StrokePath", "SelectObject", "DeleteObject"};
    std::vector<std::string> expected = {"SetMapMode", "SetWindowExtEx", "SetViewportExtEx"};
    auto add = [&](std::initializer_list<std::vector<std::string>> parts) {
        for (const auto& part : parts)
            expected.insert(expected.end(), part.begin(), part.end());
    };
    // Segment stands for a MoveToEx with its LineTo, and *84 for that many in a row: 21 links in
    // four panels, all in one path.
    add({{"ExtCreatePen", "SelectObject", "BeginPath", "Segment*84"}, stroke});      // 2. links
    add({{"SetTextColor", "TextOutA*4"}});                                            // 3. titles
    add({{"ExtCreatePen", "SelectObject", "BeginPath", "Arc*56"}, stroke});          // 4. node circles
    // The path is begun before its pen exists here, unlike for the links. That works because the
    // pen matters only when the path is stroked.
    add({{"BeginPath", "ExtCreatePen", "SelectObject", "Rectangle*4"}, stroke});     // 5. frames
    add({{"BeginPath", "ExtCreatePen", "SelectObject", "Segment*13"}, stroke});      // 6. spanning tree
    add({{"ExtCreatePen", "SelectObject", "BeginPath", "Arc*3", "Segment*2"}, stroke, sourceMark});   // 7. tree 1
    // The pen and the path calls are made even when the tree puts nothing in the path.
    add({{"ExtCreatePen", "SelectObject", "BeginPath"}, stroke});                  // tree 2: no group, no mark
    // The one Arc before the stroke is the member's circle; the pruned slots add no segment. The
    // source gets its mark although it is no member.
    add({{"ExtCreatePen", "SelectObject", "BeginPath", "Arc"}, stroke, sourceMark});  // tree 3: slots 0 to 0
    // 35 texts are the 21 link labels and 14 node numbers.
    add({{"SetTextColor", "CreateFontA", "SelectObject", "SetBkMode", "TextOutA*35", "SelectObject",
          "DeleteObject"}});                                                          // 8.-9. labels, numbers
    add({{"BeginPath", "ExtCreatePen", "SelectObject", "Rectangle*3"}, stroke});     // 10. legend boxes
    // Ten texts are the six legend words, three members of tree 1 and one of tree 3.
    add({{"SetTextColor", "CreateFontA", "SelectObject", "TextOutA*10", "SelectObject", "DeleteObject"}});  // 11.-12.

    EXPECT_EQ(outline(paint()), expected);
}

TEST_F(FourPanelPaint, MapsTheCanvasOntoTheClientArea)
{
    // 640 by 480 scales the axes differently, by 0.53 across and 0.6 down, which needs the
    // anisotropic mode. The mode is set first because GDI ignores the two extent calls under its
    // fixed mappings.
    const std::vector<JournalEntry> journal = paint(640, 480);
    ASSERT_GE(journal.size(), 3u);
    EXPECT_EQ(journal[0].call, "SetMapMode");
    EXPECT_EQ(journal[0].args, std::vector<long long>{MM_ANISOTROPIC});
    EXPECT_EQ(journal[1].args, (std::vector<long long>{1200, 800}));
    EXPECT_EQ(journal[2].args, (std::vector<long long>{640, 480}));
    EXPECT_EQ(state.clientWidth(), 640);
    EXPECT_EQ(state.clientHeight(), 480);
}

TEST_F(FourPanelPaint, PensBrushesAndFontsHaveTheirArguments)
{
    // A source mark creates a dashed pen and a brush, so every tree needs a source for the full
    // lists below.
    fillEveryTree(input);
    const std::vector<JournalEntry> journal = paint();

    struct Pen {
        long long style;
        long long width;
        COLORREF colour;
    };
    const long long solid = roundGeometric | PS_SOLID;
    const long long dashed = roundGeometric | PS_DASH;
    // In order of creation: links, node circles, frames and spanning tree, then a solid pen for
    // each tree followed by the dashed one for its source rings, and last the thinner pen of the
    // legend boxes. That makes 4 + 3 * 2 + 1 = 11.
    const Pen expectedPens[] = {
        {solid, 2, RGB(220, 220, 220)}, {solid, 2, RGB(200, 200, 200)}, {solid, 2, RGB(0, 0, 0)},
        {solid, 2, RGB(0, 255, 255)},   {solid, 2, RGB(0, 255, 0)},     {dashed, 2, RGB(0, 255, 0)},
        {solid, 2, RGB(0, 0, 255)},     {dashed, 2, RGB(0, 0, 255)},    {solid, 2, RGB(255, 0, 0)},
        {dashed, 2, RGB(255, 0, 0)},    {solid, 1, RGB(0, 0, 0)},
    };
    const std::vector<JournalEntry> pens = callsNamed(journal, "ExtCreatePen");
    // Stops the test on a mismatch, since the loop uses the journal's count to index the expected
    // table.
    ASSERT_EQ(pens.size(), std::size(expectedPens));
    for (std::size_t i = 0; i < pens.size(); ++i) {
        const Pen& pen = expectedPens[i];
        EXPECT_EQ(pens[i].args, (std::vector<long long>{pen.style, pen.width, pen.colour})) << "pen " << i + 1;
    }

    std::vector<long long> brushColours;
    for (const JournalEntry& brush : callsNamed(journal, "CreateSolidBrush"))
        brushColours.push_back(brush.args.at(0));
    EXPECT_EQ(brushColours, (std::vector<long long>{RGB(0, 255, 0), RGB(0, 0, 255), RGB(255, 0, 0)}));

    const std::vector<JournalEntry> fonts = callsNamed(journal, "CreateFontA");
    ASSERT_EQ(fonts.size(), 2u);
    // The first font is for labels and node numbers, the second for the legends; only their weight
    // differs.
    const long long weights[] = {FW_HEAVY, FW_BOLD};
    for (std::size_t i = 0; i < 2; ++i) {
        EXPECT_EQ(fonts[i].args, (std::vector<long long>{12, 5, 0, 0, weights[i], 0, 0, 0, DEFAULT_CHARSET,
                                                         OUT_DEFAULT_PRECIS, CLIP_DEFAULT_PRECIS, PROOF_QUALITY, 0}));
        EXPECT_EQ(fonts[i].text, "Arial");
    }

    std::vector<long long> textColours;
    for (const JournalEntry& colour : callsNamed(journal, "SetTextColor"))
        textColours.push_back(colour.args.at(0));
    // Black for the titles, grey for labels and node numbers, and black again for the legends.
    EXPECT_EQ(textColours, (std::vector<long long>{RGB(0, 0, 0), RGB(102, 102, 102), RGB(0, 0, 0)}));
    EXPECT_EQ(callsNamed(journal, "SetBkMode").at(0).args, std::vector<long long>{TRANSPARENT});
}

// Inputs that hold no tree: none at all, and three runs that drew no group
// (every slot 0 and 0). Neither draws a tree segment, a source mark or a
// member list.
struct EmptyRecordsCase {
    // Becomes part of the test's name, so it must be unique in its table and made of letters,
    // digits or underscores.
    const char* what;
    // A plain function pointer, to which a lambda converts only if it captures nothing.
    void (*fill)(WindowInput&);
};

// GoogleTest finds this through the argument's namespace and prints the case's name in place of
// its raw bytes.
void PrintTo(const EmptyRecordsCase& c, std::ostream* out) { *out << c.what; }

class FourPanelPaintEmptyRecords : public FourPanelPaint, public ::testing::WithParamInterface<EmptyRecordsCase> {};

TEST_P(FourPanelPaintEmptyRecords, DrawTheMapOnly)
{
    GetParam().fill(input);
    const std::vector<JournalEntry> journal = paint();

    EXPECT_EQ(callsNamed(journal, "MoveToEx").size(), 84u) << "the links of the map, no tree segment";
    EXPECT_EQ(callsNamed(journal, "Arc").size(), 56u) << "the node circles, no ring";
    EXPECT_TRUE(callsNamed(journal, "Ellipse").empty()) << "no source disc";
    EXPECT_TRUE(callsNamed(journal, "CreateSolidBrush").empty());
    EXPECT_TRUE(memberListTexts(journal).empty());
    EXPECT_EQ(textsOf(journal).size(), 4u + 21 + 14 + 6) << "titles, labels, node numbers, legend words";
}

const EmptyRecordsCase emptyRecordsCases[] = {
    {"NoTree", [](WindowInput&) {}},
    {"NoGroupDrawn",
     [](WindowInput& input) {
         // Lists of full length whose slots are all pruned, where NoTree leaves the lists empty.
         // Both must give the same picture.
         input.spanningTree.assign(13, TreeLink{});
         input.multicastTrees.assign(multicastPanelCount, ShownGroupTree{});
         for (ShownGroupTree& tree : input.multicastTrees)
             tree.links.assign(13, TreeLink{});
     }},
};

INSTANTIATE_TEST_SUITE_P(Records, FourPanelPaintEmptyRecords, ::testing::ValuesIn(emptyRecordsCases),
                         [](const auto& info) { return std::string(info.param.what); });

TEST_F(FourPanelPaint, TreeEdgesAndSourceRingsUseTheMapPositions)
{
    fillTreeOne(input);
    const std::vector<JournalEntry> journal = paint();

    const std::vector<JournalEntry> moves = callsNamed(journal, "MoveToEx");
    const std::vector<JournalEntry> lines = callsNamed(journal, "LineTo");
    // Calls 0 to 83 are links, 84 to 96 the spanning tree, 97 and 98 tree 1. A drawn position is
    // the map's plus 10 each way plus the panel's origin: 511 + 10 = 521 in panel 1, 141 + 10 +
    // 600 = 751 in panel 2.
    ASSERT_EQ(moves.size(), 84u + 13u + 2u);
    // Spanning-tree slot 0: node 12 (511, 46) to node 13 (522, 205) in panel 1.
    EXPECT_EQ(moves[84].args, (std::vector<long long>{521, 56}));
    EXPECT_EQ(lines[84].args, (std::vector<long long>{532, 215}));
    // Slot 0: node 4 (141, 161) to node 8 (364, 133) in panel 2; slot 1 is
    // pruned and not drawn; slot 2: node 8 to node 13 (522, 205).
    EXPECT_EQ(moves[97].args, (std::vector<long long>{751, 171}));
    EXPECT_EQ(lines[97].args, (std::vector<long long>{974, 143}));
    EXPECT_EQ(moves[98].args, (std::vector<long long>{974, 143}));
    EXPECT_EQ(lines[98].args, (std::vector<long long>{1132, 215}));

    const std::vector<JournalEntry> arcs = callsNamed(journal, "Arc");
    // 56 node circles, then tree 1's three member circles and its two rings.
    ASSERT_GE(arcs.size(), 61u);
    // The first four values are the box around the circle: centre (1132, 215) and radius 10. The
    // last four are the start and end points of the arc; as they coincide, GDI draws the full
    // circle.
    EXPECT_EQ(arcs[56].args, (std::vector<long long>{1122, 205, 1142, 225, 20, 20, 20, 20}));  // node 13, drawn first
    // The rings lie around the source at (751, 171) with radius 15 here and 20 in the next line.
    EXPECT_EQ(arcs[59].args, (std::vector<long long>{736, 156, 766, 186, 20, 20, 20, 20}));
    EXPECT_EQ(arcs[60].args, (std::vector<long long>{731, 151, 771, 191, 20, 20, 20, 20}));
}

TEST_F(FourPanelPaint, ReleasesEveryObjectAndGivesTheContextBackAsItWas)
{
    fillEveryTree(input);
    const int before = offscreen::liveObjectCount();
    const std::vector<JournalEntry> journal = paint();
    expectObjectsReleased(journal);
    EXPECT_EQ(offscreen::liveObjectCount(), before);
    // Eleven pens, three brushes and two fonts.
    EXPECT_EQ(callsNamed(journal, "DeleteObject").size(), 11u + 3u + 2u);
}

// Records that a larger topology could leave: each is skipped, not read
// outside its table, and the rest of the picture is drawn as usual.
struct OutOfRangeCase {
    const char* what;
    // Runs on an input that fillTreeOne has filled, so it may index the slots and members set
    // there.
    void (*spoil)(WindowInput&);
    std::size_t moves;        // MoveToEx calls of the whole paint
    std::size_t arcs;         // Arc calls
    std::size_t ellipses;     // source discs
    std::size_t listed;       // member list lines
};

void PrintTo(const OutOfRangeCase& c, std::ostream* out) { *out << c.what; }

class FourPanelPaintOutOfRange : public FourPanelPaint, public ::testing::WithParamInterface<OutOfRangeCase> {};

// With the input filled as above: 84 + 13 + 2 segments, 56 + 3 + 2 arcs,
// 1 disc, 3 list lines. More trees than panels draw the first three only.
const OutOfRangeCase outOfRangeCases[] = {
    {"SpanningTreeNode14", [](WindowInput& in) { in.spanningTree[4].to = 14; }, 98, 61, 1, 3},
    {"SpanningTreeNodeNegative", [](WindowInput& in) { in.spanningTree[0].from = -1; }, 98, 61, 1, 3},
    {"SpanningTreeShorter", [](WindowInput& in) { in.spanningTree.resize(5); }, 91, 61, 1, 3},
    {"TreeEdgeNode20", [](WindowInput& in) { in.multicastTrees[0].links[2].to = 20; }, 98, 61, 1, 3},
    {"TreeSlotsFewer", [](WindowInput& in) { in.multicastTrees[0].links.resize(1); }, 98, 61, 1, 3},
    {"TreeSlotsMore", [](WindowInput& in) { in.multicastTrees[0].links.resize(40); }, 99, 61, 1, 3},
    {"MemberNode14", [](WindowInput& in) { in.multicastTrees[0].members[0] = 14; }, 99, 60, 1, 2},
    {"MemberNodeNegative", [](WindowInput& in) { in.multicastTrees[0].members[2] = -3; }, 99, 60, 1, 2},
    {"FifteenMembers", [](WindowInput& in) { in.multicastTrees[0].members.resize(15, 14); }, 99, 61, 1, 3},
    {"SourceNode14", [](WindowInput& in) { in.multicastTrees[0].source = 14; }, 99, 59, 0, 3},
    {"SourceNodeNegative", [](WindowInput& in) { in.multicastTrees[0].source = -1; }, 99, 59, 0, 3},
    {"FourTrees", [](WindowInput& in) { in.multicastTrees.push_back(in.multicastTrees[0]); }, 99, 61, 1, 3},
};

// Valid indices are 0 to 13, so 14 is the first one past the map. Only the spoilt record may go
// missing: a spanning tree cut to 5 edges leaves 84 + 5 + 2 = 91 segments, and a source off the
// map takes two rings and the disc with it, 61 - 2 = 59 arcs. Twelve extra members with index 14
// change nothing.
TEST_P(FourPanelPaintOutOfRange, SkipsWhatHasNoPlaceOnTheMap)
{
    fillTreeOne(input);
    // Must follow fillTreeOne, which would otherwise overwrite the change.
    GetParam().spoil(input);
    const int before = offscreen::liveObjectCount();

    const std::vector<JournalEntry> journal = paint();

    EXPECT_EQ(callsNamed(journal, "MoveToEx").size(), GetParam().moves);
    EXPECT_EQ(callsNamed(journal, "Arc").size(), GetParam().arcs);
    EXPECT_EQ(callsNamed(journal, "Ellipse").size(), GetParam().ellipses);
    EXPECT_EQ(memberListTexts(journal).size(), GetParam().listed);
    EXPECT_EQ(callsNamed(journal, "TextOutA").size(), 45u + GetParam().listed);
    expectObjectsReleased(journal);
    EXPECT_EQ(offscreen::liveObjectCount(), before);
}

INSTANTIATE_TEST_SUITE_P(Records, FourPanelPaintOutOfRange, ::testing::ValuesIn(outOfRangeCases),
                         [](const auto& info) { return std::string(info.param.what); });

TEST_F(FourPanelPaint, EmptyClientAreaPaintsNothingAndLeavesTheContextSound)
{
    fillTreeOne(input);
    // Kept as the picture that the restored window has to show again.
    const std::vector<JournalEntry> full = paint();
    const int before = offscreen::liveObjectCount();

    // A minimised window: WM_SIZE with 0 by 0, then a paint.
    EXPECT_EQ(mainWindowProcedure(window, WM_SIZE, SIZE_MINIMIZED, MAKELPARAM(0, 0)), 0);
    offscreen::paint(window);
    // Not even the mapping calls are made, and nothing of the full paint before remains in the
    // journal.
    EXPECT_TRUE(offscreen::journal(window).empty());
    EXPECT_EQ(offscreen::liveObjectCount(), before);

    // Only the height is zero this time: one empty side is enough to skip the paint.
    mainWindowProcedure(window, WM_SIZE, SIZE_RESTORED, MAKELPARAM(1200, 0));
    offscreen::paint(window);
    EXPECT_TRUE(offscreen::journal(window).empty());

    // Restored: the same picture as before.
    EXPECT_EQ(mainWindowProcedure(window, WM_SIZE, SIZE_RESTORED, MAKELPARAM(1200, 800)), 0);
    offscreen::paint(window);
    const std::vector<JournalEntry> again = offscreen::journal(window);
    EXPECT_EQ(outline(again), outline(full));
    EXPECT_EQ(textsOf(again), textsOf(full));
}

TEST_F(FourPanelPaint, SizeMessageStoresTheClientSizeUnsigned)
{
    paint();
    // The width travels in the low 16 bits of the parameter. Read as a signed value, 0xFFFF would
    // be -1.
    EXPECT_EQ(mainWindowProcedure(window, WM_SIZE, SIZE_RESTORED, MAKELPARAM(0xFFFF, 37)), 0);
    EXPECT_EQ(state.clientWidth(), 65535);
    EXPECT_EQ(state.clientHeight(), 37);
}

TEST_F(FourPanelPaint, WindowWithoutAStateIsRefused)
{
    // No state is passed at creation, so the result must be null, not a window that has nothing to
    // paint from.
    EXPECT_EQ(offscreen::createWindow(mainWindowClassName, 100, 100), nullptr);
}

// Pixels of the painted picture at 1200 x 800, one device pixel per unit.
class FourPanelPicture : public FourPanelPaint {
protected:
    // True when some pixel within two of (x, y) has exactly the colour.
    bool colourNear(int x, int y, std::uint32_t rgb) const
    {
        // The margin takes up rounding and the width of a line, but the colour must match exactly,
        // so a blended edge pixel does not count.
        for (int dy = -2; dy <= 2; ++dy) {
            for (int dx = -2; dx <= 2; ++dx) {
                if (offscreen::pixel(window, x + dx, y + dy) == rgb)
                    return true;
            }
        }
        return false;
    }

    // Points of the circle around (x, y) with the given radius that show
    // the colour somewhere near them (a dashed ring shows it on its dashes).
    int pointsOnCircle(int x, int y, int radius, std::uint32_t rgb) const
    {
        int hits = 0;
        // Steps of 15 degrees give 24 points, the highest result possible. The tests ask for 8,
        // which leaves room for the gaps between dashes.
        for (int degrees = 0; degrees < 360; degrees += 15) {
            const double angle = degrees * 3.14159265358979 / 180;
            hits += colourNear(x + static_cast<int>(std::lround(radius * std::cos(angle))),
                               y + static_cast<int>(std::lround(radius * std::sin(angle))), rgb);
        }
        return hits;
    }

    bool darkNear(int x, int y) const
    {
        // Looks along one row only, which suits upright lines such as the side of a box. Dark
        // means each channel is below 160: a softened black line passes, while the pure tree
        // colours, with a channel at 255, and the light greys of the map do not.
        for (int dx = -1; dx <= 1; ++dx) {
            const std::uint32_t rgb = offscreen::pixel(window, x + dx, y);
            if ((rgb >> 16) < 160 && ((rgb >> 8) & 0xFF) < 160 && (rgb & 0xFF) < 160)
                return true;
        }
        return false;
    }
};

TEST_F(FourPanelPicture, TreesAppearInTheirColoursInTheirPanels)
{
    // Has to come before the loop, as it replaces the whole list of trees.
    fillTreeOne(input);
    for (int k = 1; k < 3; ++k) {
        input.multicastTrees[k].members = {13};  // trees 2 and 3: one member, node 14, its own source
        input.multicastTrees[k].source = 13;
    }
    // Spanning-tree slot 0: node 12 (511, 46) to node 13 (522, 205).
    paint();

    // Pixels hold red in the highest of the three bytes, the reverse of the values RGB() makes, so
    // blue is 0x0000FF here.
    const std::uint32_t cyan = 0x00FFFF, green = 0x00FF00, blue = 0x0000FF, red = 0xFF0000;
    EXPECT_TRUE(colourNear(526, 140, cyan)) << "spanning tree edge 12-13 in panel 1";
    EXPECT_FALSE(colourNear(1126, 140, cyan)) << "the spanning tree is drawn in panel 1 only";
    EXPECT_EQ(offscreen::pixel(window, 751, 171), green) << "source disc of tree 1 on node 4";
    // (862, 157) is the middle of the edge from (751, 171) to (974, 143).
    EXPECT_TRUE(colourNear(862, 157, green)) << "tree 1 edge 4-8";
    // The top of the circle: centre (1132, 215), radius 10.
    EXPECT_TRUE(colourNear(1132, 205, green)) << "member circle of node 13";
    EXPECT_GE(pointsOnCircle(751, 171, 15, green), 8) << "inner source ring of tree 1";
    EXPECT_GE(pointsOnCircle(751, 171, 20, green), 8) << "outer source ring of tree 1";
    // Node 14 stands at (559, 119) in panel 1, so 400 lower in panel 3 and another 600 to the
    // right in panel 4.
    EXPECT_EQ(offscreen::pixel(window, 559, 519), blue) << "source disc of tree 2 on node 14";
    EXPECT_GE(pointsOnCircle(559, 519, 20, blue), 8) << "outer source ring of tree 2";
    EXPECT_EQ(offscreen::pixel(window, 1159, 519), red) << "source disc of tree 3 on node 14";
    EXPECT_GE(pointsOnCircle(1159, 519, 15, red), 8) << "inner source ring of tree 3";
    EXPECT_EQ(pointsOnCircle(559, 119, 20, blue) + pointsOnCircle(559, 119, 20, red), 0) << "no ring in panel 1";
    EXPECT_TRUE(darkNear(10, 200)) << "frame of panel 1";
    EXPECT_TRUE(darkNear(1130, 330)) << "legend box of panel 2";
    // The same place as in the line above, one panel width of 600 to the left.
    EXPECT_FALSE(darkNear(530, 330)) << "panel 1 has no legend box";
}

}  // namespace
