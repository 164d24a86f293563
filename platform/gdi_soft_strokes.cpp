// Antialiased strokes of straight segments and whole ellipses, drawn straight
// into the pixels of an image DC.
//
// Cairo's stroker turns every thin line into a polygon and its rasterizer
// then walks each polygon edge row by row; for the few hundred thin lines and
// circles of a full-HD paint that is most of the paint's time. A line of a
// round pen (a capsule) and the ring a pen leaves around an ellipse have
// simple distance functions instead, so each pixel near them gets its
// coverage from its distance to the shape's edge: full inside, none beyond
// half a pixel outside, a linear ramp across the edge, as a box filter gives
// it. Only the pixels on the rows and spans the shape can reach are visited.
//
// The pen may be elliptical (a geometric pen under anisotropic mapping is
// wider on one axis): distances are taken where the pen is a unit circle,
// with x divided by the pen's half width and y by its half height, and turned
// back into device pixels along the distance's own direction.

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <numbers>
#include <vector>

#include "platform/gdi_state.h"

namespace platform::gdi {
namespace {

// Coverage of a pixel whose centre lies the given device distance outside
// the shape's edge (negative: inside).
inline double coverageAt(double outside) { return std::clamp(0.5 - outside, 0.0, 1.0); }

// Source over destination with a coverage, red and blue in one product,
// green in another (coverage in 256ths: a full pixel takes the colour as it is).
inline void blendPixel(unsigned char* pixel, std::uint32_t rgb, double coverage) {
    const std::uint32_t alpha = static_cast<std::uint32_t>(coverage * 256.0 + 0.5);
    if (alpha == 0) return;
    std::uint32_t value;
    std::memcpy(&value, pixel, sizeof value);
    if (alpha >= 256) {
        value = (value & 0xFF000000u) | rgb;
    } else {
        const std::uint32_t keep = 256 - alpha;
        const std::uint32_t redBlue = ((rgb & 0xFF00FFu) * alpha + (value & 0xFF00FFu) * keep) >> 8;
        const std::uint32_t green = ((rgb & 0x00FF00u) * alpha + (value & 0x00FF00u) * keep) >> 8;
        value = (value & 0xFF000000u) | (redBlue & 0xFF00FFu) | (green & 0x00FF00u);
    }
    std::memcpy(pixel, &value, sizeof value);
}

// Device distance of a distance measured where the pen is a unit circle,
// along the unit direction (ux, uy) of that space.
inline double deviceDistance(double distance, double ux, double uy, const SoftPen& pen) {
    const double gx = ux / pen.halfX, gy = uy / pen.halfY;
    return distance / std::sqrt(gx * gx + gy * gy);
}

struct Columns {
    int from, to;  // inclusive
};

Columns columns(double first, double last) {
    return {static_cast<int>(std::floor(first)), static_cast<int>(std::ceil(last))};
}

// Visits the pixels of a row in the columns (clipped to the image).
template <class Coverage>
void blendSpan(const ImagePixels& image, int row, Columns span, const SoftPen& pen, Coverage coverage) {
    const int from = std::max(0, span.from);
    const int to = std::min(image.width - 1, span.to);
    unsigned char* line = image.data + static_cast<std::ptrdiff_t>(row) * image.stride;
    for (int x = from; x <= to; ++x) {
        const double c = coverage(x + 0.5);
        if (c > 0.0) blendPixel(line + 4 * x, pen.rgb, c);
    }
}

// The coverages of a shape of a few pixels, gathered over its box and then
// blended scaled to the shape's area: over a shape this small a linear ramp
// overstates the ink by a tenth or more.
class SmallShape {
public:
    SmallShape(int left, int top, int right, int bottom)
        : left(left), top(top), right(right), bottom(bottom), columns(right - left + 1) {
        std::vector<double>& all = coverages();
        all.resize(static_cast<std::size_t>(columns) * (bottom - top + 1));
        values = all.data();
    }
    // Every pixel of the box is set once, row by row.
    void set(int x, int row, double c) {
        values[static_cast<std::size_t>(row - top) * columns + (x - left)] = c;
        ink += c;
    }
    void blend(const ImagePixels& image, std::uint32_t rgb, double area) const {
        if (ink <= 0.0) return;
        const double scale = std::min(1.0, area / ink);
        for (int row = std::max(0, top); row <= std::min(image.height - 1, bottom); ++row) {
            unsigned char* line = image.data + static_cast<std::ptrdiff_t>(row) * image.stride;
            for (int x = std::max(0, left); x <= std::min(image.width - 1, right); ++x) {
                const double c = values[static_cast<std::size_t>(row - top) * columns + (x - left)] * scale;
                if (c > 0.0) blendPixel(line + 4 * x, rgb, c);
            }
        }
    }

private:
    static std::vector<double>& coverages() {
        thread_local std::vector<double> values;
        return values;
    }
    int left, top, right, bottom, columns;
    double* values = nullptr;
    double ink = 0.0;
};

// Capsules no longer than this on either axis, in device pixels, take the
// short way.
constexpr double shortCapsule = 3.0;

// Cairo keeps path coordinates in 24.8 fixed point: a 256th of a pixel.
bool near(double a, double b) { return std::fabs(a - b) <= 0.01; }

}  // namespace

bool wholeEllipseOf(const PathFigure& figure, const cairo_path_t& path, EllipseShape& ellipse) {
    // A move, four curves, perhaps a close: the shape addEllipticArc builds
    // for a whole turn.
    int curves = 0;
    for (int i = figure.firstElement; i < figure.endElement; i += path.data[i].header.length) {
        const cairo_path_data_type_t type = path.data[i].header.type;
        if (type == CAIRO_PATH_CURVE_TO) ++curves;
        else if (type == CAIRO_PATH_LINE_TO) return false;
    }
    if (curves != 4 || figure.points.size() != 5) return false;
    const Point* p = figure.points.data();
    const double cx = (p[0].x + p[2].x) / 2, cy = (p[0].y + p[2].y) / 2;
    if (!near(cx, (p[1].x + p[3].x) / 2) || !near(cy, (p[1].y + p[3].y) / 2) || !near(p[4].x, p[0].x) ||
        !near(p[4].y, p[0].y))
        return false;
    // P0 = c + (rx cos a, ry sin a) and P1 = c + (rx sin a, -ry cos a) a quarter turn on.
    const double ex = p[0].x - cx, fx = p[1].x - cx, ey = p[0].y - cy, fy = p[1].y - cy;
    const double rx = std::sqrt(ex * ex + fx * fx), ry = std::sqrt(ey * ey + fy * fy);
    // A box of one pixel or less has a radius of 0 on its axis. Under a
    // pixel on one axis only, the ellipse is left to Cairo: neither of the
    // distances of blendRing serves there.
    if ((rx < 1.0) != (ry < 1.0)) return false;

    // Every control point where a quarter arc of that ellipse puts it.
    // Each quarter turn on, (cos, sin) turns to (sin, -cos).
    static const double k = 4.0 / 3.0 * std::tan(-std::numbers::pi / 8);
    // The start angle's cosine and sine, as the first point gives them.
    double ca = rx > 0.0 ? (p[0].x - cx) / rx : 1.0, sa = ry > 0.0 ? (p[0].y - cy) / ry : 0.0;
    int piece = 0;
    for (int i = figure.firstElement; i < figure.endElement; i += path.data[i].header.length) {
        if (path.data[i].header.type != CAIRO_PATH_CURVE_TO) continue;
        const double cb = sa, sb = -ca;
        const cairo_path_data_t* d = &path.data[i];
        if (!near(d[1].point.x, cx + rx * (ca - k * sa)) || !near(d[1].point.y, cy + ry * (sa + k * ca)) ||
            !near(d[2].point.x, cx + rx * (cb + k * sb)) || !near(d[2].point.y, cy + ry * (sb - k * cb)) ||
            !near(d[3].point.x, cx + rx * cb) || !near(d[3].point.y, cy + ry * sb))
            return false;
        ca = cb;
        sa = sb;
        ++piece;
    }
    ellipse = {cx, cy, rx, ry};
    return piece == 4;
}

namespace {

// A capsule of a round pen no longer than a few pixels (the links of a dense
// map): the few pixels of its box, each by its distance to the segment, the
// ink scaled to the capsule's area. The row-by-row spans of blendCapsule
// cost more to set up than they save here.
void blendShortCapsule(const ImagePixels& image, Point a, Point b, double dx, double dy, const SoftPen& pen) {
    const double reach = pen.halfX + 0.5;
    const int top = static_cast<int>(std::floor(std::min(a.y, b.y) - reach));
    const int bottom = static_cast<int>(std::ceil(std::max(a.y, b.y) + reach - 1.0));
    const int left = static_cast<int>(std::floor(std::min(a.x, b.x) - reach));
    const int right = static_cast<int>(std::ceil(std::max(a.x, b.x) + reach - 1.0));
    if (bottom < 0 || top >= image.height || right < 0 || left >= image.width) return;
    const double squared = dx * dx + dy * dy;
    const double inverseSquared = squared > 0.0 ? 1.0 / squared : 0.0;
    SmallShape shape(left, top, right, bottom);
    for (int row = top; row <= bottom; ++row) {
        const double py = row + 0.5 - a.y;
        for (int x = left; x <= right; ++x) {
            const double px = x + 0.5 - a.x;
            const double t = std::clamp((px * dx + py * dy) * inverseSquared, 0.0, 1.0);
            const double ox = px - t * dx, oy = py - t * dy;
            shape.set(x, row, coverageAt(std::sqrt(ox * ox + oy * oy) - pen.halfX));
        }
    }
    // The pen's disc swept along the segment.
    shape.blend(image, pen.rgb, 2 * pen.halfX * std::sqrt(squared) + std::numbers::pi * pen.halfX * pen.halfX);
}

}  // namespace

void blendCapsule(const ImagePixels& image, Point a, Point b, const SoftPen& pen) {
    const double dx = b.x - a.x, dy = b.y - a.y;
    if (pen.halfX == pen.halfY && pen.halfX <= 1.0 && std::fabs(dx) <= shortCapsule && std::fabs(dy) <= shortCapsule) {
        blendShortCapsule(image, a, b, dx, dy, pen);
        return;
    }
    const double length = std::sqrt(dx * dx + dy * dy);
    // The segment where the pen is a unit circle: there t, the position
    // along it, tells the body (0 < t < 1) from the round ends.
    const double inverseX = 1.0 / pen.halfX, inverseY = 1.0 / pen.halfY;
    const double nx = dx * inverseX, ny = dy * inverseY, squared = nx * nx + ny * ny;
    const double alongScale = squared > 0.0 ? 1.0 / squared : 0.0;
    // In the body the edge runs parallel to the segment, as far from it as
    // the pen reaches across: an exact device distance, one product a pixel.
    double normalX = 0, normalY = 1, reach = pen.halfY;
    if (length > 0.0) {
        normalX = -dy / length;
        normalY = dx / length;
        reach = std::hypot(normalX * pen.halfX, normalY * pen.halfY);
    }
    // A round pen's distance is radial, in pen radii: no direction to weigh.
    const bool round = pen.halfX == pen.halfY;
    auto end = [&](double qx, double qy) {
        const double r = std::sqrt(qx * qx + qy * qy);
        if (r < 1e-9) return 1.0;
        if (round) return coverageAt((r - 1.0) * pen.halfX);
        return coverageAt(deviceDistance(r - 1.0, qx / r, qy / r, pen));
    };
    // Coverage ends half a pixel past the pen's reach; a quarter more allows
    // for the distance of an elliptical pen being an approximate one.
    const double marginX = pen.halfX + 0.75, marginY = pen.halfY + 0.75;
    // The rows whose pixel centres (row + 0.5) lie within the margin.
    const int top = std::max(0, static_cast<int>(std::floor(std::min(a.y, b.y) - marginY - 0.5)));
    const int bottom = std::min(image.height - 1, static_cast<int>(std::ceil(std::max(a.y, b.y) + marginY - 0.5)));
    const double left = std::min(a.x, b.x) - marginX, right = std::max(a.x, b.x) + marginX;
    for (int row = top; row <= bottom; ++row) {
        const double y = row + 0.5;
        double first = left, last = right;
        if (std::fabs(dy) > 1e-9) {
            // Along a row (at the pixel centres' height), coverage reaches
            // this far either side of the line.
            const double across = (reach + 0.5) * length / std::fabs(dy);
            const double middle = a.x + (y - a.y) * dx / dy;
            first = std::max(first, middle - across);
            last = std::min(last, middle + across);
        }
        const double qy = (y - a.y) * inverseY, rowAcross = (y - a.y) * normalY;
        const Columns span = columns(first - 0.5, last - 0.5);
        const int from = std::max(0, span.from), to = std::min(image.width - 1, span.to);
        if (from > to) continue;
        unsigned char* line = image.data + static_cast<std::ptrdiff_t>(row) * image.stride;
        // t along the row is linear in x: t = t0 + x * tStep at pixel centre x.
        const double tStep = inverseX * nx * alongScale, t0 = (qy * ny - a.x * inverseX * nx) * alongScale;
        int bodyFrom = to + 1, bodyTo = to;  // the pixels whose centres lie in the body
        if (squared > 0.0 && tStep != 0.0) {
            double low = (0.0 - t0) / tStep, high = (1.0 - t0) / tStep;
            if (low > high) std::swap(low, high);
            bodyFrom = std::max(from, static_cast<int>(std::floor(low - 0.5)) + 1);
            bodyTo = std::min(to, static_cast<int>(std::ceil(high - 0.5)) - 1);
        } else if (squared > 0.0 && t0 > 0.0 && t0 < 1.0) {
            bodyFrom = from;
        }
        auto cap = [&](int x) {
            const double centre = x + 0.5, qx = (centre - a.x) * inverseX;
            const double t = squared > 0.0 ? t0 + centre * tStep : -1.0;
            const double c = t <= 0.5 ? end(qx, qy) : end(qx - nx, qy - ny);
            if (c > 0.0) blendPixel(line + 4 * x, pen.rgb, c);
        };
        const int leftEnd = std::min(to, bodyFrom - 1);
        for (int x = from; x <= leftEnd; ++x) cap(x);
        double across = (bodyFrom + 0.5 - a.x) * normalX + rowAcross;
        for (int x = bodyFrom; x <= bodyTo; ++x, across += normalX) {
            const double c = 0.5 + reach - std::fabs(across);
            if (c > 0.0) blendPixel(line + 4 * x, pen.rgb, std::min(c, 1.0));
        }
        for (int x = std::max(bodyTo + 1, leftEnd + 1); x <= to; ++x) cap(x);
    }
}

namespace {

// A ring of a radius under a pixel on both axes: a few pixels, each of them
// near the centre, where the first-order distance of blendRing fails. Its
// distance is taken along the ray from the centre, where the pen is a unit
// circle: from the point to the ellipse along that ray, less the pen's
// reach (exact for a circle under a round pen).
void blendSmallRing(const ImagePixels& image, const EllipseShape& e, const SoftPen& pen) {
    const double A = e.rx / pen.halfX, B = e.ry / pen.halfY;
    const double inverseX = 1.0 / pen.halfX, inverseY = 1.0 / pen.halfY;
    // A circle under a round pen (its radii equal to the 256th of a pixel
    // that Cairo keeps path points in): the distance is radial, in pen radii.
    const bool circular = pen.halfX == pen.halfY && std::fabs(e.rx - e.ry) <= 0.01;
    // The pixels whose centres (x + 0.5) lie within the pen's reach and the
    // half pixel past it; for an ellipse, whose distance is an approximate
    // one, a quarter more.
    const double spare = circular ? 0.5 : 0.75;
    const double reachX = e.rx + pen.halfX + spare, reachY = e.ry + pen.halfY + spare;
    const int top = static_cast<int>(std::floor(e.cy - reachY));
    const int bottom = static_cast<int>(std::ceil(e.cy + reachY - 1.0));
    const int left = static_cast<int>(std::floor(e.cx - reachX));
    const int right = static_cast<int>(std::ceil(e.cx + reachX - 1.0));
    const double meanRadius = (A + B) / 2;
    if (bottom < 0 || top >= image.height || right < 0 || left >= image.width) return;
    SmallShape shape(left, top, right, bottom);
    for (int row = top; row <= bottom; ++row) {
        const double qy = (row + 0.5 - e.cy) * inverseY;
        for (int x = left; x <= right; ++x) {
            const double qx = (x + 0.5 - e.cx) * inverseX;
            const double r = std::sqrt(qx * qx + qy * qy);
            double c;
            if (circular) {
                c = coverageAt((std::fabs(r - meanRadius) - 1.0) * pen.halfX);
            } else if (r < 1e-9) {
                c = coverageAt(deviceDistance(std::min(A, B) - 1.0, 1.0, 0.0, pen));
            } else {
                const double ux = qx / r, uy = qy / r;
                // The ellipse's radius along the ray, 1 / sqrt((ux / A)^2 + (uy / B)^2);
                // 0 off the axis of an ellipse flattened to a line.
                double radius = 0.0;
                if ((A > 0.0 || ux == 0.0) && (B > 0.0 || uy == 0.0)) {
                    const double gx = ux == 0.0 ? 0.0 : ux / A, gy = uy == 0.0 ? 0.0 : uy / B;
                    radius = 1.0 / std::sqrt(gx * gx + gy * gy);
                }
                c = coverageAt(deviceDistance(std::fabs(r - radius) - 1.0, ux, uy, pen));
            }
            shape.set(x, row, c);
        }
    }
    // The pen swept around the ellipse, where the pen is a unit circle: the
    // ellipse grown by 1, less the hole of the ellipse shrunk by 1 if it has one.
    const double hole = A > 1.0 && B > 1.0 ? (A - 1.0) * (B - 1.0) : 0.0;
    const double area = std::numbers::pi * ((A + 1.0) * (B + 1.0) - hole) * pen.halfX * pen.halfY;
    shape.blend(image, pen.rgb, area);
}

}  // namespace

void blendRing(const ImagePixels& image, const EllipseShape& e, const SoftPen& pen) {
    if (e.rx < 1.0 && e.ry < 1.0) {
        blendSmallRing(image, e, pen);
        return;
    }
    // The ellipse where the pen is a unit circle, as (x / A)^2 + (y / B)^2 = 1.
    const double A = e.rx / pen.halfX, B = e.ry / pen.halfY;
    // Beyond half a pixel past the pen nothing is covered; a quarter more
    // allows for the distance being a first-order one.
    const double outerX = e.rx + pen.halfX + 0.75, outerY = e.ry + pen.halfY + 0.75;
    const double innerX = e.rx - pen.halfX - 0.75, innerY = e.ry - pen.halfY - 0.75;
    const int top = std::max(0, static_cast<int>(std::floor(e.cy - outerY)));
    const int bottom = std::min(image.height - 1, static_cast<int>(std::ceil(e.cy + outerY)));
    const double inverseX = 1.0 / pen.halfX, inverseY = 1.0 / pen.halfY;
    const double inverseA2 = 1.0 / (A * A), inverseB2 = 1.0 / (B * B);
    // With f = (x / A)^2 + (y / B)^2 - 1 and g its gradient, where the pen is
    // a unit circle: the distance to the ellipse is |f| / |g| to first order,
    // to the ring's edge |f| / |g| - 1, and in device pixels along g that is
    // (|f| - |g|) / |(gx / halfX, gy / halfY)|.
    auto coverage = [&](double x, double qy) {
        const double qx = (x - e.cx) * inverseX;
        const double f = qx * qx * inverseA2 + qy * qy * inverseB2 - 1.0;
        const double gx = 2 * qx * inverseA2, gy = 2 * qy * inverseB2;
        const double gradient = std::sqrt(gx * gx + gy * gy);
        if (gradient < 1e-12) return 0.0;
        const double hx = gx * inverseX, hy = gy * inverseY;
        return coverageAt((std::fabs(f) - gradient) / std::sqrt(hx * hx + hy * hy));
    };
    for (int row = top; row <= bottom; ++row) {
        const double y = row + 0.5, offset = y - e.cy;
        if (std::fabs(offset) >= outerY) continue;
        const double qy = offset * inverseY;
        const double outer = outerX * std::sqrt(1.0 - (offset / outerY) * (offset / outerY));
        auto at = [&](double x) { return coverage(x, qy); };
        const Columns whole = columns(e.cx - outer, e.cx + outer);
        if (innerX > 0.0 && innerY > 0.0 && std::fabs(offset) < innerY) {
            // Two spans, left and right of the hole, unless they meet.
            const double inner = innerX * std::sqrt(1.0 - (offset / innerY) * (offset / innerY));
            const Columns hole = columns(e.cx - inner, e.cx + inner);
            if (hole.from + 1 < hole.to) {
                blendSpan(image, row, {whole.from, hole.from}, pen, at);
                blendSpan(image, row, {hole.to, whole.to}, pen, at);
                continue;
            }
        }
        blendSpan(image, row, whole, pen, at);
    }
}

}  // namespace platform::gdi
