// Clipping and saved DC states: a picture drawn under a clip rectangle is
// the unclipped picture inside the rectangle and untouched outside it, for
// every way the layer draws (Cairo strokes and fills, strokes on the pixel
// grid, strokes blended straight into the image, text).

#include <string>
#include <vector>

#include "tests/platform/gdi_test_support.h"

namespace {

using gditest::geometricPen;
using gditest::rgb;
using gditest::Selected;
using gditest::white;

constexpr int size = 200;

// Every kind of stroke, fill and text the layer draws, across the whole image.
void drawScene(HDC dc) {
    Selected pen(dc, geometricPen(PS_SOLID, 3, RGB(200, 0, 0)));
    Selected brush(dc, CreateSolidBrush(RGB(0, 0, 220)));
    MoveToEx(dc, 2, 5, nullptr);
    LineTo(dc, 197, 160);   // slanted: blended into the image
    MoveToEx(dc, 0, 100, nullptr);
    LineTo(dc, 199, 100);   // on the pixel grid
    Ellipse(dc, 30, 30, 170, 170);
    Rectangle(dc, 60, 60, 95, 95);
    BeginPath(dc);
    MoveToEx(dc, 190, 10, nullptr);
    LineTo(dc, 10, 190);
    EndPath(dc);
    StrokePath(dc);
    {
        Selected dashed(dc, geometricPen(PS_DASH, 2, RGB(0, 120, 0)));
        MoveToEx(dc, 5, 140, nullptr);
        LineTo(dc, 195, 60);  // dashed: Cairo's own stroke
    }
    SetBkMode(dc, OPAQUE);
    SetBkColor(dc, RGB(250, 250, 0));
    TextOutA(dc, 8, 112, "Clip 12345 clip", 15);
}

struct ClipCase {
    const char* name;
    int mapScale;        // logical units per device pixel, 1: MM_TEXT
    RECT first;          // logical
    RECT second;         // logical, intersected with the first; empty: none
    RECT expected;       // device pixels drawn
};

const ClipCase clipCases[] = {
    {"OneRectangle", 1, {40, 70, 150, 130}, {0, 0, 0, 0}, {40, 70, 150, 130}},
    {"TwoIntersect", 1, {20, 20, 150, 150}, {100, 0, 200, 120}, {100, 20, 150, 120}},
    {"ReachesPastTheImage", 1, {-50, 150, 300, 400}, {0, 0, 0, 0}, {0, 150, 200, 200}},
    {"ScaledLogicalUnits", 2, {80, 140, 300, 260}, {0, 0, 0, 0}, {40, 70, 150, 130}},
    {"Disjoint", 1, {0, 0, 50, 50}, {60, 60, 100, 100}, {0, 0, 0, 0}},
};

class Clipping : public ::testing::TestWithParam<ClipCase> {};

TEST_P(Clipping, ClippedPictureIsTheWholeOneInsideAndBlankOutside) {
    const ClipCase& c = GetParam();
    HDC whole = offscreen::createImageDC(size, size);
    HDC clipped = offscreen::createImageDC(size, size);
    // The clip asked in logical units stays in device pixels when the
    // mapping changes afterwards.
    if (c.mapScale != 1) {
        SetMapMode(clipped, MM_ANISOTROPIC);
        SetWindowExtEx(clipped, c.mapScale, c.mapScale, nullptr);
        SetViewportExtEx(clipped, 1, 1, nullptr);
    }
    const bool empty = c.expected.right <= c.expected.left;
    EXPECT_NE(IntersectClipRect(clipped, c.first.left, c.first.top, c.first.right, c.first.bottom), ERROR);
    if (c.second.right > c.second.left) {
        EXPECT_EQ(IntersectClipRect(clipped, c.second.left, c.second.top, c.second.right, c.second.bottom),
                  empty ? NULLREGION : SIMPLEREGION);
    }
    RECT box{};
    EXPECT_EQ(GetClipBox(clipped, &box), empty ? NULLREGION : SIMPLEREGION);
    if (!empty) {
        EXPECT_EQ(box.left, c.expected.left * c.mapScale);
        EXPECT_EQ(box.bottom, c.expected.bottom * c.mapScale);
    }
    SetMapMode(clipped, MM_TEXT);
    drawScene(whole);
    drawScene(clipped);

    int inside = 0;
    int inkedInside = 0;
    for (int y = 0; y < size; ++y) {
        for (int x = 0; x < size; ++x) {
            const bool in = x >= c.expected.left && x < c.expected.right && y >= c.expected.top &&
                            y < c.expected.bottom;
            const std::uint32_t expected = in ? offscreen::pixel(whole, x, y) : white;
            ASSERT_EQ(offscreen::pixel(clipped, x, y), expected) << "at " << x << "," << y;
            inside += in;
            inkedInside += in && expected != white;
        }
    }
    if (!empty) {
        EXPECT_GT(inkedInside, inside / 20) << "the scene draws inside the clip";
    }
    offscreen::savePng(clipped, (gditest::pictureDir() / (std::string("Clipping.") + c.name + ".png")).c_str());
    offscreen::deleteImageDC(whole);
    offscreen::deleteImageDC(clipped);
}

INSTANTIATE_TEST_SUITE_P(Cases, Clipping, ::testing::ValuesIn(clipCases),
                         [](const auto& info) { return std::string(info.param.name); });

using SavedStates = gditest::ImageDC;

// RestoreDC brings back the clip, the objects and the colours of a SaveDC
// level, and drops the levels above it; a level that is not saved fails.
TEST_F(SavedStates, RestoreBringsBackClipObjectsAndColours) {
    HPEN red = geometricPen(PS_SOLID, 1, RGB(255, 0, 0));
    HPEN blue = geometricPen(PS_SOLID, 1, RGB(0, 0, 255));
    HGDIOBJ original = SelectObject(dc, red);
    EXPECT_EQ(SaveDC(dc), 1);
    IntersectClipRect(dc, 0, 0, 100, 200);
    SetTextColor(dc, RGB(0, 128, 0));
    EXPECT_EQ(SaveDC(dc), 2);
    IntersectClipRect(dc, 0, 0, 50, 200);
    SelectObject(dc, blue);
    EXPECT_EQ(SaveDC(dc), 3);

    MoveToEx(dc, 0, 10, nullptr);
    LineTo(dc, 200, 10);
    EXPECT_EQ(at(40, 10), 0x0000FFu);
    EXPECT_EQ(at(60, 10), white) << "the second clip";

    EXPECT_TRUE(RestoreDC(dc, -2)) << "back to level 2: the state before the second clip";
    EXPECT_FALSE(RestoreDC(dc, 3)) << "level 3 went with it";
    EXPECT_EQ(SetTextColor(dc, 0), RGB(0, 128, 0));
    MoveToEx(dc, 0, 20, nullptr);
    LineTo(dc, 200, 20);
    EXPECT_EQ(at(60, 20), 0xFF0000u) << "the red pen and the first clip";
    EXPECT_EQ(at(120, 20), white);
    EXPECT_TRUE(DeleteObject(blue)) << "blue is no longer selected";

    EXPECT_TRUE(RestoreDC(dc, 1));
    MoveToEx(dc, 0, 30, nullptr);
    LineTo(dc, 200, 30);
    EXPECT_EQ(at(150, 30), 0xFF0000u) << "no clip at level 1";
    EXPECT_FALSE(RestoreDC(dc, -1)) << "nothing saved any more";
    EXPECT_FALSE(RestoreDC(dc, 0));
    SelectObject(dc, original);
    DeleteObject(red);
}

TEST_F(SavedStates, ClipCallsGoIntoTheJournal) {
    offscreen::startJournal(dc);
    SaveDC(dc);
    IntersectClipRect(dc, 1, 2, 30, 40);
    RestoreDC(dc, -1);
    std::vector<std::string> calls;
    for (const offscreen::JournalEntry& entry : offscreen::journal(dc)) calls.push_back(entry.call);
    EXPECT_EQ(calls, (std::vector<std::string>{"SaveDC", "IntersectClipRect", "RestoreDC"}));
    EXPECT_EQ(offscreen::journal(dc)[1].args, (std::vector<long long>{1, 2, 30, 40}));
    EXPECT_EQ(offscreen::journal(dc)[2].args, (std::vector<long long>{-1}));
}

}  // namespace
