// Clipping and saved states of a DC: IntersectClipRect and GetClipBox (the
// clip is one device rectangle, as intersections of rectangles stay one),
// SaveDC and RestoreDC (a stack of DC states: objects, colours, modes,
// mapping, position and clip; the path being built is not part of them).
// Cairo clips its own drawing; the strokes drawn straight into the image ask
// drawableArea for the pixels they may change.

#include <algorithm>
#include <cmath>

#include "platform/gdi_state.h"

namespace platform::gdi {

void applyClip(HDC__& dc) {
    PendingPath keep(dc);
    cairo_reset_clip(dc.cr);
    if (!dc.state.clipped) return;
    const RECT& c = dc.state.clip;
    cairo_matrix_t matrix;
    cairo_get_matrix(dc.cr, &matrix);
    cairo_identity_matrix(dc.cr);
    cairo_rectangle(dc.cr, c.left, c.top, c.right - c.left, c.bottom - c.top);
    cairo_clip(dc.cr);
    cairo_set_matrix(dc.cr, &matrix);
}

DrawableArea drawableArea(HDC__& dc) {
    ImagePixels whole{cairo_image_surface_get_data(dc.surface), cairo_image_surface_get_stride(dc.surface),
                      cairo_image_surface_get_width(dc.surface), cairo_image_surface_get_height(dc.surface)};
    if (!dc.state.clipped) return {whole, 0, 0};
    const RECT& c = dc.state.clip;
    const int left = std::clamp<int>(c.left, 0, whole.width);
    const int top = std::clamp<int>(c.top, 0, whole.height);
    const int right = std::clamp<int>(c.right, left, whole.width);
    const int bottom = std::clamp<int>(c.bottom, top, whole.height);
    ImagePixels part{whole.data + static_cast<std::ptrdiff_t>(top) * whole.stride + left * 4, whole.stride,
                     right - left, bottom - top};
    return {part, left, top};
}

}  // namespace platform::gdi

namespace {

using platform::gdi::liveDC;
using platform::gdi::record;

bool isEmpty(const RECT& r) { return r.right <= r.left || r.bottom <= r.top; }

int regionKind(const RECT& r) { return isEmpty(r) ? NULLREGION : SIMPLEREGION; }

// A logical rectangle in device pixels, the right and bottom edges excluded
// as in the logical one, whatever the signs of the scale.
RECT deviceRect(const DcState& state, int left, int top, int right, int bottom) {
    const Mapping m = platform::gdi::mappingOf(state);
    const LONG l = std::lround(left * m.sx);
    const LONG r = std::lround(right * m.sx);
    const LONG t = std::lround(top * m.sy);
    const LONG b = std::lround(bottom * m.sy);
    return RECT{std::min(l, r), std::min(t, b), std::max(l, r), std::max(t, b)};
}

RECT currentClip(const HDC__& dc) { return dc.state.clipped ? dc.state.clip : RECT{0, 0, dc.width, dc.height}; }

}  // namespace

int IntersectClipRect(HDC hdc, int left, int top, int right, int bottom) {
    HDC__* dc = liveDC(hdc);
    if (!dc) return ERROR;
    record(*dc, "IntersectClipRect", {left, top, right, bottom});
    const RECT asked = deviceRect(dc->state, left, top, right, bottom);
    const RECT was = currentClip(*dc);
    RECT clip{std::max(was.left, asked.left), std::max(was.top, asked.top), std::min(was.right, asked.right),
              std::min(was.bottom, asked.bottom)};
    if (isEmpty(clip)) clip = RECT{0, 0, 0, 0};
    dc->state.clipped = true;
    dc->state.clip = clip;
    platform::gdi::applyClip(*dc);
    return regionKind(clip);
}

int GetClipBox(HDC hdc, LPRECT lprect) {
    const HDC__* dc = liveDC(hdc);
    if (!dc || !lprect) return ERROR;
    const RECT clip = currentClip(*dc);
    const Mapping m = platform::gdi::mappingOf(dc->state);
    if (m.empty()) {
        *lprect = RECT{0, 0, 0, 0};
        return NULLREGION;
    }
    // Back to logical units: the smallest logical rectangle around the clip.
    const double l = clip.left / m.sx, r = clip.right / m.sx;
    const double t = clip.top / m.sy, b = clip.bottom / m.sy;
    *lprect = RECT{static_cast<LONG>(std::floor(std::min(l, r))), static_cast<LONG>(std::floor(std::min(t, b))),
                   static_cast<LONG>(std::ceil(std::max(l, r))), static_cast<LONG>(std::ceil(std::max(t, b)))};
    return regionKind(clip);
}

int SaveDC(HDC hdc) {
    HDC__* dc = liveDC(hdc);
    if (!dc) return 0;
    record(*dc, "SaveDC", {});
    dc->saved.push_back(dc->state);
    return static_cast<int>(dc->saved.size());
}

BOOL RestoreDC(HDC hdc, int nSavedDC) {
    HDC__* dc = liveDC(hdc);
    if (!dc) return FALSE;
    record(*dc, "RestoreDC", {nSavedDC});
    // A positive level names a saved state, a negative one counts back from
    // the most recent (-1); the states saved after it go too.
    const long long count = static_cast<long long>(dc->saved.size());
    const long long level = nSavedDC > 0 ? nSavedDC : count + 1 + nSavedDC;
    if (nSavedDC == 0 || level < 1 || level > count) return FALSE;
    DcState restored = dc->saved[static_cast<std::size_t>(level - 1)];
    dc->saved.resize(static_cast<std::size_t>(level - 1));
    restored.path = dc->state.path;
    restored.figureAtPosition = dc->state.figureAtPosition;
    platform::gdi::moveSelection(dc->state.pen, restored.pen);
    platform::gdi::moveSelection(dc->state.brush, restored.brush);
    platform::gdi::moveSelection(dc->state.font, restored.font);
    dc->state = restored;
    platform::gdi::applyClip(*dc);
    return TRUE;
}
