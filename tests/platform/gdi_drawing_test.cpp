// Lines, figures, paths and mapping, checked pixel by pixel on image DCs.

#include <fstream>
#include <iterator>
#include <vector>

#include "platform/gdi_state.h"
#include "tests/platform/gdi_test_support.h"

namespace {

using gditest::geometricPen;
using gditest::ImageDC;
using gditest::rgb;
using gditest::Selected;
using gditest::white;

// COLORREF keeps red in its low byte, so RGB(255, 0, 0) is 0x0000FF, while image pixels are read
// back as 0xRRGGBB. Expected values therefore go through rgb() before they are compared.
constexpr COLORREF red = RGB(255, 0, 0);
constexpr COLORREF blue = RGB(0, 0, 255);

struct Probe {
    int x, y;
    std::uint32_t expected;
};

// The draw member is a plain function pointer, so the lambdas in the table can't capture anything.
// They rely on the pen and brush that the test has selected before the call.
struct FigureCase {
    const char* name;
    void (*draw)(HDC);
    std::vector<Probe> probes;
};

// 100 by 100 pixels, MM_TEXT, a red geometric pen 4 wide and a blue brush.
// A point names a pixel, so a 4-wide line through y = 50 covers rows 49-51
// fully; Rectangle/Ellipse/Arc boxes end one pixel before right and bottom.
const FigureCase figureCases[] = {
    {"PathLine",
     [](HDC dc) {
         // Ink reaches at most half the pen width, 2 pixels, past the ends at x = 10 and x = 90,
         // which is why the probes at 5 and 95 expect white.
         BeginPath(dc);
         MoveToEx(dc, 10, 50, nullptr);
         LineTo(dc, 90, 50);
         EndPath(dc);
         StrokePath(dc);
     },
     {{50, 49, rgb(red)}, {50, 50, rgb(red)}, {50, 51, rgb(red)}, {50, 45, white}, {50, 55, white},
      {5, 50, white}, {95, 50, white}}},
    {"DirectLine",
     [](HDC dc) {
         MoveToEx(dc, 50, 10, nullptr);
         LineTo(dc, 50, 90);
     },
     {{49, 50, rgb(red)}, {50, 50, rgb(red)}, {51, 50, rgb(red)}, {45, 50, white}, {50, 5, white}}},
    {"PathRectangleIsOutlineOnly",
     [](HDC dc) {
         // StrokePath uses the pen alone. The selected blue brush must leave (50, 50) white,
         // unlike the direct Rectangle of the next case.
         BeginPath(dc);
         Rectangle(dc, 20, 20, 80, 80);
         EndPath(dc);
         StrokePath(dc);
     },
     {{20, 50, rgb(red)}, {79, 50, rgb(red)}, {50, 20, rgb(red)}, {50, 79, rgb(red)}, {50, 50, white},
      {83, 50, white}}},
    {"FilledRectangle", [](HDC dc) { Rectangle(dc, 20, 20, 80, 80); },
     {{50, 50, rgb(blue)}, {20, 50, rgb(red)}, {79, 50, rgb(red)}, {50, 79, rgb(red)}, {83, 50, white},
      {50, 83, white}}},
    {"FilledEllipseWithOutline", [](HDC dc) { Ellipse(dc, 20, 20, 80, 80); },
     {{50, 50, rgb(blue)}, {50, 20, rgb(red)}, {50, 79, rgb(red)}, {20, 50, rgb(red)}, {79, 50, rgb(red)},
      {24, 24, white}, {75, 75, white}, {85, 50, white}}},
    {"ArcWithEqualRadialsIsFullCircle", [](HDC dc) { Arc(dc, 20, 20, 80, 80, 20, 20, 20, 20); },
     {{50, 20, rgb(red)}, {50, 79, rgb(red)}, {20, 50, rgb(red)}, {79, 50, rgb(red)}, {50, 50, white}}},
    {"ArcRunsCounterClockwise",
     // From the east radial to the north one: the top-right quarter only.
     [](HDC dc) { Arc(dc, 20, 20, 80, 80, 100, 50, 50, 0); },
     {{79, 50, rgb(red)}, {70, 29, rgb(red)}, {50, 20, rgb(red)}, {29, 70, white}, {50, 79, white},
      {20, 50, white}, {29, 29, white}}},
    {"LineAfterArcInPathStartsAtCurrentPosition",
     [](HDC dc) {
         // Arc must leave the current position at (10, 10), so LineTo runs straight down x = 10
         // and inks (10, 50). Were the line joined to the arc's end near (29, 29), it would pass
         // (15, 75) on its way to (10, 90), which is why that probe expects white.
         BeginPath(dc);
         MoveToEx(dc, 10, 10, nullptr);
         Arc(dc, 20, 20, 80, 80, 20, 20, 20, 20);
         LineTo(dc, 10, 90);
         EndPath(dc);
         StrokePath(dc);
     },
     {{10, 50, rgb(red)}, {50, 20, rgb(red)}, {15, 75, white}}},
    {"FinishedPathSurvivesDirectDrawing",
     [](HDC dc) {
         BeginPath(dc);
         MoveToEx(dc, 10, 30, nullptr);
         LineTo(dc, 90, 30);
         EndPath(dc);
         // After EndPath these two calls draw at once and must neither join nor discard the
         // waiting path. StrokePath then still finds the line at y = 30.
         MoveToEx(dc, 50, 40, nullptr);
         LineTo(dc, 50, 90);
         StrokePath(dc);
     },
     {{50, 30, rgb(red)}, {20, 30, rgb(red)}, {50, 70, rgb(red)}, {20, 70, white}}},
};

class Figures : public ImageDC, public ::testing::WithParamInterface<FigureCase> {};

TEST_P(Figures, DrawWhereGdiDraws) {
    open(100, 100);
    {
        Selected pen(dc, geometricPen(PS_SOLID, 4, red));
        Selected brush(dc, CreateSolidBrush(blue));
        GetParam().draw(dc);
    }
    for (const Probe& probe : GetParam().probes) {
        EXPECT_EQ(at(probe.x, probe.y), probe.expected) << "at (" << probe.x << ", " << probe.y << ")";
    }
}

INSTANTIATE_TEST_SUITE_P(Gdi, Figures, ::testing::ValuesIn(figureCases),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(ImageDC, PathFiguresDrawNothingUntilStroked) {
    Selected pen(dc, geometricPen(PS_SOLID, 4, red));
    EXPECT_EQ(StrokePath(dc), FALSE);  // no path yet
    EXPECT_TRUE(BeginPath(dc));
    MoveToEx(dc, 10, 50, nullptr);
    LineTo(dc, 190, 50);
    Rectangle(dc, 20, 20, 180, 180);
    Ellipse(dc, 20, 20, 180, 180);
    Arc(dc, 20, 20, 180, 180, 0, 0, 0, 0);
    EXPECT_EQ(StrokePath(dc), FALSE);  // the bracket is still open
    EXPECT_TRUE(EndPath(dc));
    // EndPath only closes the bracket. A blank image here shows that the line and the three
    // figures were recorded, not drawn.
    EXPECT_TRUE(blank());
    EXPECT_TRUE(StrokePath(dc));
    EXPECT_EQ(at(100, 50), rgb(red));
    EXPECT_EQ(StrokePath(dc), FALSE);  // the path went with the stroke
}

TEST_F(ImageDC, MoveToExReturnsThePreviousPosition) {
    POINT previous{-1, -1};
    MoveToEx(dc, 7, 9, nullptr);
    EXPECT_TRUE(MoveToEx(dc, 20, 30, &previous));
    EXPECT_EQ(previous.x, 7);
    EXPECT_EQ(previous.y, 9);
    // LineTo moves the current position to its end point, so the next MoveToEx reports (40, 50)
    // and not the (20, 30) set before.
    LineTo(dc, 40, 50);
    MoveToEx(dc, 0, 0, &previous);
    EXPECT_EQ(previous.x, 40);
    EXPECT_EQ(previous.y, 50);
}

// A vertical line's thickness runs along x and a horizontal one's along y, so each follows its own
// axis scale: with a viewport of 600 by 800, 10 units become 10 * 600 / 1200 = 5 pixels across the
// vertical line and stay 10 across the horizontal one.
struct ScaleCase {
    const char* name;
    int viewportX, viewportY;   // window extent 1200 by 800
    int verticalWidth;          // device pixels across a 10-unit vertical line
    int horizontalWidth;        // device pixels across a 10-unit horizontal line
};

const ScaleCase scaleCases[] = {
    {"HalfWidth", 600, 800, 5, 10},
    {"HalfHeight", 1200, 400, 10, 5},
};

class AnisotropicMapping : public ImageDC, public ::testing::WithParamInterface<ScaleCase> {};

TEST_P(AnisotropicMapping, ScalesCoordinatesAndPenWidthsPerAxis) {
    const ScaleCase& c = GetParam();
    open(c.viewportX, c.viewportY);
    const double sx = c.viewportX / 1200.0, sy = c.viewportY / 800.0;
    SetMapMode(dc, MM_ANISOTROPIC);
    SetWindowExtEx(dc, 1200, 800, nullptr);
    SetViewportExtEx(dc, c.viewportX, c.viewportY, nullptr);
    {
        Selected pen(dc, geometricPen(PS_SOLID, 10, RGB(0, 0, 0)));
        MoveToEx(dc, 200, 100, nullptr);
        LineTo(dc, 200, 500);
        MoveToEx(dc, 700, 600, nullptr);
        LineTo(dc, 1100, 600);
    }
    // These are the device positions of the logical points (200, 300) and (900, 600), halfway
    // along the two lines and clear of their ends. At half width they are (100, 300) and (450,
    // 600).
    const int vx = static_cast<int>(200 * sx), vy = static_cast<int>(300 * sy);
    const int hx = static_cast<int>(900 * sx), hy = static_cast<int>(600 * sy);
    EXPECT_EQ(at(vx, vy), 0u);
    EXPECT_EQ(at(hx, hy), 0u);
    // The scans start 15 pixels to one side of the line's middle, so a 10-pixel line lies well
    // within the 30 examined. The tolerance of 1 allows for a partly covered edge pixel.
    EXPECT_NEAR(inkedRun(vx - 15, vy, 1, 0, 30), c.verticalWidth, 1);
    EXPECT_NEAR(inkedRun(hx, hy - 15, 0, 1, 30), c.horizontalWidth, 1);
    // The line ends where the mapping puts them, not at the logical numbers.
    EXPECT_FALSE(inkAt(vx, static_cast<int>(560 * sy)));
    // Logical 1130 is 30 units past the end, more than the 5 units of half a pen width. At half
    // width that is pixel 565 against an end at 550.
    EXPECT_FALSE(inkAt(static_cast<int>(1130 * sx), hy));
}

INSTANTIATE_TEST_SUITE_P(Gdi, AnisotropicMapping, ::testing::ValuesIn(scaleCases),
                         [](const auto& info) { return std::string(info.param.name); });

// In MM_TEXT the extents are accepted but have no effect. If the ratio of 10 were applied, the
// line would run from (100, 200) to (300, 200) with a 20-pixel pen, missing (20, 20) and inking
// (199, 199).
TEST_F(ImageDC, TextModeIgnoresExtents) {
    EXPECT_TRUE(SetWindowExtEx(dc, 10, 10, nullptr));
    EXPECT_TRUE(SetViewportExtEx(dc, 100, 100, nullptr));
    Selected pen(dc, geometricPen(PS_SOLID, 2, red));
    MoveToEx(dc, 10, 20, nullptr);
    LineTo(dc, 30, 20);
    EXPECT_EQ(at(20, 20), rgb(red));
    EXPECT_FALSE(inkAt(199, 199));
}

struct DashCase {
    const char* name;
    DWORD style;
    int scale;  // horizontal viewport/window ratio
    int dash, gap;  // device pixels; gap 0 for a solid line
};

// The pen is 4 units wide, so a dash is 3 * 4 = 12 pixels and a gap 4. A horizontal scale of 2
// doubles them to 24 and 8.
const DashCase dashCases[] = {
    {"Solid", PS_SOLID, 1, 0, 0},
    {"DashIsThreeWidthsOnOneOff", PS_DASH, 1, 12, 4},
    {"DashScalesWithTheMapping", PS_DASH, 2, 24, 8},
};

class DashedPen : public ImageDC, public ::testing::WithParamInterface<DashCase> {};

TEST_P(DashedPen, LeavesGapsAlongALine) {
    const DashCase& c = GetParam();
    open(400, 60);
    SetMapMode(dc, MM_ANISOTROPIC);
    SetWindowExtEx(dc, 400, 60, nullptr);
    SetViewportExtEx(dc, 400 * c.scale, 60, nullptr);
    {
        // Flat caps keep the gaps measurable: round or square ones would reach 2 units into a
        // 4-unit gap from both sides and close it.
        Selected pen(dc, geometricPen(c.style | PS_ENDCAP_FLAT, 4, RGB(0, 0, 0)));
        // Dividing by the scale keeps the line between device pixels 10 and 390: at scale 2,
        // logical 5 to 195.
        MoveToEx(dc, 10 / c.scale, 30, nullptr);
        LineTo(dc, 390 / c.scale, 30);
    }
    std::vector<int> dashes, gaps;
    int run = 0;
    bool inRun = inkAt(10, 30);
    // A run is stored only when the colour changes, so the last one, which the line's end may cut
    // short, stays out of the length checks.
    for (int x = 10; x < 390; ++x) {
        if (inkAt(x, 30) == inRun) {
            ++run;
            continue;
        }
        (inRun ? dashes : gaps).push_back(run);
        inRun = !inRun;
        run = 1;
    }
    if (c.gap == 0) {
        EXPECT_TRUE(gaps.empty());
        // A line that was not drawn at all would also yield no gaps; this check tells it from a
        // solid one.
        EXPECT_TRUE(inRun);
        return;
    }
    // The 380 pixels hold about 23 periods of 16, or 11 of 32. The minimum also keeps the loops
    // below from passing on empty lists.
    ASSERT_GE(gaps.size(), 5u);
    for (int dash : dashes) EXPECT_NEAR(dash, c.dash, 1);
    for (int gap : gaps) EXPECT_NEAR(gap, c.gap, 1);
}

INSTANTIATE_TEST_SUITE_P(Gdi, DashedPen, ::testing::ValuesIn(dashCases),
                         [](const auto& info) { return std::string(info.param.name); });

struct ViewportCase {
    const char* name;
    int x, y;
};

const ViewportCase emptyViewports[] = {{"Both", 0, 0}, {"Width", 0, 600}, {"Height", 600, 0}};

class EmptyViewport : public ImageDC, public ::testing::WithParamInterface<ViewportCase> {};

// A zero viewport extent is accepted, unlike a zero window extent, and scales an axis to nothing.
// Cairo rejects a matrix that can't be inverted and a dash pattern of zero lengths, so the test
// draws with a dashed pen, a brush and a font, both in a path and directly.
TEST_P(EmptyViewport, DrawsNothingAndKeepsCairoHealthy) {
    SetMapMode(dc, MM_ANISOTROPIC);
    SetWindowExtEx(dc, 1200, 800, nullptr);
    EXPECT_TRUE(SetViewportExtEx(dc, GetParam().x, GetParam().y, nullptr));
    Selected pen(dc, geometricPen(PS_DASH, 2, red));
    Selected brush(dc, CreateSolidBrush(blue));
    Selected font(dc, CreateFontA(12, 5, 0, 0, FW_NORMAL, 0, 0, 0, ANSI_CHARSET, OUT_DEFAULT_PRECIS,
                                  CLIP_DEFAULT_PRECIS, DEFAULT_QUALITY, DEFAULT_PITCH, "Arial"));
    BeginPath(dc);
    MoveToEx(dc, 10, 10, nullptr);
    LineTo(dc, 1000, 700);
    Ellipse(dc, 100, 100, 300, 300);
    EndPath(dc);
    StrokePath(dc);
    LineTo(dc, 50, 50);
    Arc(dc, 0, 0, 100, 100, 0, 0, 0, 0);
    Ellipse(dc, 0, 0, 100, 100);
    Rectangle(dc, 0, 0, 100, 100);
    TextOutA(dc, 10, 10, "Secilen", 7);
    // A Cairo context in an error state ignores further drawing, so a blank image alone would also
    // pass with a broken context.
    EXPECT_EQ(platform::statusOf(dc), CAIRO_STATUS_SUCCESS);
    EXPECT_TRUE(blank());
}

INSTANTIATE_TEST_SUITE_P(Gdi, EmptyViewport, ::testing::ValuesIn(emptyViewports),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(ImageDC, ZeroWindowExtentIsRefusedAndTheOldOneKept) {
    SetMapMode(dc, MM_ANISOTROPIC);
    SetWindowExtEx(dc, 400, 400, nullptr);
    SetViewportExtEx(dc, 200, 200, nullptr);
    // The window extent is the divisor of the mapping. One zero is enough to refuse the pair, and
    // the valid value beside it must not be taken over either.
    EXPECT_EQ(SetWindowExtEx(dc, 0, 800, nullptr), FALSE);
    EXPECT_EQ(SetWindowExtEx(dc, 800, 0, nullptr), FALSE);
    SIZE previous{};
    // Setting the same extents again is a way to read the kept ones without changing the mapping.
    SetWindowExtEx(dc, 400, 400, &previous);
    EXPECT_EQ(previous.cx, 400);
    EXPECT_EQ(previous.cy, 400);
    Selected pen(dc, geometricPen(PS_SOLID, 4, red));
    MoveToEx(dc, 100, 20, nullptr);
    LineTo(dc, 300, 20);
    // At half scale the line runs from (50, 10) to (150, 10), so this pixel is its middle.
    EXPECT_EQ(at(100, 10), rgb(red));  // still half scale
}

TEST_F(ImageDC, ResetGivesAFailedCairoContextAFreshStart) {
    cairo_scale(dc->cr, 0.0, 0.0);  // any Cairo failure is sticky
    // Without a proven failure first, the success after resetDC would show nothing.
    ASSERT_NE(platform::statusOf(dc), CAIRO_STATUS_SUCCESS);
    platform::resetDC(dc, width, height);
    EXPECT_EQ(platform::statusOf(dc), CAIRO_STATUS_SUCCESS);
    Selected pen(dc, geometricPen(PS_SOLID, 4, red));
    MoveToEx(dc, 10, 50, nullptr);
    LineTo(dc, 90, 50);
    EXPECT_EQ(at(50, 50), rgb(red));
}

TEST(SvgDC, WritesTheDrawingToAnSvgFile) {
    const auto path = gditest::pictureDir() / "svg_dc.svg";
    // Removing the file of an earlier run makes sure that the text read below was written by this
    // one.
    std::filesystem::remove(path);
    HDC dc = platform::createSvgDC(path.c_str(), 120, 80);
    ASSERT_NE(dc, nullptr);
    {
        Selected pen(dc, geometricPen(PS_SOLID, 2, red));
        MoveToEx(dc, 10, 10, nullptr);
        LineTo(dc, 110, 70);
        TextOutA(dc, 10, 40, "d\xFCg\xFCmler", 8);
    }
    EXPECT_EQ(platform::statusOf(dc), CAIRO_STATUS_SUCCESS);
    // The SVG is complete only once its surface is finished, so the DC goes before the file is
    // read. The status has to be asked before that, and the pen's block has to end while the DC
    // still exists.
    platform::destroyDC(dc);
    std::ifstream in(path);
    const std::string svg((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    EXPECT_NE(svg.find("<svg"), std::string::npos);
    EXPECT_NE(svg.find("</svg>"), std::string::npos);
    EXPECT_EQ(platform::createSvgDC("/nonexistent-dir/x.svg", 10, 10), nullptr);
}

}  // namespace
