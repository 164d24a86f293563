// The update region and painting: InvalidateRect, UpdateWindow,
// GetClientRect, BeginPaint and EndPaint. A paint draws into the window's
// frame image; EndPaint puts the painted area on screen in one copy.

#include <algorithm>
#include <cstring>

#include "platform/device_context.h"
#include "platform/window_error.h"
#include "platform/window_state.h"

namespace {

// Right and bottom lie outside a rectangle, so equal edges mean empty, and so do reversed ones.
bool isEmpty(const RECT& r) { return r.right <= r.left || r.bottom <= r.top; }

RECT clientArea(const platform::WindowState& window) { return RECT{0, 0, window.clientWidth, window.clientHeight}; }

// Areas that do not meet give reversed edges: 0..10 and 20..30 across give left 20 and right 10,
// which isEmpty catches.
RECT intersection(const RECT& a, const RECT& b) {
    return RECT{std::max(a.left, b.left), std::max(a.top, b.top), std::min(a.right, b.right),
                std::min(a.bottom, b.bottom)};
}

// The box around both, including what lies between them: {0,0,10,10} and {50,50,60,60} give
// {0,0,60,60}. Neither may be empty, or its corners would stretch the box.
RECT unite(const RECT& a, const RECT& b) {
    return RECT{std::min(a.left, b.left), std::min(a.top, b.top), std::max(a.right, b.right),
                std::max(a.bottom, b.bottom)};
}

// Gives the frame the client size for a new paint; an image frame keeps
// what it showed, so that an area outside the update region stays as painted.
// A paint of the whole client area keeps nothing, so nothing is copied.
void prepareFrame(platform::WindowState& window, const RECT& paintArea) {
    cairo_surface_t* surface = platform::surfaceOf(window.frame);
    bool image = cairo_surface_get_type(surface) == CAIRO_SURFACE_TYPE_IMAGE;
    bool wholeClient = paintArea.left <= 0 && paintArea.top <= 0 && paintArea.right >= window.clientWidth &&
                       paintArea.bottom >= window.clientHeight;
    // The image test comes first because the size calls below have a meaning only for image
    // surfaces.
    if (!image || wholeClient ||
        (cairo_image_surface_get_width(surface) == window.clientWidth &&
         cairo_image_surface_get_height(surface) == window.clientHeight)) {
        platform::resetDC(window.frame, window.clientWidth, window.clientHeight);
        return;
    }
    // The old picture is saved before resetDC, after which surface must not be used; the frame's
    // surface is asked for again below.
    cairo_surface_t* kept = cairo_surface_create_similar_image(surface, CAIRO_FORMAT_RGB24,
                                                               cairo_image_surface_get_width(surface),
                                                               cairo_image_surface_get_height(surface));
    cairo_t* copy = cairo_create(kept);
    cairo_set_source_surface(copy, surface, 0, 0);
    cairo_paint(copy);
    cairo_destroy(copy);
    platform::resetDC(window.frame, window.clientWidth, window.clientHeight);
    copy = cairo_create(platform::surfaceOf(window.frame));
    // Both copies start at the top left corner. Growing from 100 to 120 wide brings back the left
    // 100 columns; shrinking cuts off what no longer fits.
    cairo_set_source_surface(copy, kept, 0, 0);
    cairo_paint(copy);
    cairo_destroy(copy);
    cairo_surface_destroy(kept);
}

}  // namespace

namespace platform {

void invalidate(WindowState& window, const RECT* area, bool erase) {
    RECT added = intersection(area != nullptr ? *area : clientArea(window), clientArea(window));
    // Leaves before the erase flag is touched, so a request outside the client area changes
    // nothing.
    if (isEmpty(added)) return;
    // After a paint, update still holds the old area; it counts only while invalid is set, and is
    // otherwise replaced rather than joined.
    window.update = window.invalid ? unite(window.update, added) : added;
    window.invalid = true;
    // One request with erase is enough: later ones without it do not take it back before the next
    // BeginPaint.
    window.eraseBackground = window.eraseBackground || erase;
}

void resizeClient(WindowState& window, int width, int height) {
    int oldWidth = window.clientWidth;
    int oldHeight = window.clientHeight;
    if (width == oldWidth && height == oldHeight) return;
    // Must precede the invalidate calls, which clip to the client size; with the old size the new
    // strips would be cut away.
    window.clientWidth = width;
    window.clientHeight = height;
    window.frameCurrent = false;
    bool redrawAll = ((window.windowClass.style & CS_HREDRAW) != 0 && width != oldWidth) ||
                     ((window.windowClass.style & CS_VREDRAW) != 0 && height != oldHeight);
    if (redrawAll) {
        invalidate(window, nullptr, true);
    } else {
        // Growing from 100 by 80 to 120 by 80 invalidates {100,0,120,80}, while the bottom strip
        // is empty and dropped. Growing both ways joins the strips into the whole client area. A
        // shrinking side gives reversed edges and adds nothing.
        RECT right{oldWidth, 0, width, height};
        RECT bottom{0, oldHeight, width, height};
        invalidate(window, &right, true);
        invalidate(window, &bottom, true);
    }
    // Sent last, as the procedure may ask for the client size or paint at once, or even destroy
    // the window.
    SendMessageA(window.handle, WM_SIZE, SIZE_RESTORED, MAKELPARAM(width, height));
}

}  // namespace platform

BOOL InvalidateRect(HWND hWnd, const RECT* lpRect, BOOL bErase) {
    if (hWnd == nullptr) {
        // invalidate sends no messages, so no window can come or go during the loop.
        for (HWND each : platform::liveWindows()) platform::invalidate(*platform::windowOf(each), nullptr, bErase);
        return TRUE;
    }
    platform::WindowState* window = platform::windowOf(hWnd);
    if (window == nullptr) {
        platform::setLastError(ERROR_INVALID_WINDOW_HANDLE, "not a window");
        return FALSE;
    }
    platform::invalidate(*window, lpRect, bErase);
    return TRUE;
}

BOOL UpdateWindow(HWND hWnd) {
    platform::WindowState* window = platform::windowOf(hWnd);
    if (window == nullptr) {
        platform::setLastError(ERROR_INVALID_WINDOW_HANDLE, "not a window");
        return FALSE;
    }
    // The procedure is called directly, not through the queue. It has to call BeginPaint, which
    // clears invalid; otherwise the next UpdateWindow sends WM_PAINT again.
    if (window->invalid) SendMessageA(hWnd, WM_PAINT, 0, 0);
    return TRUE;
}

BOOL GetClientRect(HWND hWnd, LPRECT lpRect) {
    platform::WindowState* window = platform::windowOf(hWnd);
    if (window == nullptr || lpRect == nullptr) {
        platform::setLastError(ERROR_INVALID_WINDOW_HANDLE, "not a window");
        return FALSE;
    }
    *lpRect = clientArea(*window);
    return TRUE;
}

HDC BeginPaint(HWND hWnd, LPPAINTSTRUCT lpPaint) {
    platform::WindowState* window = platform::windowOf(hWnd);
    if (window == nullptr || lpPaint == nullptr || window->frame == nullptr) {
        platform::setLastError(ERROR_INVALID_WINDOW_HANDLE, "not a window that paints");
        return nullptr;
    }
    std::memset(lpPaint, 0, sizeof *lpPaint);
    // Without an update region the area is empty: the program may still draw into the frame, but
    // EndPaint then puts nothing on screen.
    lpPaint->rcPaint = window->invalid ? window->update : RECT{0, 0, 0, 0};
    bool erase = window->invalid && window->eraseBackground;
    // Cleared before any message is sent, so that an InvalidateRect during the paint asks for
    // another paint instead of being lost.
    window->invalid = false;
    window->eraseBackground = false;

    prepareFrame(*window, lpPaint->rcPaint);
    window->painting = true;
    window->paintRect = lpPaint->rcPaint;
    lpPaint->hdc = window->frame;
    // fErase tells the program to erase the background itself: true only if erasing was asked for
    // and the procedure answered 0. This comes before the journal starts, so erasing is not
    // recorded.
    lpPaint->fErase = erase && SendMessageA(hWnd, WM_ERASEBKGND, reinterpret_cast<WPARAM>(window->frame), 0) == 0;
    // Only offscreen windows keep a journal: tests and snapshots read it,
    // and a screen paint should not pay for recording every call.
    if (window->kind == platform::WindowKind::Offscreen && window->journal) platform::startJournal(window->frame);
    return window->frame;
}

BOOL EndPaint(HWND hWnd, const PAINTSTRUCT* lpPaint) {
    platform::WindowState* window = platform::windowOf(hWnd);
    if (window == nullptr || lpPaint == nullptr || !window->painting) {
        platform::setLastError(ERROR_INVALID_WINDOW_HANDLE, "not a window that is painting");
        return FALSE;
    }
    // Does not look at the journal flag, which keepJournal may have switched off since BeginPaint.
    if (window->kind == platform::WindowKind::Offscreen) platform::stopJournal(window->frame);
    window->painting = false;
    if (window->presentFrame != nullptr && window->visible && !isEmpty(lpPaint->rcPaint))
        window->presentFrame(*window, lpPaint->rcPaint);
    // An area invalidated during this paint is still missing from the frame, so the frame then
    // does not count as current.
    if (!window->invalid) window->frameCurrent = true;
    return TRUE;
}
