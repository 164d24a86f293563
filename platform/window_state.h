#pragma once

// Inside the layer: the registered classes and the state of every live
// window, shared by the window, message and paint code.

#include <cairo.h>

#include <string>
#include <vector>

#include "platform/offscreen.h"
#include "platform/win32.h"

struct _XDisplay;

namespace platform {

struct WindowClass {
    std::string name;
    UINT style = 0;
    WNDPROC procedure = nullptr;
    HINSTANCE instance = nullptr;
    HICON icon = nullptr;
    HCURSOR cursor = nullptr;
    HBRUSH background = nullptr;
};

// The class registered under this name (compared without case, as Win32
// compares class names), or null.
const WindowClass* findClass(const char* name);

enum class WindowKind { Screen, Offscreen };

// Everything about one window. Screen windows live on the X server; offscreen
// windows paint into an image or SVG surface only.
struct WindowState {
    HWND handle = nullptr;
    WindowKind kind = WindowKind::Offscreen;
    WindowClass windowClass;  // a copy: the window keeps its class values
    DWORD style = 0;
    int clientWidth = 0;
    int clientHeight = 0;
    bool visible = false;
    bool destroying = false;
    LONG_PTR userData = 0;  // GWLP_USERDATA
    std::string text;       // the window text: a top-level window's caption

    // TrackMouseEvent(TME_LEAVE) asked for WM_MOUSELEAVE and none came yet.
    bool trackingLeave = false;
    // Screen windows: the pointer is over the client area, as the last
    // crossing or motion event said.
    bool pointerInside = false;

    // Update region, kept as its bounding rectangle.
    bool invalid = false;
    bool eraseBackground = false;
    RECT update{};

    // The frame: an image (or SVG) DC of the client size that BeginPaint
    // hands out. For a screen window EndPaint copies it to the window, and it
    // also serves Expose events while it still shows the current client size.
    HDC frame = nullptr;
    bool painting = false;
    RECT paintRect{};
    bool frameCurrent = false;
    offscreen::SurfaceKind surfaceKind = offscreen::SurfaceKind::Image;
    bool journal = true;  // offscreen windows: record each paint's calls

    // Screen windows only.
    _XDisplay* display = nullptr;
    unsigned long xwindow = 0;
    int cursorShape = -1;         // the class cursor's font cursor shape, none when < 0
    unsigned long xcursor = 0;    // created with the first frame put on screen
    cairo_surface_t* screen = nullptr;
    int outerWidth = 0;           // the outer size asked for at creation
    int outerHeight = 0;
    bool frameExtentsSeen = false;
    bool xwindowGone = false;     // destroyed by another client: no request may name it any more
    // Installed by the layer that made the screen window: EndPaint copies a
    // painted area to the screen with presentFrame, DestroyWindow releases
    // the screen's side with releaseScreen.
    void (*presentFrame)(WindowState& window, const RECT& area) = nullptr;
    void (*releaseScreen)(WindowState& window) = nullptr;
    // Shows a new window text in the window's caption (WM_SETTEXT).
    void (*showText)(WindowState& window) = nullptr;
};

// Live windows. The handle of a window is a number that is never reused, so
// a stale handle is recognised as such.
WindowState& addWindow(WindowKind kind, const WindowClass& windowClass);
WindowState* windowOf(HWND window);
// The live windows in creation order.
std::vector<HWND> liveWindows();
void removeWindow(HWND window);

// Sends WM_NCCREATE, WM_CREATE, WM_SIZE and WM_MOVE as CreateWindowExA does.
// False when the procedure refused the creation (the window is then destroyed).
bool sendCreationMessages(WindowState& window, const CREATESTRUCTA& create);

// Adds an area (null: the whole client area) to the update region.
void invalidate(WindowState& window, const RECT* area, bool erase);

// A new client size: invalidates the whole client area where the class asks
// for it (CS_HREDRAW for a width change, CS_VREDRAW for a height change),
// else the newly uncovered strips, and sends WM_SIZE.
void resizeClient(WindowState& window, int width, int height);

// Drops every posted message and every timer of a window that is going away.
void forgetPostedMessages(HWND window);

// The pointer has left the window: true when WM_MOUSELEAVE is due now, as
// TrackMouseEvent asked for it and the window does not hold the capture
// (then it comes once the capture is released); the tracking then ends.
bool endLeaveTracking(WindowState& window);

// The capture goes with a window that is going away (without a message).
void forgetCapture(HWND window);

}  // namespace platform
