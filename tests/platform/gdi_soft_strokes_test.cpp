// The layer's own antialiased lines and circles against Cairo's stroker
// drawing the same geometry with its finest antialiasing: per pixel the
// coverage may differ by a little (a box filter against 256 samples), the
// ink as a whole hardly at all.

#include <cairo.h>

#include <cmath>
#include <cstring>
#include <string>
#include <vector>

#include "tests/platform/gdi_test_support.h"

namespace {

using gditest::geometricPen;
using gditest::ImageDC;
using gditest::Selected;

enum class Shape { Line, Circle };

struct SoftCase {
    const char* name;
    Shape shape;
    int viewportX, viewportY;  // window extent 400 by 300, image the viewport's size
    DWORD penWidth;
    int x1, y1, x2, y2;        // line ends, or the circle's box
};

const SoftCase softCases[] = {
    {"ShallowLine", Shape::Line, 400, 300, 2, 20, 40, 380, 90},
    {"DiagonalLine", Shape::Line, 400, 300, 2, 30, 30, 250, 250},
    {"SteepLineThreeQuarters", Shape::Line, 300, 225, 2, 100, 20, 130, 280},
    {"WideLineFullHdScale", Shape::Line, 640, 405, 2, 40, 200, 360, 30},
    {"ThinLineHalfScale", Shape::Line, 200, 150, 1, 10, 10, 390, 200},
    {"CircleOneToOne", Shape::Circle, 400, 300, 2, 100, 100, 160, 160},
    {"CircleThreeQuarters", Shape::Circle, 300, 225, 2, 50, 50, 70, 70},
    {"EllipseFullHdScale", Shape::Circle, 640, 405, 2, 100, 100, 120, 120},
    {"LargeEllipse", Shape::Circle, 400, 300, 4, 40, 30, 360, 270},
    // Links of a dense map: a few pixels long, and a dot.
    {"ShortLine", Shape::Line, 90, 68, 1, 100, 100, 110, 106},
    {"ShortSteepLine", Shape::Line, 90, 68, 1, 200, 100, 203, 112},
    {"DotOfARoundPen", Shape::Line, 80, 60, 9, 150, 150, 150, 150},
    // Node circles of a dense map: radii under a pixel, a pen of one.
    {"CircleUnderAPixel", Shape::Circle, 90, 68, 1, 100, 100, 110, 110},
    {"CircleOfOnePixelBox", Shape::Circle, 90, 68, 1, 200, 100, 208, 108},
    {"SmallCircleWidePen", Shape::Circle, 120, 90, 8, 100, 100, 110, 110},
};

class SoftStroke : public ImageDC, public ::testing::WithParamInterface<SoftCase> {};

// Coverage (0 to 1) of black on white.
double coverageOf(std::uint32_t pixel) { return 1.0 - (pixel & 0xFF) / 255.0; }

TEST_P(SoftStroke, MatchesCairosStroker) {
    const SoftCase& c = GetParam();
    open(c.viewportX, c.viewportY);
    const double sx = c.viewportX / 400.0, sy = c.viewportY / 300.0;
    SetMapMode(dc, MM_ANISOTROPIC);
    SetWindowExtEx(dc, 400, 300, nullptr);
    SetViewportExtEx(dc, c.viewportX, c.viewportY, nullptr);
    {
        Selected pen(dc, geometricPen(PS_SOLID | PS_ENDCAP_ROUND | PS_JOIN_ROUND, c.penWidth, RGB(0, 0, 0)));
        if (c.shape == Shape::Line) {
            MoveToEx(dc, c.x1, c.y1, nullptr);
            LineTo(dc, c.x2, c.y2);
        } else {
            Arc(dc, c.x1, c.y1, c.x2, c.y2, 0, 0, 0, 0);
        }
    }

    // The reference: the same path, a pen of the same device size on each axis.
    cairo_surface_t* reference = cairo_image_surface_create(CAIRO_FORMAT_RGB24, c.viewportX, c.viewportY);
    cairo_t* cr = cairo_create(reference);
    cairo_set_source_rgb(cr, 1, 1, 1);
    cairo_paint(cr);
    cairo_set_source_rgb(cr, 0, 0, 0);
    cairo_set_antialias(cr, CAIRO_ANTIALIAS_BEST);
    cairo_set_tolerance(cr, 0.01);
    if (c.shape == Shape::Line) {
        cairo_move_to(cr, c.x1 * sx + 0.5, c.y1 * sy + 0.5);
        cairo_line_to(cr, c.x2 * sx + 0.5, c.y2 * sy + 0.5);
    } else {
        // One device pixel in from the right and bottom edge, as GDI's boxes end.
        const double left = c.x1 * sx + 0.5, right = c.x2 * sx - 0.5, top = c.y1 * sy + 0.5, bottom = c.y2 * sy - 0.5;
        cairo_save(cr);
        cairo_translate(cr, (left + right) / 2, (top + bottom) / 2);
        cairo_scale(cr, (right - left) / 2, (bottom - top) / 2);
        cairo_arc(cr, 0, 0, 1, 0, 2 * M_PI);
        cairo_restore(cr);
    }
    const double w = c.penWidth;
    cairo_matrix_t pen;
    cairo_matrix_init_scale(&pen, std::max(sx * w, 1.0) / w, std::max(sy * w, 1.0) / w);
    cairo_set_matrix(cr, &pen);
    cairo_set_line_width(cr, w);
    cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
    cairo_stroke(cr);
    cairo_destroy(cr);
    cairo_surface_flush(reference);

    const unsigned char* data = cairo_image_surface_get_data(reference);
    const int stride = cairo_image_surface_get_stride(reference);
    double ours = 0, theirs = 0, worst = 0;
    for (int y = 0; y < c.viewportY; ++y) {
        for (int x = 0; x < c.viewportX; ++x) {
            std::uint32_t pixel;
            std::memcpy(&pixel, data + y * stride + 4 * x, sizeof pixel);
            const double expected = coverageOf(pixel), found = coverageOf(at(x, y));
            ours += found;
            theirs += expected;
            worst = std::max(worst, std::fabs(found - expected));
        }
    }
    cairo_surface_destroy(reference);
    ASSERT_GT(theirs, 2.0);
    EXPECT_NEAR(ours / theirs, 1.0, 0.04) << "ink " << ours << " against " << theirs;
    EXPECT_LT(worst, 0.3) << "largest difference of one pixel's coverage";
}

INSTANTIATE_TEST_SUITE_P(Gdi, SoftStroke, ::testing::ValuesIn(softCases),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
