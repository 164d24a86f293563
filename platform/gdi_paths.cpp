// Lines, figures and path brackets.
//
// Figures are built in device space (as GDI stores path points), so a path
// keeps the mapping that was in force when each figure was added. Strokes
// run with the mapping in the Cairo matrix, so a geometric pen's width and
// dashes scale per axis like the coordinates.
//
// Boxes of Rectangle, Ellipse and Arc: GDI's default graphics mode
// (GM_COMPATIBLE) excludes the right and bottom edges, so the outline runs
// through the device pixels from left to right - 1 and from top to bottom - 1.
// We do the same, one device pixel in from the mapped right and bottom edge,
// which keeps a 1-pixel Rectangle(0, 0, w, h) inside a w by h image and makes
// Arc and Ellipse on the same box concentric with the node geometry. A logical
// point names a device pixel, whose centre is the Cairo point (x + 0.5, y + 0.5).

#include <algorithm>
#include <cmath>
#include <numbers>

#include "platform/gdi_state.h"

namespace platform::gdi {
namespace {

// Dash pattern of PS_DASH. Geometric pens: a dash of three pen widths and a
// gap of one, in logical units, so the pattern scales with the pen and the
// mapping (what NT's GDI draws for wide styled pens; Microsoft documents
// only "the pen is dashed"). End caps apply to every dash, as in GDI's
// widening of styled lines, so round caps shorten the gaps. Cosmetic pens:
// 18 pixels on, 6 off, as GDI's cosmetic dash.
constexpr double geometricDash[2] = {3.0, 1.0};
constexpr double cosmeticDash[2] = {18.0, 6.0};

struct Box {
    double left, top, right, bottom;  // Cairo coordinates of the outline
};

Box outlineBox(const Mapping& m, int left, int top, int right, int bottom) {
    double x0 = left * m.sx, x1 = right * m.sx, y0 = top * m.sy, y1 = bottom * m.sy;
    if (x0 > x1) std::swap(x0, x1);
    if (y0 > y1) std::swap(y0, y1);
    x1 = std::max(x0, x1 - 1.0);
    y1 = std::max(y0, y1 - 1.0);
    return {x0 + 0.5, y0 + 0.5, x1 + 0.5, y1 + 0.5};
}

// Appends an elliptical arc as cubic Beziers of at most a quarter turn each.
// Angles are parametric, in device space (y down); a negative sweep runs
// counter-clockwise on screen.
void addEllipticArc(cairo_t* cr, const Box& box, double start, double sweep) {
    const double cx = (box.left + box.right) / 2, cy = (box.top + box.bottom) / 2;
    const double rx = (box.right - box.left) / 2, ry = (box.bottom - box.top) / 2;
    const int pieces = std::max(1, static_cast<int>(std::ceil(std::fabs(sweep) / (std::numbers::pi / 2) - 1e-9)));
    const double step = sweep / pieces;
    // The quarter turns of a whole ellipse, the commonest arc, share one factor.
    static const double quarterTurnK = 4.0 / 3.0 * std::tan(-std::numbers::pi / 2 / 4);
    double a = start;
    double ca = std::cos(a), sa = std::sin(a);
    cairo_move_to(cr, cx + rx * ca, cy + ry * sa);
    // Quarter turns clockwise on screen: (cos, sin) turns to (sin, -cos)
    // without another sine and cosine.
    const bool quarterTurns = step == -std::numbers::pi / 2;
    const double k = quarterTurns ? quarterTurnK : 4.0 / 3.0 * std::tan(step / 4);
    for (int i = 0; i < pieces; ++i) {
        const double b = a + step;
        const double cb = quarterTurns ? sa : std::cos(b), sb = quarterTurns ? -ca : std::sin(b);
        cairo_curve_to(cr, cx + rx * (ca - k * sa), cy + ry * (sa + k * ca), cx + rx * (cb + k * sb),
                       cy + ry * (sb - k * cb), cx + rx * cb, cy + ry * sb);
        a = b;
        ca = cb;
        sa = sb;
    }
}

void addEllipse(cairo_t* cr, const Box& box) {
    addEllipticArc(cr, box, 0.0, -2 * std::numbers::pi);
    cairo_close_path(cr);
}

void addRectangle(cairo_t* cr, const Box& box) {
    cairo_move_to(cr, box.left, box.top);
    cairo_line_to(cr, box.left, box.bottom);
    cairo_line_to(cr, box.right, box.bottom);
    cairo_line_to(cr, box.right, box.top);
    cairo_close_path(cr);
}

// Parametric angle of the point where the ray from the box centre towards
// (px, py) meets the ellipse.
double radialAngle(const Box& box, double px, double py) {
    const double rx = (box.right - box.left) / 2, ry = (box.bottom - box.top) / 2;
    return std::atan2((py - (box.top + box.bottom) / 2) * rx, (px - (box.left + box.right) / 2) * ry);
}

// Draws the figures of the current path that the layer draws itself and
// leaves the others as the current path, for Cairo's stroker: figures of
// horizontal and vertical segments as whole pixels (gdi_grid_strokes.cpp);
// on an image, straight segments of a round pen and whole ellipses through
// their distance functions (gdi_soft_strokes.cpp), which is several times
// faster than stroking them as polygons.
void drawOwnFigures(HDC__& dc, const PenData& p, const Mapping& m) {
    cairo_t* cr = dc.cr;
    cairo_path_t* path = cairo_copy_path(cr);
    if (path->status != CAIRO_STATUS_SUCCESS) {
        cairo_path_destroy(path);
        return;
    }
    const PathFigures parsed = figuresOf(*path);
    const std::vector<PathFigure>& figures = parsed.figures;
    const bool image = !dc.svg && cairo_surface_get_type(dc.surface) == CAIRO_SURFACE_TYPE_IMAGE;
    const bool round = p.cap == CAIRO_LINE_CAP_ROUND && p.join == CAIRO_LINE_JOIN_ROUND;
    const bool onePixel = p.cosmetic || p.width <= 0.0;
    SoftPen pen;
    pen.halfX = onePixel ? 0.5 : std::max(std::fabs(m.sx) * p.width, 1.0) / 2;
    pen.halfY = onePixel ? 0.5 : std::max(std::fabs(m.sy) * p.width, 1.0) / 2;
    pen.rgb = (std::uint32_t{GetRValue(p.colour)} << 16) | (std::uint32_t{GetGValue(p.colour)} << 8) | GetBValue(p.colour);

    enum class Drawn : unsigned char { ByCairo, OnGrid, Soft };
    std::vector<Drawn> drawn(figures.size(), Drawn::ByCairo);
    std::vector<PixelBox> boxes;
    std::vector<EllipseShape> ellipses(figures.size());
    bool any = false;
    for (std::size_t f = 0; f < figures.size(); ++f) {
        const PathFigure& figure = figures[f];
        if (liesOnPixelGrid(figure)) {
            drawn[f] = Drawn::OnGrid;
            addGridBoxes(figure, gridPen(p, m), boxes);
        } else if (image && !figure.curved && round && figure.points.size() >= 2) {
            drawn[f] = Drawn::Soft;
        } else if (image && figure.curved && wholeEllipseOf(figure, *path, ellipses[f])) {
            drawn[f] = Drawn::Soft;
        }
        any = any || drawn[f] != Drawn::ByCairo;
    }
    if (any) {
        fillPixelBoxes(cr, boxes);
        cairo_surface_flush(dc.surface);
        // Only the clip's pixels, in coordinates of its top-left pixel.
        const DrawableArea area = drawableArea(dc);
        const ImagePixels& pixels = area.pixels;
        const double dx = area.left, dy = area.top;
        std::vector<Point> shifted;
        for (std::size_t f = 0; f < figures.size() && pixels.width > 0 && pixels.height > 0; ++f) {
            if (drawn[f] != Drawn::Soft) continue;
            const PathFigure& figure = figures[f];
            if (figure.curved) {
                EllipseShape ellipse = ellipses[f];
                ellipse.cx -= dx;
                ellipse.cy -= dy;
                blendRing(pixels, ellipse, pen);
                continue;
            }
            shifted.clear();
            for (const Point& point : figure.points) shifted.push_back(Point{point.x - dx, point.y - dy});
            const std::size_t n = shifted.size();
            for (std::size_t s = 0; s + 1 < n; ++s) blendCapsule(pixels, shifted[s], shifted[s + 1], pen);
            if (figure.closed) blendCapsule(pixels, shifted[n - 1], shifted[0], pen);
        }
        cairo_surface_mark_dirty(dc.surface);
        cairo_new_path(cr);
        for (std::size_t f = 0; f < figures.size(); ++f) {
            if (drawn[f] == Drawn::ByCairo) appendElements(cr, *path, figures[f].firstElement, figures[f].endElement);
        }
    }
    cairo_path_destroy(path);
}

// Strokes the current path with a pen and clears the path.
void strokeWith(HDC__& dc, const GdiObject* pen) {
    cairo_t* cr = dc.cr;
    const Mapping m = mappingOf(dc.state);
    if (!pen || pen->pen.null || m.empty()) {
        cairo_new_path(cr);
        return;
    }
    const PenData& p = pen->pen;
    setSourceColour(cr, p.colour);
    cairo_set_line_cap(cr, p.cap);
    cairo_set_line_join(cr, p.join);
    // Dashes keep their pattern along Cairo's stroke.
    if (!p.dashed) drawOwnFigures(dc, p, m);
    if (p.cosmetic || p.width <= 0.0) {
        // One device pixel, whatever the mapping (a geometric pen of width 0 too).
        cairo_set_line_width(cr, 1.0);
        if (p.dashed) cairo_set_dash(cr, p.cosmetic ? cosmeticDash : geometricDash, 2, 0.0);
    } else {
        // Never thinner than one device pixel on either axis, as GDI draws
        // every line it is asked for.
        const double w = p.width;
        cairo_matrix_t scale;
        cairo_matrix_init_scale(&scale, std::max(std::fabs(m.sx) * w, 1.0) / w, std::max(std::fabs(m.sy) * w, 1.0) / w);
        cairo_set_matrix(cr, &scale);
        cairo_set_line_width(cr, w);
        if (p.dashed) {
            const double dashes[2] = {geometricDash[0] * w, geometricDash[1] * w};
            cairo_set_dash(cr, dashes, 2, 0.0);
        }
    }
    cairo_stroke(cr);
    cairo_identity_matrix(cr);
    cairo_set_dash(cr, nullptr, 0, 0.0);
}

// Fills the current path with a brush, keeping the path.
void fillWith(HDC__& dc, const GdiObject* brush) {
    if (!brush || brush->brush.null || mappingOf(dc.state).empty()) return;
    setSourceColour(dc.cr, brush->brush.colour);
    cairo_fill_preserve(dc.cr);
}

const GdiObject* selectedPen(const HDC__& dc) { return lookupObject(dc.state.pen, ObjectKind::Pen); }
const GdiObject* selectedBrush(const HDC__& dc) { return lookupObject(dc.state.brush, ObjectKind::Brush); }

// Adds a figure to the open path, or draws it at once: filled with the brush
// when filled is set, then outlined with the pen.
template <class Figure>
BOOL figure(HDC__& dc, bool filled, Figure add) {
    if (dc.state.path == PathBracket::Open) {
        add(dc.cr);
        dc.state.figureAtPosition = false;
        return TRUE;
    }
    if (mappingOf(dc.state).empty()) return TRUE;
    PendingPath keep(dc);
    add(dc.cr);
    if (filled) fillWith(dc, selectedBrush(dc));
    strokeWith(dc, selectedPen(dc));
    return TRUE;
}

}  // namespace
}  // namespace platform::gdi

using namespace platform::gdi;

BOOL BeginPath(HDC hdc) {
    HDC__* dc = liveDC(hdc);
    if (!dc) return FALSE;
    record(*dc, "BeginPath", {});
    cairo_new_path(dc->cr);
    dc->state.path = PathBracket::Open;
    dc->state.figureAtPosition = false;
    return TRUE;
}

BOOL EndPath(HDC hdc) {
    HDC__* dc = liveDC(hdc);
    if (!dc) return FALSE;
    record(*dc, "EndPath", {});
    if (dc->state.path != PathBracket::Open) return FALSE;
    dc->state.path = PathBracket::Closed;
    return TRUE;
}

BOOL StrokePath(HDC hdc) {
    HDC__* dc = liveDC(hdc);
    if (!dc) return FALSE;
    record(*dc, "StrokePath", {});
    if (dc->state.path != PathBracket::Closed) return FALSE;
    strokeWith(*dc, selectedPen(*dc));
    dc->state.path = PathBracket::None;
    return TRUE;
}

BOOL MoveToEx(HDC hdc, int x, int y, LPPOINT lppt) {
    HDC__* dc = liveDC(hdc);
    if (!dc) return FALSE;
    record(*dc, "MoveToEx", {x, y});
    if (lppt) *lppt = dc->state.position;
    dc->state.position = {x, y};
    if (dc->state.path == PathBracket::Open) {
        const Mapping m = mappingOf(dc->state);
        cairo_move_to(dc->cr, m.x(x), m.y(y));
        dc->state.figureAtPosition = true;
    }
    return TRUE;
}

BOOL LineTo(HDC hdc, int x, int y) {
    HDC__* dc = liveDC(hdc);
    if (!dc) return FALSE;
    record(*dc, "LineTo", {x, y});
    const Mapping m = mappingOf(dc->state);
    const POINT from = dc->state.position;
    dc->state.position = {x, y};
    if (dc->state.path == PathBracket::Open) {
        if (!dc->state.figureAtPosition) cairo_move_to(dc->cr, m.x(from.x), m.y(from.y));
        cairo_line_to(dc->cr, m.x(x), m.y(y));
        dc->state.figureAtPosition = true;
        return TRUE;
    }
    if (m.empty()) return TRUE;
    PendingPath keep(*dc);
    cairo_move_to(dc->cr, m.x(from.x), m.y(from.y));
    cairo_line_to(dc->cr, m.x(x), m.y(y));
    strokeWith(*dc, selectedPen(*dc));
    return TRUE;
}

BOOL Arc(HDC hdc, int x1, int y1, int x2, int y2, int x3, int y3, int x4, int y4) {
    HDC__* dc = liveDC(hdc);
    if (!dc) return FALSE;
    record(*dc, "Arc", {x1, y1, x2, y2, x3, y3, x4, y4});
    const Mapping m = mappingOf(dc->state);
    const Box box = outlineBox(m, x1, y1, x2, y2);
    // Counter-clockwise on screen from the start radial to the end radial;
    // equal radials give the whole ellipse.
    const double start = radialAngle(box, m.x(x3), m.y(y3));
    const double end = x4 == x3 && y4 == y3 ? start : radialAngle(box, m.x(x4), m.y(y4));
    double turn = std::fmod(start - end, 2 * std::numbers::pi);
    if (turn <= 0.0) turn += 2 * std::numbers::pi;
    return figure(*dc, false, [&](cairo_t* cr) {
        cairo_new_sub_path(cr);
        addEllipticArc(cr, box, start, -turn);
    });
}

BOOL Ellipse(HDC hdc, int left, int top, int right, int bottom) {
    HDC__* dc = liveDC(hdc);
    if (!dc) return FALSE;
    record(*dc, "Ellipse", {left, top, right, bottom});
    const Box box = outlineBox(mappingOf(dc->state), left, top, right, bottom);
    return figure(*dc, true, [&](cairo_t* cr) { addEllipse(cr, box); });
}

BOOL Rectangle(HDC hdc, int left, int top, int right, int bottom) {
    HDC__* dc = liveDC(hdc);
    if (!dc) return FALSE;
    record(*dc, "Rectangle", {left, top, right, bottom});
    const Box box = outlineBox(mappingOf(dc->state), left, top, right, bottom);
    return figure(*dc, true, [&](cairo_t* cr) { addRectangle(cr, box); });
}
