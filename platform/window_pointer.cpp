// The pointer: TrackMouseEvent (TME_LEAVE, TME_CANCEL, TME_QUERY) with
// WM_MOUSELEAVE, SetCapture, ReleaseCapture and GetCapture (an X pointer
// grab, so motion and buttons outside the window still come to it), and
// ScreenToClient and ClientToScreen (XTranslateCoordinates), GetCursorPos
// (XQueryPointer). An offscreen
// window has no pointer: its client area sits at the screen's origin, it can
// hold the capture without a grab, and its tracking ends with offscreen::leave.

#include "platform/offscreen.h"
#include "platform/window_error.h"
#include "platform/window_state.h"

// After our headers, whose names the X macros (None, Bool) would clash with.
#include "platform/window_display.h"

namespace {

using platform::WindowState;

HWND captured = nullptr;
POINT offscreenCursor{0, 0};  // GetCursorPos without a display

WindowState* windowFor(HWND handle) {
    WindowState* window = platform::windowOf(handle);
    if (window == nullptr) platform::setLastError(ERROR_INVALID_WINDOW_HANDLE, "not a window");
    return window;
}

bool onScreen(const WindowState& window) {
    return window.kind == platform::WindowKind::Screen && window.display != nullptr && !window.xwindowGone;
}

// Where the X server has the pointer: on the root window and relative to
// another window (valid where sameScreen).
struct PointerPlace {
    bool sameScreen = false;
    POINT root{0, 0};
    POINT inWindow{-1, -1};
};

PointerPlace queryPointer(Display* display, Window window) {
    Window root = 0;
    Window child = 0;
    int rootX = 0;
    int rootY = 0;
    int x = -1;
    int y = -1;
    unsigned int buttons = 0;
    const bool sameScreen = XQueryPointer(display, window, &root, &child, &rootX, &rootY, &x, &y, &buttons);
    return PointerPlace{sameScreen, POINT{rootX, rootY}, POINT{x, y}};
}

// Asks the X server whether the pointer is over the client area.
bool pointerOver(WindowState& window) {
    const PointerPlace place = queryPointer(window.display, window.xwindow);
    const POINT p = place.inWindow;
    window.pointerInside = place.sameScreen && p.x >= 0 && p.y >= 0 && p.x < window.clientWidth &&
                           p.y < window.clientHeight;
    return window.pointerInside;
}

void postLeave(HWND window) { PostMessageA(window, WM_MOUSELEAVE, 0, 0); }

// Ends the capture of the window that holds it: the X grab goes, the window
// learns it with WM_CAPTURECHANGED (lParam: the window that takes it), and a
// leave that waited for the capture comes now.
void endCapture(HWND next) {
    HWND previous = captured;
    captured = nullptr;
    WindowState* window = platform::windowOf(previous);
    if (window == nullptr) return;
    if (onScreen(*window)) {
        XUngrabPointer(window->display, CurrentTime);
        XFlush(window->display);
    }
    SendMessageA(previous, WM_CAPTURECHANGED, 0, reinterpret_cast<LPARAM>(next));
    window = platform::windowOf(previous);
    if (window != nullptr && window->trackingLeave && onScreen(*window) && !pointerOver(*window) &&
        platform::endLeaveTracking(*window))
        postLeave(previous);
}

// Translates a point between the client area and the root window.
bool translate(HWND handle, LPPOINT point, bool toScreen) {
    WindowState* window = windowFor(handle);
    if (window == nullptr) return FALSE;
    if (point == nullptr) {
        platform::setLastError(ERROR_INVALID_PARAMETER, "no point to translate");
        return FALSE;
    }
    if (!onScreen(*window)) return TRUE;
    Window root = DefaultRootWindow(window->display);
    Window from = toScreen ? window->xwindow : root;
    Window to = toScreen ? root : window->xwindow;
    int x = 0;
    int y = 0;
    Window child = 0;
    if (!XTranslateCoordinates(window->display, from, to, static_cast<int>(point->x), static_cast<int>(point->y), &x,
                               &y, &child)) {
        platform::setLastError(ERROR_INVALID_WINDOW_HANDLE, "the window is on another screen");
        return FALSE;
    }
    point->x = x;
    point->y = y;
    return TRUE;
}

}  // namespace

namespace platform {

bool endLeaveTracking(WindowState& window) {
    if (!window.trackingLeave || captured == window.handle) return false;
    window.trackingLeave = false;
    return true;
}

void forgetCapture(HWND window) {
    if (captured != window) return;
    captured = nullptr;
    WindowState* state = windowOf(window);
    if (state != nullptr && onScreen(*state)) XUngrabPointer(state->display, CurrentTime);
}

}  // namespace platform

namespace offscreen {

void setCursorPos(POINT screen) { offscreenCursor = screen; }

void leave(HWND window) {
    WindowState* state = platform::windowOf(window);
    if (state != nullptr && state->kind == platform::WindowKind::Offscreen && platform::endLeaveTracking(*state))
        postLeave(window);
}

}  // namespace offscreen

BOOL TrackMouseEvent(LPTRACKMOUSEEVENT lpEventTrack) {
    if (lpEventTrack == nullptr || lpEventTrack->cbSize != sizeof(TRACKMOUSEEVENT)) {
        platform::setLastError(ERROR_INVALID_PARAMETER, "TRACKMOUSEEVENT with its cbSize is needed");
        return FALSE;
    }
    const DWORD flags = lpEventTrack->dwFlags;
    if ((flags & TME_QUERY) != 0) {
        // The request that would give the tracking in force.
        HWND tracked = nullptr;
        for (HWND handle : platform::liveWindows())
            if (platform::windowOf(handle)->trackingLeave) tracked = handle;
        lpEventTrack->dwFlags = tracked != nullptr ? TME_LEAVE : 0;
        lpEventTrack->hwndTrack = tracked;
        lpEventTrack->dwHoverTime = 0;
        return TRUE;
    }
    if ((flags & (TME_HOVER | TME_NONCLIENT)) != 0) {
        platform::setLastError(ERROR_INVALID_PARAMETER, "only leaving the client area (TME_LEAVE) is tracked");
        return FALSE;
    }
    WindowState* window = windowFor(lpEventTrack->hwndTrack);
    if (window == nullptr) return FALSE;
    if ((flags & TME_LEAVE) == 0) return TRUE;
    if ((flags & TME_CANCEL) != 0) {
        window->trackingLeave = false;
        return TRUE;
    }
    window->trackingLeave = true;
    // A pointer outside the window already: the leave comes at once, and
    // nothing more is tracked.
    if (onScreen(*window) && !window->pointerInside && !pointerOver(*window) && platform::endLeaveTracking(*window))
        postLeave(window->handle);
    return TRUE;
}

HWND SetCapture(HWND hWnd) {
    HWND previous = captured;
    WindowState* window = windowFor(hWnd);
    if (window == nullptr) return previous;
    if (previous == hWnd) return previous;
    if (previous != nullptr) endCapture(hWnd);
    captured = hWnd;
    if (onScreen(*window)) {
        // Every button and motion event comes to this window, in its
        // coordinates, wherever the pointer is; crossings say where it is.
        const unsigned int events = ButtonPressMask | ButtonReleaseMask | PointerMotionMask | EnterWindowMask |
                                    LeaveWindowMask;
        XGrabPointer(window->display, window->xwindow, False, events, GrabModeAsync, GrabModeAsync, None,
                     window->xcursor, CurrentTime);
        XFlush(window->display);
    }
    return previous;
}

BOOL ReleaseCapture(void) {
    if (captured != nullptr) endCapture(nullptr);
    return TRUE;
}

HWND GetCapture(void) { return captured; }

BOOL ScreenToClient(HWND hWnd, LPPOINT lpPoint) { return translate(hWnd, lpPoint, false); }

BOOL ClientToScreen(HWND hWnd, LPPOINT lpPoint) { return translate(hWnd, lpPoint, true); }

BOOL GetCursorPos(LPPOINT lpPoint) {
    if (lpPoint == nullptr) {
        platform::setLastError(ERROR_INVALID_PARAMETER, "no point to fill");
        return FALSE;
    }
    Display* display = platform::currentDisplay();
    if (display == nullptr) {
        *lpPoint = offscreenCursor;
        return TRUE;
    }
    *lpPoint = queryPointer(display, DefaultRootWindow(display)).root;
    return TRUE;
}
