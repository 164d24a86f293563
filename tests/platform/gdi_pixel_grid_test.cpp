// Horizontal and vertical strokes land on whole device pixels: a line is at
// least one pixel wide and solid in its colour, whatever the mapping; slanted
// lines and curves stay antialiased.

#include <string>
#include <vector>

#include "tests/platform/gdi_test_support.h"

namespace {

using gditest::geometricPen;
using gditest::ImageDC;
using gditest::rgb;
using gditest::Selected;
using gditest::white;

constexpr std::uint32_t black = 0x000000;

struct Span {
    int first, last;  // device pixels, inclusive
};

struct GridCase {
    const char* name;
    int viewportX, viewportY;  // the window extent is 1200 by 800
    DWORD penWidth;
    RECT box;                  // logical, as Rectangle receives it
    Span left, right, top, bottom;
};

// The panel frame and a legend box of the main window at the sizes it is
// shown at. A pen of w units is round(w * scale) pixels across, at least one.
const GridCase gridCases[] = {
    {"FrameAt900x600", 900, 600, 2, {10, 10, 590, 390}, {8, 9}, {442, 443}, {8, 9}, {292, 293}},
    {"LegendAt900x600", 900, 600, 1, {1130, 270, 1190, 390}, {848, 848}, {892, 892}, {203, 203}, {292, 292}},
    {"FrameAt600x400", 600, 400, 2, {10, 10, 590, 390}, {5, 5}, {294, 294}, {5, 5}, {194, 194}},
    {"LegendAt600x400", 600, 400, 1, {1130, 270, 1190, 390}, {565, 565}, {594, 594}, {135, 135}, {194, 194}},
    {"FrameAt1920x1080", 1920, 1080, 2, {10, 10, 590, 390}, {15, 17}, {942, 944}, {13, 15}, {525, 527}},
    {"LegendAt1920x1080", 1920, 1080, 1, {1130, 270, 1190, 390}, {1808, 1809}, {1903, 1904}, {365, 365}, {526, 526}},
};

class GridRectangle : public ImageDC, public ::testing::WithParamInterface<GridCase> {
protected:
    // The pixels from first - 2 to last + 2 along a row (or a column): black
    // exactly inside the span, white outside it.
    std::string crossing(Span span, int fixed, bool row) const {
        std::string found;
        for (int i = span.first - 2; i <= span.last + 2; ++i) {
            const std::uint32_t pixel = row ? at(i, fixed) : at(fixed, i);
            const bool inside = i >= span.first && i <= span.last;
            if (pixel != (inside ? black : white))
                found += " " + std::to_string(i) + ":" + std::to_string(pixel);
        }
        return found;
    }
};

TEST_P(GridRectangle, EachSideIsSolidBlackOnWholePixels) {
    const GridCase& c = GetParam();
    open(c.viewportX, c.viewportY);
    SetMapMode(dc, MM_ANISOTROPIC);
    SetWindowExtEx(dc, 1200, 800, nullptr);
    SetViewportExtEx(dc, c.viewportX, c.viewportY, nullptr);
    {
        Selected pen(dc, geometricPen(PS_SOLID | PS_ENDCAP_ROUND | PS_JOIN_ROUND, c.penWidth, RGB(0, 0, 0)));
        BeginPath(dc);
        Rectangle(dc, c.box.left, c.box.top, c.box.right, c.box.bottom);
        EndPath(dc);
        StrokePath(dc);
    }
    const int middleX = (c.left.last + c.right.first) / 2, middleY = (c.top.last + c.bottom.first) / 2;
    EXPECT_EQ(crossing(c.left, middleY, true), "") << "left side";
    EXPECT_EQ(crossing(c.right, middleY, true), "") << "right side";
    EXPECT_EQ(crossing(c.top, middleX, false), "") << "top side";
    EXPECT_EQ(crossing(c.bottom, middleX, false), "") << "bottom side";
    // Corners are whole: the pen's block at every corner pixel.
    for (const Span& column : {c.left, c.right}) {
        for (const Span& row : {c.top, c.bottom}) {
            for (int x = column.first; x <= column.last; ++x) {
                for (int y = row.first; y <= row.last; ++y) EXPECT_EQ(at(x, y), black) << x << ", " << y;
            }
        }
    }
}

INSTANTIATE_TEST_SUITE_P(Gdi, GridRectangle, ::testing::ValuesIn(gridCases),
                         [](const auto& info) { return std::string(info.param.name); });

class GridStroke : public ImageDC {
protected:
    void threeQuarterScale() {
        open(300, 300);
        SetMapMode(dc, MM_ANISOTROPIC);
        SetWindowExtEx(dc, 400, 400, nullptr);
        SetViewportExtEx(dc, 300, 300, nullptr);
    }
    // Pixels that are neither white nor the ink: the soft edges of antialiasing.
    int partial(std::uint32_t ink) const {
        int count = 0;
        for (int y = 0; y < height; ++y) {
            for (int x = 0; x < width; ++x) count += at(x, y) != white && at(x, y) != ink;
        }
        return count;
    }
};

TEST_F(GridStroke, SlantedLinesAndCurvesStayAntialiased) {
    threeQuarterScale();
    Selected pen(dc, geometricPen(PS_SOLID, 2, RGB(0, 0, 0)));
    MoveToEx(dc, 20, 20, nullptr);
    LineTo(dc, 380, 200);
    EXPECT_GT(partial(black), 50) << "a slanted line has soft edges";
    threeQuarterScale();
    Arc(dc, 100, 20, 300, 220, 0, 0, 0, 0);
    EXPECT_GT(partial(black), 50) << "so has a circle";
}

TEST_F(GridStroke, AxisParallelLinesHaveNoSoftEdgeAtAFractionalScale) {
    threeQuarterScale();
    Selected pen(dc, geometricPen(PS_SOLID, 1, RGB(0, 0, 0)));
    MoveToEx(dc, 21, 21, nullptr);
    LineTo(dc, 381, 21);   // x 15.75 to 285.75, y 15.75: row 16
    MoveToEx(dc, 101, 51, nullptr);
    LineTo(dc, 101, 251);  // x 75.75: column 76
    EXPECT_EQ(partial(black), 0);
    EXPECT_EQ(at(150, 16), black);
    EXPECT_EQ(at(150, 15), white);
    EXPECT_EQ(at(150, 17), white);
    EXPECT_EQ(at(76, 100), black);
    EXPECT_EQ(at(75, 100), white);
    EXPECT_EQ(at(77, 100), white);
}

struct CapCase {
    const char* name;
    DWORD cap;
    Span covered;  // columns of a 4-pixel line from x 10 to x 30
};

// A round or square cap keeps the pen's whole block at the end (one pixel
// before the point, two after, for a pen four wide); a flat one stops at the
// end pixel.
const CapCase capCases[] = {
    {"Round", PS_ENDCAP_ROUND, {9, 32}},
    {"Square", PS_ENDCAP_SQUARE, {9, 32}},
    {"Flat", PS_ENDCAP_FLAT, {10, 30}},
};

class GridCap : public ImageDC, public ::testing::WithParamInterface<CapCase> {};

TEST_P(GridCap, EndsWhereTheCapSays) {
    const CapCase& c = GetParam();
    {
        Selected pen(dc, geometricPen(PS_SOLID | c.cap | PS_JOIN_MITER, 4, RGB(0, 0, 0)));
        MoveToEx(dc, 30, 50, nullptr);  // drawn right to left: the cap does not care
        LineTo(dc, 10, 50);
    }
    for (int x = c.covered.first - 2; x <= c.covered.last + 2; ++x) {
        const bool inside = x >= c.covered.first && x <= c.covered.last;
        EXPECT_EQ(at(x, 50), inside ? black : white) << "column " << x;
    }
    for (int y = 46; y <= 54; ++y) EXPECT_EQ(at(20, y), y >= 49 && y <= 52 ? black : white) << "row " << y;
}

INSTANTIATE_TEST_SUITE_P(Gdi, GridCap, ::testing::ValuesIn(capCases),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(GridStroke, FlatCapsKeepTheCornersOfAClosedRectangle) {
    Selected pen(dc, geometricPen(PS_SOLID | PS_ENDCAP_FLAT | PS_JOIN_MITER, 3, RGB(0, 0, 0)));
    BeginPath(dc);
    Rectangle(dc, 20, 20, 61, 61);
    EndPath(dc);
    StrokePath(dc);
    for (int d = -1; d <= 1; ++d) {
        EXPECT_EQ(at(19, 20 + d), black);
        EXPECT_EQ(at(20 + d, 19), black);
        EXPECT_EQ(at(61, 60 + d), black);
    }
    EXPECT_EQ(at(18, 18), white);
    EXPECT_EQ(at(62, 62), white);
}

TEST_F(GridStroke, CosmeticPenIsOnePixelAtAnyScale) {
    SetMapMode(dc, MM_ANISOTROPIC);
    SetWindowExtEx(dc, 100, 100, nullptr);
    SetViewportExtEx(dc, 300, 300, nullptr);
    const LOGBRUSH brush{BS_SOLID, RGB(0, 0, 0), 0};
    Selected pen(dc, ExtCreatePen(PS_COSMETIC | PS_SOLID, 1, &brush, 0, nullptr));
    MoveToEx(dc, 10, 20, nullptr);
    LineTo(dc, 50, 20);  // row 60
    EXPECT_EQ(at(100, 60), black);
    EXPECT_EQ(at(100, 59), white);
    EXPECT_EQ(at(100, 61), white);
    EXPECT_EQ(at(29, 60), white);
    EXPECT_EQ(at(30, 60), black);
    EXPECT_EQ(at(150, 60), black);
    EXPECT_EQ(at(151, 60), white);
}

TEST_F(GridStroke, FiguresOfOnePathAreSplitByKindAndAllDrawn) {
    threeQuarterScale();
    Selected pen(dc, geometricPen(PS_SOLID, 2, RGB(0, 0, 0)));
    BeginPath(dc);
    Rectangle(dc, 20, 20, 120, 120);    // on the grid
    MoveToEx(dc, 200, 20, nullptr);     // slanted
    LineTo(dc, 380, 200);
    MoveToEx(dc, 200, 260, nullptr);    // one figure of both kinds stays antialiased whole
    LineTo(dc, 300, 260);
    LineTo(dc, 380, 380);
    Ellipse(dc, 20, 260, 120, 380);     // a curve
    EndPath(dc);
    StrokePath(dc);
    EXPECT_EQ(at(15, 50), black) << "rectangle";
    EXPECT_EQ(at(16, 50), black);
    EXPECT_EQ(at(14, 50), white);
    EXPECT_TRUE(inkAt(217, 82)) << "slanted line";
    EXPECT_TRUE(inkAt(190, 195)) << "mixed figure, horizontal part";
    EXPECT_TRUE(inkAt(255, 240)) << "mixed figure, slanted part";
    EXPECT_TRUE(inkAt(15, 240)) << "ellipse";
    EXPECT_NE(at(190, 194), black) << "the mixed figure keeps its antialiased edge";
    EXPECT_NE(at(190, 194), white);
}

TEST_F(GridStroke, DashedLinesKeepTheirPattern) {
    Selected pen(dc, geometricPen(PS_DASH | PS_ENDCAP_FLAT, 4, RGB(0, 0, 0)));
    MoveToEx(dc, 10, 50, nullptr);
    LineTo(dc, 190, 50);
    int gaps = 0;
    for (int x = 11; x < 190; ++x) gaps += !inkAt(x, 50) && inkAt(x - 1, 50);
    EXPECT_GE(gaps, 5);
}

TEST_F(GridStroke, ALoneDotKeepsItsRoundCap) {
    Selected pen(dc, geometricPen(PS_SOLID, 10, RGB(0, 0, 0)));
    MoveToEx(dc, 50, 50, nullptr);
    LineTo(dc, 50, 50);
    EXPECT_EQ(at(50, 50), black);
    EXPECT_EQ(at(46, 46), white) << "round, not a square block";
}

}  // namespace
