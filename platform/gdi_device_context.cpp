// GDI over Cairo: device contexts and their state.
//
// What of GDI32 the layer implements:
// - Device contexts over a Cairo image (RGB24) or SVG surface; the window code
//   paints through an image DC and puts the frame on screen itself.
// - Mapping: MM_TEXT and MM_ANISOTROPIC with SetMapMode, SetWindowExtEx and
//   SetViewportExtEx; the axes scale independently, origins stay at (0, 0).
//   SetWindowExtEx and SetViewportExtEx are ignored in MM_TEXT. A zero window
//   extent is refused; a zero viewport extent is kept and draws nothing.
// - Objects: GetStockObject (the white, grey and black brushes, NULL_BRUSH,
//   WHITE_PEN, BLACK_PEN, NULL_PEN, SYSTEM_FONT, DEFAULT_GUI_FONT),
//   ExtCreatePen (cosmetic or geometric; PS_SOLID, PS_DASH, PS_NULL; every end
//   cap and join; a BS_SOLID brush), CreateSolidBrush, CreateFontA (height,
//   width, weight, italic, face through fontconfig), SelectObject,
//   DeleteObject (refuses an object still selected into a DC; stock objects
//   are never deleted).
// - Paths: BeginPath, EndPath, StrokePath, with MoveToEx, LineTo, Arc,
//   Ellipse, Rectangle and TextOutA adding figures inside a bracket and
//   drawing directly outside one.
// - Text: TextOutA with Windows-1252 bytes, TA_TOP | TA_LEFT alignment,
//   SetTextColor, SetBkColor, SetBkMode (OPAQUE fills the text cell).
// - Clipping: IntersectClipRect, GetClipBox, SaveDC and RestoreDC
//   (gdi_clipping.cpp).
// - A journal of the calls a DC receives (offscreen.h).
//
// What it leaves out: viewport and window origins, MM_ISOTROPIC and the
// metric map modes, world transforms (GM_ADVANCED), clipping regions other than one rectangle, fill
// paths (FillPath, StrokeAndFillPath), polylines and Bezier calls, SetArcDirection
// (arcs always run counter-clockwise in device space), raster operations,
// hatched and pattern brushes, the dotted and dash-dot pen styles, user
// styles and PS_INSIDEFRAME, font escapement, orientation, underline and
// strike-out, text alignment other than TA_TOP | TA_LEFT, GetTextExtent and
// the other query calls. Slanted lines, curves and text are antialiased (GDI's
// own output is aliased); horizontal and vertical strokes lie on whole pixels.

#include <algorithm>
#include <cairo-svg.h>
#include <png.h>

#include <csetjmp>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <ostream>
#include <vector>

#include "platform/device_context.h"
#include "platform/gdi_state.h"

namespace platform::gdi {
namespace {

std::vector<HDC__*>& liveDCs() {
    static std::vector<HDC__*> dcs;
    return dcs;
}

void paintWhite(cairo_t* cr) {
    cairo_set_source_rgb(cr, 1.0, 1.0, 1.0);
    cairo_paint(cr);
}

// Replaces the DC's state by a fresh one holding the stock objects, and
// releases whatever the old state held selected.
void resetState(HDC__& dc) {
    DcState fresh;
    fresh.pen = stockHandle(BLACK_PEN);
    fresh.brush = stockHandle(WHITE_BRUSH);
    fresh.font = stockHandle(SYSTEM_FONT);
    moveSelection(dc.state.pen, fresh.pen);
    moveSelection(dc.state.brush, fresh.brush);
    moveSelection(dc.state.font, fresh.font);
    dc.state = fresh;
    dc.saved.clear();
    cairo_new_path(dc.cr);
    cairo_identity_matrix(dc.cr);
    cairo_reset_clip(dc.cr);
}

// Shapes are antialiased with Cairo's fast 4 by 4 sampling and flattened to
// a quarter pixel: a full-HD paint of the display's few hundred strokes
// takes a third of the time of the default 15-row sampling, and lines of one
// to three pixels look the same. Text keeps FreeType's grey antialiasing.
cairo_t* createContext(cairo_surface_t* surface) {
    cairo_t* cr = cairo_create(surface);
    cairo_set_antialias(cr, CAIRO_ANTIALIAS_FAST);
    cairo_set_tolerance(cr, 0.25);
    return cr;
}

HDC__* adopt(cairo_surface_t* surface, bool svg, int width, int height) {
    if (cairo_surface_status(surface) != CAIRO_STATUS_SUCCESS) {
        cairo_surface_destroy(surface);
        return nullptr;
    }
    auto* dc = new HDC__;
    dc->surface = surface;
    dc->cr = createContext(surface);
    dc->svg = svg;
    dc->width = width;
    dc->height = height;
    resetState(*dc);
    liveDCs().push_back(dc);
    return dc;
}

int clampSize(int size) { return std::max(size, 1); }

// A new RGB24 image for the DC: like the surface it is shown on, where it has one.
cairo_surface_t* newImage(cairo_surface_t* shownOn, int width, int height) {
    return shownOn ? cairo_surface_create_similar_image(shownOn, CAIRO_FORMAT_RGB24, width, height)
                   : cairo_image_surface_create(CAIRO_FORMAT_RGB24, width, height);
}

}  // namespace

HDC__* liveDC(HDC dc) {
    if (!dc) return nullptr;
    const std::vector<HDC__*>& dcs = liveDCs();
    return std::find(dcs.begin(), dcs.end(), dc) != dcs.end() ? dc : nullptr;
}

Mapping mappingOf(const DcState& state) {
    if (state.mapMode != MM_ANISOTROPIC) return {};
    return {static_cast<double>(state.viewportExt.cx) / state.windowExt.cx,
            static_cast<double>(state.viewportExt.cy) / state.windowExt.cy};
}

void setSourceColour(cairo_t* cr, COLORREF colour) {
    cairo_set_source_rgb(cr, GetRValue(colour) / 255.0, GetGValue(colour) / 255.0, GetBValue(colour) / 255.0);
}

PendingPath::PendingPath(HDC__& dc) : cr(dc.cr) {
    if (dc.state.path == PathBracket::Closed) saved = cairo_copy_path(cr);
    cairo_new_path(cr);
}

PendingPath::~PendingPath() {
    cairo_new_path(cr);
    if (saved) {
        cairo_append_path(cr, saved);
        cairo_path_destroy(saved);
    }
}

}  // namespace platform::gdi

namespace platform {

using gdi::liveDC;

HDC createImageDC(int width, int height, cairo_surface_t* shownOn) {
    width = gdi::clampSize(width);
    height = gdi::clampSize(height);
    HDC__* dc = gdi::adopt(gdi::newImage(shownOn, width, height), false, width, height);
    if (!dc) return nullptr;
    dc->shownOn = shownOn ? cairo_surface_reference(shownOn) : nullptr;
    gdi::paintWhite(dc->cr);
    return dc;
}

HDC createSvgDC(const char* path, int width, int height) {
    if (!path) return nullptr;
    width = gdi::clampSize(width);
    height = gdi::clampSize(height);
    cairo_surface_t* surface = cairo_svg_surface_create(path, width, height);
    // The picture is measured in device pixels, like the window it stands for;
    // Cairo's default unit, the point, would show it a third larger.
    cairo_svg_surface_set_document_unit(surface, CAIRO_SVG_UNIT_PX);
    return gdi::adopt(surface, true, width, height);
}

namespace {

cairo_status_t writeToStream(void* closure, const unsigned char* data, unsigned int length) {
    std::ostream& out = *static_cast<std::ostream*>(closure);
    out.write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(length));
    return out ? CAIRO_STATUS_SUCCESS : CAIRO_STATUS_WRITE_ERROR;
}

}  // namespace

HDC createSvgDC(std::ostream& out, int width, int height) {
    width = gdi::clampSize(width);
    height = gdi::clampSize(height);
    cairo_surface_t* surface = cairo_svg_surface_create_for_stream(writeToStream, &out, width, height);
    cairo_svg_surface_set_document_unit(surface, CAIRO_SVG_UNIT_PX);
    return gdi::adopt(surface, true, width, height);
}

void destroyDC(HDC hdc) {
    HDC__* dc = liveDC(hdc);
    if (!dc) return;
    gdi::moveSelection(dc->state.pen, nullptr);
    gdi::moveSelection(dc->state.brush, nullptr);
    gdi::moveSelection(dc->state.font, nullptr);
    gdi::forgetJournal(*dc);
    std::vector<HDC__*>& dcs = gdi::liveDCs();
    dcs.erase(std::find(dcs.begin(), dcs.end(), dc));
    cairo_destroy(dc->cr);
    cairo_surface_finish(dc->surface);
    cairo_surface_destroy(dc->surface);
    if (dc->shownOn) cairo_surface_destroy(dc->shownOn);
    delete dc;
}

void resetDC(HDC hdc, int width, int height) {
    HDC__* dc = liveDC(hdc);
    if (!dc) return;
    width = gdi::clampSize(width);
    height = gdi::clampSize(height);
    if (!dc->svg && (width != dc->width || height != dc->height)) {
        cairo_surface_t* surface = gdi::newImage(dc->shownOn, width, height);
        if (cairo_surface_status(surface) == CAIRO_STATUS_SUCCESS) {
            cairo_destroy(dc->cr);
            cairo_surface_destroy(dc->surface);
            dc->surface = surface;
            dc->cr = gdi::createContext(surface);
            dc->width = width;
            dc->height = height;
            gdi::paintWhite(dc->cr);
        } else {
            cairo_surface_destroy(surface);
        }
    }
    // A Cairo context that failed once (out of memory, say) stays failed;
    // each paint starts with a working one.
    if (cairo_status(dc->cr) != CAIRO_STATUS_SUCCESS) {
        cairo_destroy(dc->cr);
        dc->cr = gdi::createContext(dc->surface);
    }
    gdi::resetState(*dc);
}

cairo_surface_t* surfaceOf(HDC hdc) {
    HDC__* dc = liveDC(hdc);
    return dc ? dc->surface : nullptr;
}

cairo_status_t statusOf(HDC hdc) {
    HDC__* dc = liveDC(hdc);
    if (!dc) return CAIRO_STATUS_NULL_POINTER;
    const cairo_status_t drawing = cairo_status(dc->cr);
    return drawing != CAIRO_STATUS_SUCCESS ? drawing : cairo_surface_status(dc->surface);
}

void fillDeviceRect(HDC hdc, const RECT& deviceRect, HBRUSH brush) {
    HDC__* dc = liveDC(hdc);
    const gdi::GdiObject* object = gdi::lookupObject(brush, gdi::ObjectKind::Brush);
    if (!dc || !object || object->brush.null) return;
    const LONG left = std::min(deviceRect.left, deviceRect.right);
    const LONG top = std::min(deviceRect.top, deviceRect.bottom);
    const LONG right = std::max(deviceRect.left, deviceRect.right);
    const LONG bottom = std::max(deviceRect.top, deviceRect.bottom);
    gdi::PendingPath keep(*dc);
    cairo_rectangle(dc->cr, left, top, right - left, bottom - top);
    gdi::setSourceColour(dc->cr, object->brush.colour);
    cairo_fill(dc->cr);
}

bool holdsDefaultObjects(HDC hdc) {
    const HDC__* dc = liveDC(hdc);
    return dc && dc->state.pen == GetStockObject(BLACK_PEN) && dc->state.brush == GetStockObject(WHITE_BRUSH) &&
           dc->state.font == GetStockObject(SYSTEM_FONT);
}

}  // namespace platform

using platform::gdi::liveDC;
using platform::gdi::record;

int SetMapMode(HDC hdc, int iMode) {
    HDC__* dc = liveDC(hdc);
    if (!dc) return 0;
    record(*dc, "SetMapMode", {iMode});
    if (iMode != MM_TEXT && iMode != MM_ANISOTROPIC) return 0;
    const int previous = dc->state.mapMode;
    dc->state.mapMode = iMode;
    return previous;
}

int GetMapMode(HDC hdc) {
    const HDC__* dc = liveDC(hdc);
    return dc ? dc->state.mapMode : 0;
}

BOOL SetWindowExtEx(HDC hdc, int x, int y, LPSIZE lpsz) {
    HDC__* dc = liveDC(hdc);
    if (!dc) return FALSE;
    record(*dc, "SetWindowExtEx", {x, y});
    if (lpsz) *lpsz = dc->state.windowExt;
    if (dc->state.mapMode != MM_ANISOTROPIC) return TRUE;
    if (x == 0 || y == 0) return FALSE;
    dc->state.windowExt = {x, y};
    return TRUE;
}

BOOL SetViewportExtEx(HDC hdc, int x, int y, LPSIZE lpsz) {
    HDC__* dc = liveDC(hdc);
    if (!dc) return FALSE;
    record(*dc, "SetViewportExtEx", {x, y});
    if (lpsz) *lpsz = dc->state.viewportExt;
    if (dc->state.mapMode != MM_ANISOTROPIC) return TRUE;
    dc->state.viewportExt = {x, y};
    return TRUE;
}

namespace {

COLORREF replaceColour(HDC hdc, const char* call, COLORREF DcState::*colour, COLORREF color) {
    HDC__* dc = liveDC(hdc);
    if (!dc) return CLR_INVALID;
    record(*dc, call, {color});
    const COLORREF previous = dc->state.*colour;
    dc->state.*colour = color & 0x00FFFFFF;
    return previous;
}

}  // namespace

COLORREF SetTextColor(HDC hdc, COLORREF color) {
    return replaceColour(hdc, "SetTextColor", &DcState::textColour, color);
}

COLORREF SetBkColor(HDC hdc, COLORREF color) {
    return replaceColour(hdc, "SetBkColor", &DcState::backgroundColour, color);
}

int SetBkMode(HDC hdc, int mode) {
    HDC__* dc = liveDC(hdc);
    if (!dc) return 0;
    record(*dc, "SetBkMode", {mode});
    if (mode != OPAQUE && mode != TRANSPARENT) return 0;
    const int previous = dc->state.backgroundMode;
    dc->state.backgroundMode = mode;
    return previous;
}

namespace offscreen {

HDC createImageDC(int width, int height) { return platform::createImageDC(width, height); }

void deleteImageDC(HDC dc) { platform::destroyDC(dc); }

std::uint32_t pixel(HDC hdc, int x, int y) {
    HDC__* dc = liveDC(hdc);
    if (!dc || dc->svg || x < 0 || y < 0 || x >= dc->width || y >= dc->height) return 0xFFFFFFFFu;
    cairo_surface_flush(dc->surface);
    const std::ptrdiff_t stride = cairo_image_surface_get_stride(dc->surface);
    const unsigned char* row = cairo_image_surface_get_data(dc->surface) + y * stride;
    std::uint32_t value;
    std::memcpy(&value, row + static_cast<std::ptrdiff_t>(x) * 4, sizeof value);
    return value & 0x00FFFFFFu;
}

namespace {

// libpng's own handlers print "libpng error: ..." on standard error; these
// say nothing, and the caller tells what failed.
void quietPngError(png_structp png, png_const_charp) { std::longjmp(png_jmpbuf(png), 1); }
void quietPngWarning(png_structp, png_const_charp) {}

void writePngBytes(png_structp png, png_bytep data, png_size_t length) {
    std::ostream& out = *static_cast<std::ostream*>(png_get_io_ptr(png));
    if (!out.write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(length)))
        png_error(png, "write");
}

void flushPngBytes(png_structp png) {
    std::ostream& out = *static_cast<std::ostream*>(png_get_io_ptr(png));
    if (!out.flush()) png_error(png, "flush");
}

}  // namespace

// The same pixels as cairo_surface_write_to_png, written with the fastest
// deflate level and no row filters: several times quicker for the mostly
// white pictures of this program, and the files come out no larger.
bool savePng(HDC hdc, std::ostream& out) {
    HDC__* dc = liveDC(hdc);
    if (!dc || dc->svg) return false;
    cairo_surface_flush(dc->surface);
    png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, quietPngError, quietPngWarning);
    png_infop info = png ? png_create_info_struct(png) : nullptr;
    const int width = cairo_image_surface_get_width(dc->surface);
    const int height = cairo_image_surface_get_height(dc->surface);
    const std::ptrdiff_t stride = cairo_image_surface_get_stride(dc->surface);
    const unsigned char* data = cairo_image_surface_get_data(dc->surface);
    std::vector<png_byte> row(static_cast<std::size_t>(width) * 3);
    bool written = false;
    if (info && setjmp(png_jmpbuf(png)) == 0) {
        png_set_write_fn(png, &out, writePngBytes, flushPngBytes);
        png_set_IHDR(png, info, width, height, 8, PNG_COLOR_TYPE_RGB, PNG_INTERLACE_NONE,
                     PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
        png_set_filter(png, PNG_FILTER_TYPE_BASE, PNG_FILTER_NONE);
        png_set_compression_level(png, 1);
        png_write_info(png, info);
        for (int y = 0; y < height; ++y) {
            const unsigned char* pixels = data + y * stride;
            for (int x = 0; x < width; ++x) {
                std::uint32_t value;
                std::memcpy(&value, pixels + static_cast<std::ptrdiff_t>(x) * 4, sizeof value);
                row[3 * x] = static_cast<png_byte>(value >> 16);
                row[3 * x + 1] = static_cast<png_byte>(value >> 8);
                row[3 * x + 2] = static_cast<png_byte>(value);
            }
            png_write_row(png, row.data());
        }
        png_write_end(png, info);
        written = true;
    }
    png_destroy_write_struct(&png, &info);
    return written && static_cast<bool>(out.flush());
}

bool savePng(HDC hdc, const char* path) {
    if (!path) return false;
    std::ofstream out(path, std::ios::binary);
    if (!out || !savePng(hdc, out)) return false;
    out.close();
    return static_cast<bool>(out);
}

}  // namespace offscreen
