// Our USER32 subset over X11 (Xlib), with frames put on screen through
// Cairo's Xlib surface. Each call keeps its documented Win32 meaning.
//
// Implemented:
// - Classes: RegisterClassA, UnregisterClassA (style, procedure, icon, cursor,
//   background brush; CS_HREDRAW and CS_VREDRAW repaint the whole window).
// - Windows: CreateWindowExA for top-level windows (the size is the outer size
//   where the window manager reports its frame; title, class hint, _NET_WM_PID,
//   _NET_WM_ICON, WM_DELETE_WINDOW), ShowWindow, DestroyWindow, GetClientRect.
//   Creation sends WM_GETMINMAXINFO (its ptMinTrackSize becomes the minimum
//   size of WM_NORMAL_HINTS), WM_NCCREATE, WM_CREATE, WM_SIZE and WM_MOVE; destruction
//   WM_DESTROY and WM_NCDESTROY.
// - Messages: GetMessageA (posted messages, WM_QUIT, input, WM_PAINT, in that
//   order), PeekMessageA, PostMessageA, PostQuitMessage, SendMessageA,
//   DispatchMessageA, TranslateMessage (WM_CHAR from key presses),
//   DefWindowProcA.
// - X events: ConfigureNotify -> WM_SIZE, Expose -> the kept frame shown again
//   (a repaint only where it is out of date, as with a compositor), the window
//   manager's WM_DELETE_WINDOW -> WM_CLOSE, DestroyNotify of a window another
//   client destroyed -> the window destroyed with WM_DESTROY, WM_NCDESTROY, buttons -> WM_xBUTTONDOWN/UP and
//   WM_MOUSEWHEEL, motion -> WM_MOUSEMOVE, LeaveNotify -> WM_MOUSELEAVE where
//   TrackMouseEvent asks for it, keys -> WM_KEYDOWN/UP (WM_SYSKEY* with Alt)
//   with virtual-key codes.
// - Window text (SetWindowTextA: WM_NAME and _NET_WM_NAME), timers (SetTimer,
//   KillTimer, WM_TIMER) and GetKeyState, the capture, TrackMouseEvent,
//   GetCursorPos and coordinates: window_text.cpp, message_queue.cpp,
//   window_pointer.cpp.
// - Painting: InvalidateRect, UpdateWindow, BeginPaint (WM_ERASEBKGND with the
//   class brush), EndPaint, which copies the frame to the screen once.
// - MessageBoxA (a modal box with one OK button, whatever MB_ buttons are
//   asked for), LoadIconA (embedded .ico
//   resources and the system icons), LoadCursorA (system cursors), GetLastError.
// - main, which calls WinMain.
//
// Left out: child windows, menus, window placement calls, WM_MOUSEHOVER,
// sent messages between threads, accelerators, dialogs, keyboard focus
// messages, non-client messages other than WM_NCCREATE/WM_NCDESTROY,
// minimised and maximised WM_SIZE kinds, keys without a virtual-key code
// here (national letters such as a German keyboard's ü give no message),
// update regions that are not rectangles, and clipping a paint to its update
// region (the whole frame is kept, so areas outside it stay as painted).

#include "platform/window_x11.h"

// Before the X headers, whose macros (None, Bool) would clash with its names.
#include "platform/gdi_state.h"

#include <X11/Xatom.h>
#include <X11/Xutil.h>
#include <cairo-xlib.h>
#include <poll.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <climits>
#include <vector>

#include "platform/device_context.h"
#include "platform/resources.h"
#include "platform/window_display.h"
#include "platform/window_error.h"

namespace {

using platform::WindowState;

// Default outer size of a window created with CW_USEDEFAULT sizes, as a share
// of the screen.
constexpr int defaultSizeShare = 3;  // three quarters
constexpr int frameExtentsWaitMs = 200;

WindowState* screenWindowOf(unsigned long xwindow) {
    for (HWND handle : platform::liveWindows()) {
        WindowState* window = platform::windowOf(handle);
        if (window->kind == platform::WindowKind::Screen && window->xwindow == xwindow) return window;
    }
    return nullptr;
}

std::string latin1Title(const char* text) {
    std::string title;
    for (const char* p = text; *p != '\0'; ++p) {
        char32_t c = platform::gdi::cp1252ToUnicode(static_cast<unsigned char>(*p));
        title += c <= 0xFF ? static_cast<char>(c) : '?';
    }
    return title;
}

void setTextProperty(Display* display, Window window, Atom property, Atom type, const std::string& text) {
    XChangeProperty(display, window, property, type, 8, PropModeReplace,
                    reinterpret_cast<const unsigned char*>(text.data()), static_cast<int>(text.size()));
}

void setTitle(Display* display, Window window, const char* caption) {
    // WM_NAME in Latin-1 (a character beyond it as "?"), _NET_WM_NAME in UTF-8.
    std::string utf8;
    platform::gdi::cp1252ToUtf8(caption, static_cast<int>(std::char_traits<char>::length(caption)), utf8);
    std::string latin1 = latin1Title(caption);
    const platform::DisplayAtoms& atom = platform::atoms();
    setTextProperty(display, window, XA_WM_NAME, XA_STRING, latin1);
    setTextProperty(display, window, XA_WM_ICON_NAME, XA_STRING, latin1);
    setTextProperty(display, window, atom.netWmName, atom.utf8String, utf8);
    setTextProperty(display, window, atom.netWmIconName, atom.utf8String, utf8);
}

// The window's text as its caption (WM_SETTEXT).
void showTitle(WindowState& window) {
    setTitle(window.display, window.xwindow, window.text.c_str());
    XFlush(window.display);
}

// _NET_WM_ICON: width, height and the ARGB pixels of every image, one
// CARDINAL (a long for Xlib) each.
void setIcon(Display* display, Window window, HICON icon) {
    const std::vector<platform::IconImage>* images = platform::iconImages(icon);
    if (images == nullptr) return;
    std::vector<long> data;
    for (const platform::IconImage& image : *images) {
        data.push_back(image.width);
        data.push_back(image.height);
        for (std::uint32_t pixel : image.argb) data.push_back(static_cast<long>(pixel));
    }
    XChangeProperty(display, window, platform::atoms().netWmIcon, XA_CARDINAL, 32, PropModeReplace,
                    reinterpret_cast<const unsigned char*>(data.data()), static_cast<int>(data.size()));
}

void setWindowManagerHints(Display* display, Window window, const platform::WindowClass& windowClass, DWORD style,
                           int x, int y, int width, int height) {
    XSizeHints* size = XAllocSizeHints();
    size->flags = PSize;
    size->width = width;
    size->height = height;
    if (x != CW_USEDEFAULT && y != CW_USEDEFAULT) {
        size->flags |= PPosition;
        size->x = x;
        size->y = y;
    }
    if ((style & WS_THICKFRAME) == 0) {
        size->flags |= PMinSize | PMaxSize;
        size->min_width = size->max_width = width;
        size->min_height = size->max_height = height;
    }
    XWMHints* wm = XAllocWMHints();
    wm->flags = InputHint | StateHint;
    wm->input = True;
    wm->initial_state = NormalState;
    XClassHint* classHint = XAllocClassHint();
    std::string name = windowClass.name;
    classHint->res_name = name.data();
    classHint->res_class = name.data();
    XSetWMProperties(display, window, nullptr, nullptr, nullptr, 0, size, wm, classHint);
    XFree(classHint);
    XFree(wm);
    XFree(size);

    const platform::DisplayAtoms& atom = platform::atoms();
    Atom protocols[] = {atom.wmDeleteWindow};
    XSetWMProtocols(display, window, protocols, 1);
    long pid = static_cast<long>(getpid());
    XChangeProperty(display, window, atom.netWmPid, XA_CARDINAL, 32, PropModeReplace,
                    reinterpret_cast<const unsigned char*>(&pid), 1);
    char host[256] = {};
    if (gethostname(host, sizeof host - 1) == 0) {
        XTextProperty machine{reinterpret_cast<unsigned char*>(host), XA_STRING, 8,
                              static_cast<unsigned long>(std::char_traits<char>::length(host))};
        XSetWMClientMachine(display, window, &machine);
    }
    long type = static_cast<long>(atom.netWmWindowTypeNormal);
    XChangeProperty(display, window, atom.netWmWindowType, XA_ATOM, 32, PropModeReplace,
                    reinterpret_cast<const unsigned char*>(&type), 1);
}

// The frame the window manager puts around the window (left, right, top,
// bottom), where it has said so.
bool readFrameExtents(Display* display, Window window, long extents[4]) {
    Atom type = None;
    int format = 0;
    unsigned long count = 0;
    unsigned long remaining = 0;
    unsigned char* data = nullptr;
    bool found = XGetWindowProperty(display, window, platform::atoms().netFrameExtents, 0, 4, False, XA_CARDINAL,
                                    &type, &format, &count, &remaining, &data) == Success &&
                 data != nullptr && format == 32 && count == 4;
    if (found) std::copy_n(reinterpret_cast<const long*>(data), 4, extents);
    if (data != nullptr) XFree(data);
    return found;
}

// Asks a window manager that offers it for the frame of the window before
// the window is mapped, and waits briefly for the answer.
bool requestFrameExtents(Display* display, Window window, long extents[4]) {
    const platform::DisplayAtoms& atom = platform::atoms();
    if (!platform::windowManagerSupports(atom.netRequestFrameExtents)) return false;
    XEvent request{};
    request.xclient.type = ClientMessage;
    request.xclient.window = window;
    request.xclient.message_type = atom.netRequestFrameExtents;
    request.xclient.format = 32;
    XSendEvent(display, DefaultRootWindow(display), False, SubstructureRedirectMask | SubstructureNotifyMask,
               &request);
    XFlush(display);
    auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(frameExtentsWaitMs);
    for (;;) {
        XEvent event;
        while (XCheckTypedWindowEvent(display, window, PropertyNotify, &event))
            if (event.xproperty.atom == atom.netFrameExtents) return readFrameExtents(display, window, extents);
        auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - std::chrono::steady_clock::now());
        if (left.count() <= 0) return false;
        pollfd connection{ConnectionNumber(display), POLLIN, 0};
        poll(&connection, 1, static_cast<int>(left.count()));
    }
}

int clientExtent(int outer, long frameA, long frameB) {
    return static_cast<int>(std::max(1L, outer - frameA - frameB));
}

// A window manager that reports the frame only after mapping: once, fit the
// client into the outer size asked for, unless the window was resized since.
// The smallest client size of the window's WM_NORMAL_HINTS, 0 by 0 when it
// has none.
std::pair<int, int> minimumClientSize(Display* display, Window window) {
    XSizeHints hints{};
    long supplied = 0;
    if (XGetWMNormalHints(display, window, &hints, &supplied) == 0 || (hints.flags & PMinSize) == 0) return {0, 0};
    return {hints.min_width, hints.min_height};
}

// WM_GETMINMAXINFO, asked as the first message of a new window, before
// WM_NCCREATE, with the system's defaults filled in: the screen as the
// maximised size, no smaller size than 1 by 1 and no larger than the screen.
// Its ptMinTrackSize, less the frame, becomes the window's minimum client
// size in WM_NORMAL_HINTS (PMinSize), which the window manager keeps; the
// smallest outer size the window may take.
POINT askMinimumSize(HWND handle, Display* display, int screen) {
    MINMAXINFO limits{};
    const LONG screenWidth = DisplayWidth(display, screen);
    const LONG screenHeight = DisplayHeight(display, screen);
    limits.ptMaxSize = {screenWidth, screenHeight};
    limits.ptMaxPosition = {0, 0};
    limits.ptMinTrackSize = {1, 1};
    limits.ptMaxTrackSize = {screenWidth, screenHeight};
    SendMessageA(handle, WM_GETMINMAXINFO, 0, reinterpret_cast<LPARAM>(&limits));
    return {std::max<LONG>(limits.ptMinTrackSize.x, 1), std::max<LONG>(limits.ptMinTrackSize.y, 1)};
}

void setMinimumClientSize(Display* display, Window window, int width, int height) {
    XSizeHints hints{};
    long supplied = 0;
    XGetWMNormalHints(display, window, &hints, &supplied);
    hints.flags |= PMinSize;
    hints.min_width = std::max(width, 1);
    hints.min_height = std::max(height, 1);
    XSetWMNormalHints(display, window, &hints);
}

void applyFrameExtents(WindowState& window) {
    long extents[4];
    if (window.frameExtentsSeen || !readFrameExtents(window.display, window.xwindow, extents)) return;
    window.frameExtentsSeen = true;
    if (window.clientWidth != window.outerWidth || window.clientHeight != window.outerHeight) return;
    int width = clientExtent(window.outerWidth, extents[0], extents[1]);
    int height = clientExtent(window.outerHeight, extents[2], extents[3]);
    if (width != window.clientWidth || height != window.clientHeight)
        XResizeWindow(window.display, window.xwindow, static_cast<unsigned>(width), static_cast<unsigned>(height));
}

struct KeyCode {
    KeySym first;
    KeySym last;
    WPARAM virtualKey;
};

constexpr KeyCode keyCodes[] = {
    {XK_a, XK_z, 'A'},
    {XK_A, XK_Z, 'A'},
    {XK_0, XK_9, '0'},
    {XK_KP_0, XK_KP_9, VK_NUMPAD0},
    {XK_KP_Multiply, XK_KP_Multiply, VK_MULTIPLY},
    {XK_KP_Add, XK_KP_Add, VK_ADD},
    {XK_KP_Separator, XK_KP_Separator, VK_SEPARATOR},
    {XK_KP_Subtract, XK_KP_Subtract, VK_SUBTRACT},
    {XK_KP_Decimal, XK_KP_Decimal, VK_DECIMAL},
    {XK_KP_Divide, XK_KP_Divide, VK_DIVIDE},
    {XK_F1, XK_F12, VK_F1},
    {XK_BackSpace, XK_BackSpace, VK_BACK},
    {XK_Tab, XK_Tab, VK_TAB},
    {XK_Return, XK_Return, VK_RETURN},
    {XK_KP_Enter, XK_KP_Enter, VK_RETURN},
    {XK_Escape, XK_Escape, VK_ESCAPE},
    {XK_space, XK_space, VK_SPACE},
    {XK_Prior, XK_Prior, VK_PRIOR},
    {XK_Next, XK_Next, VK_NEXT},
    {XK_End, XK_End, VK_END},
    {XK_Home, XK_Home, VK_HOME},
    {XK_Left, XK_Left, VK_LEFT},
    {XK_Up, XK_Up, VK_UP},
    {XK_Right, XK_Right, VK_RIGHT},
    {XK_Down, XK_Down, VK_DOWN},
    {XK_Insert, XK_Insert, VK_INSERT},
    {XK_Delete, XK_Delete, VK_DELETE},
    {XK_Shift_L, XK_Shift_R, VK_SHIFT},
    {XK_Control_L, XK_Control_R, VK_CONTROL},
    {XK_Alt_L, XK_Alt_R, VK_MENU},
    {XK_Pause, XK_Pause, VK_PAUSE},
    {XK_Caps_Lock, XK_Caps_Lock, VK_CAPITAL},
    // The punctuation keys of a US keyboard, by the character they type unshifted.
    {XK_semicolon, XK_semicolon, VK_OEM_1},
    {XK_equal, XK_equal, VK_OEM_PLUS},
    {XK_comma, XK_comma, VK_OEM_COMMA},
    {XK_minus, XK_minus, VK_OEM_MINUS},
    {XK_period, XK_period, VK_OEM_PERIOD},
    {XK_slash, XK_slash, VK_OEM_2},
    {XK_grave, XK_grave, VK_OEM_3},
    {XK_bracketleft, XK_bracketleft, VK_OEM_4},
    {XK_backslash, XK_backslash, VK_OEM_5},
    {XK_bracketright, XK_bracketright, VK_OEM_6},
    {XK_apostrophe, XK_apostrophe, VK_OEM_7},
};

WPARAM virtualKeyOf(KeySym symbol) {
    for (const KeyCode& code : keyCodes)
        if (symbol >= code.first && symbol <= code.last) return code.virtualKey + (symbol - code.first);
    return 0;
}

WPARAM mouseKeys(unsigned int state) {
    WPARAM keys = 0;
    if (state & Button1Mask) keys |= MK_LBUTTON;
    if (state & Button2Mask) keys |= MK_MBUTTON;
    if (state & Button3Mask) keys |= MK_RBUTTON;
    if (state & ShiftMask) keys |= MK_SHIFT;
    if (state & ControlMask) keys |= MK_CONTROL;
    return keys;
}

struct ButtonMessages {
    unsigned int button;
    UINT down;
    UINT up;
    WPARAM key;
};

constexpr ButtonMessages buttonMessages[] = {
    {Button1, WM_LBUTTONDOWN, WM_LBUTTONUP, MK_LBUTTON},
    {Button2, WM_MBUTTONDOWN, WM_MBUTTONUP, MK_MBUTTON},
    {Button3, WM_RBUTTONDOWN, WM_RBUTTONUP, MK_RBUTTON},
};

MSG messageFor(const WindowState& window, UINT message, WPARAM wParam, LPARAM lParam, Time time, int rootX,
               int rootY) {
    return MSG{window.handle, message, wParam, lParam, static_cast<DWORD>(time), {rootX, rootY}};
}

// X grabs the pointer for the window a button was pressed in until its
// release; Win32 sends the mouse messages from outside the client area only
// to the window that holds the capture.
bool reachesWindow(const WindowState& window, int x, int y) {
    return (x >= 0 && y >= 0 && x < window.clientWidth && y < window.clientHeight) || GetCapture() == window.handle;
}

void translateButton(const WindowState& window, const XButtonEvent& event, std::deque<platform::InputMessage>& input) {
    bool press = event.type == ButtonPress;
    if (event.button == Button4 || event.button == Button5) {
        if (!press) return;
        int delta = event.button == Button4 ? WHEEL_DELTA : -WHEEL_DELTA;
        WPARAM wParam = MAKELONG(mouseKeys(event.state), delta);
        input.push_back({messageFor(window, WM_MOUSEWHEEL, wParam, MAKELPARAM(event.x_root, event.y_root),
                                    event.time, event.x_root, event.y_root),
                         ""});
        return;
    }
    if (!reachesWindow(window, event.x, event.y)) return;
    for (const ButtonMessages& button : buttonMessages) {
        if (button.button != event.button) continue;
        WPARAM keys = press ? mouseKeys(event.state) | button.key : mouseKeys(event.state) & ~button.key;
        input.push_back({messageFor(window, press ? button.down : button.up, keys, MAKELPARAM(event.x, event.y),
                                    event.time, event.x_root, event.y_root),
                         ""});
    }
}

void translateKey(const WindowState& window, XKeyEvent& event, std::deque<platform::InputMessage>& input) {
    bool press = event.type == KeyPress;
    char typed[16] = {};
    KeySym symbol = NoSymbol;
    int length = XLookupString(&event, typed, sizeof typed, &symbol, nullptr);
    WPARAM key = virtualKeyOf(XLookupKeysym(&event, 0));
    if (key == 0) key = virtualKeyOf(symbol);
    if (key == 0) return;
    bool alt = (event.state & Mod1Mask) != 0;
    UINT message = press ? (alt ? WM_SYSKEYDOWN : WM_KEYDOWN) : (alt ? WM_SYSKEYUP : WM_KEYUP);
    // Repeat count 1, the scan code, context (Alt) and transition bits.
    std::uint32_t flags = 1u | (static_cast<std::uint32_t>(event.keycode - 8) & 0xFF) << 16 | (alt ? 1u << 29 : 0u) |
                          (press ? 0u : 3u << 30);
    input.push_back({messageFor(window, message, key, static_cast<LPARAM>(flags), event.time, event.x_root,
                                event.y_root),
                     press ? std::string(typed, static_cast<std::size_t>(std::max(length, 0))) : ""});
}

// Everything that one X event means for its window: one switch on its type.
void translateEvent(XEvent& event, std::deque<platform::InputMessage>& input) {
    WindowState* window = screenWindowOf(event.xany.window);
    if (window == nullptr || window->destroying) return;
    switch (event.type) {
        case Expose: {
            RECT area{event.xexpose.x, event.xexpose.y, event.xexpose.x + event.xexpose.width,
                      event.xexpose.y + event.xexpose.height};
            // A frame of the current size is the window's content already:
            // show it again rather than paint the same picture twice.
            if (window->frameCurrent && !window->invalid)
                platform::presentFrame(*window, area);
            else
                platform::invalidate(*window, &area, true);
            break;
        }
        case ConfigureNotify:
            if (event.xconfigure.width != window->clientWidth || event.xconfigure.height != window->clientHeight) {
                // Where no window manager keeps the minimum size (another
                // client resized the window), the window goes back to it.
                const auto [minWidth, minHeight] = minimumClientSize(window->display, window->xwindow);
                if (event.xconfigure.width < minWidth || event.xconfigure.height < minHeight) {
                    XResizeWindow(window->display, window->xwindow,
                                  static_cast<unsigned>(std::max(event.xconfigure.width, minWidth)),
                                  static_cast<unsigned>(std::max(event.xconfigure.height, minHeight)));
                    break;
                }
                cairo_xlib_surface_set_size(window->screen, event.xconfigure.width, event.xconfigure.height);
                platform::resizeClient(*window, event.xconfigure.width, event.xconfigure.height);
            }
            break;
        case PropertyNotify:
            if (event.xproperty.atom == platform::atoms().netFrameExtents) applyFrameExtents(*window);
            break;
        case DestroyNotify:
            // Another client destroyed the X window (xdotool windowclose, a
            // window manager's kill): the window is gone, so it is destroyed
            // here too, with WM_DESTROY and WM_NCDESTROY as DestroyWindow
            // sends them; a procedure that posts the quit message on
            // WM_DESTROY ends its loop.
            if (event.xdestroywindow.window == window->xwindow) {
                window->xwindowGone = true;
                DestroyWindow(window->handle);
            }
            break;
        case ClientMessage:
            if (event.xclient.message_type == platform::atoms().wmProtocols &&
                static_cast<Atom>(event.xclient.data.l[0]) == platform::atoms().wmDeleteWindow)
                input.push_back({messageFor(*window, WM_CLOSE, 0, 0, CurrentTime, 0, 0), ""});
            break;
        case ButtonPress:
        case ButtonRelease:
            translateButton(*window, event.xbutton, input);
            break;
        case EnterNotify:
        case LeaveNotify:
            // A crossing of the pointer itself, or after a grab ends (not the
            // start of a grab, which leaves the pointer where it is).
            if (event.xcrossing.mode != NotifyGrab && event.xcrossing.detail != NotifyInferior) {
                window->pointerInside = event.type == EnterNotify;
                if (event.type == LeaveNotify && platform::endLeaveTracking(*window))
                    input.push_back({messageFor(*window, WM_MOUSELEAVE, 0, 0, event.xcrossing.time,
                                                event.xcrossing.x_root, event.xcrossing.y_root),
                                     ""});
            }
            break;
        case MotionNotify:
            // Motion outside the client area comes only while the window
            // holds the capture.
            window->pointerInside = event.xmotion.x >= 0 && event.xmotion.y >= 0 &&
                                    event.xmotion.x < window->clientWidth && event.xmotion.y < window->clientHeight;
            if (!reachesWindow(*window, event.xmotion.x, event.xmotion.y)) break;
            input.push_back({messageFor(*window, WM_MOUSEMOVE, mouseKeys(event.xmotion.state),
                                        MAKELPARAM(event.xmotion.x, event.xmotion.y), event.xmotion.time,
                                        event.xmotion.x_root, event.xmotion.y_root),
                             ""});
            break;
        case KeyPress:
        case KeyRelease:
            translateKey(*window, event.xkey, input);
            break;
        default:
            break;
    }
}

void setMaximized(WindowState& window) {
    const platform::DisplayAtoms& atom = platform::atoms();
    long states[] = {static_cast<long>(atom.netWmStateMaximizedHorz), static_cast<long>(atom.netWmStateMaximizedVert)};
    XChangeProperty(window.display, window.xwindow, atom.netWmState, XA_ATOM, 32, PropModeReplace,
                    reinterpret_cast<const unsigned char*>(states), 2);
}

}  // namespace

namespace platform {

bool pumpScreenEvents(std::deque<InputMessage>& input, int waitMs) {
    Display* display = currentDisplay();
    if (display == nullptr) return false;
    if (waitMs != 0 && XPending(display) == 0) {
        pollfd connection{ConnectionNumber(display), POLLIN, 0};
        poll(&connection, 1, waitMs < 0 ? -1 : waitMs);
    }
    while (currentDisplay() == display && XPending(display) > 0) {
        XEvent event;
        XNextEvent(display, &event);
        translateEvent(event, input);
    }
    return currentDisplay() != nullptr;
}

void handleEventWhileModal(XEvent& event) {
    std::deque<InputMessage> dropped;
    translateEvent(event, dropped);
    for (HWND handle : liveWindows()) {
        WindowState* window = windowOf(handle);
        if (window != nullptr && window->visible && window->invalid) UpdateWindow(handle);
    }
}

void presentFrame(WindowState& window, const RECT& area) {
    cairo_surface_t* frame = surfaceOf(window.frame);
    cairo_surface_flush(frame);
    cairo_t* copy = cairo_create(window.screen);
    cairo_rectangle(copy, area.left, area.top, area.right - area.left, area.bottom - area.top);
    cairo_clip(copy);
    cairo_set_operator(copy, CAIRO_OPERATOR_SOURCE);
    cairo_set_source_surface(copy, frame, 0, 0);
    cairo_paint(copy);
    cairo_destroy(copy);
    cairo_surface_flush(window.screen);
    XFlush(window.display);
    // The cursor once the first frame is on its way: loading the cursor
    // theme takes a millisecond or two that the first frame need not wait for.
    if (window.xcursor == None && window.cursorShape >= 0) {
        window.xcursor = XCreateFontCursor(window.display, static_cast<unsigned>(window.cursorShape));
        XDefineCursor(window.display, window.xwindow, window.xcursor);
        XFlush(window.display);
    }
}

void showScreenWindow(WindowState& window, int command) {
    if (command == SW_HIDE) {
        SendMessageA(window.handle, WM_SHOWWINDOW, FALSE, 0);
        XUnmapWindow(window.display, window.xwindow);
        window.visible = false;
        XFlush(window.display);
        return;
    }
    if (!window.visible) {
        SendMessageA(window.handle, WM_SHOWWINDOW, TRUE, 0);
        if (command == SW_SHOWMAXIMIZED) setMaximized(window);
        XMapRaised(window.display, window.xwindow);
        window.visible = true;
        invalidate(window, nullptr, true);
    }
    if (command == SW_SHOWMINIMIZED || command == SW_MINIMIZE)
        XIconifyWindow(window.display, window.xwindow, DefaultScreen(window.display));
    XFlush(window.display);
}

void destroyScreenWindow(WindowState& window) {
    // The server frees what belonged to a window another client destroyed;
    // freeing it again would only fail.
    const bool gone = window.xwindowGone;
    if (gone) ignoreProtocolErrors(window.display, true);
    cairo_surface_finish(window.screen);
    cairo_surface_destroy(window.screen);
    window.screen = nullptr;
    if (!gone) XDestroyWindow(window.display, window.xwindow);
    if (window.xcursor != None) XFreeCursor(window.display, window.xcursor);
    if (gone) ignoreProtocolErrors(window.display, false);
    XFlush(window.display);
    window.xwindow = 0;
    window.display = nullptr;
    releaseDisplay();
}

}  // namespace platform

HWND CreateWindowExA(DWORD dwExStyle, LPCSTR lpClassName, LPCSTR lpWindowName, DWORD dwStyle, int X, int Y,
                     int nWidth, int nHeight, HWND hWndParent, HMENU hMenu, HINSTANCE hInstance, LPVOID lpParam) {
    const platform::WindowClass* windowClass = platform::findClass(lpClassName);
    if (windowClass == nullptr) {
        platform::setLastError(ERROR_CANNOT_FIND_WND_CLASS, "the window class is not registered");
        return nullptr;
    }
    if (hWndParent != nullptr) {
        platform::setLastError(ERROR_INVALID_PARAMETER, "child windows are not supported");
        return nullptr;
    }
    Display* display = platform::acquireDisplay();
    if (display == nullptr) return nullptr;

    int screen = DefaultScreen(display);
    if (nWidth == CW_USEDEFAULT || nHeight == CW_USEDEFAULT) {
        nWidth = DisplayWidth(display, screen) * defaultSizeShare / 4;
        nHeight = DisplayHeight(display, screen) * defaultSizeShare / 4;
    }
    nWidth = std::max(nWidth, 1);
    nHeight = std::max(nHeight, 1);

    WindowState& window = platform::addWindow(platform::WindowKind::Screen, *windowClass);
    HWND handle = window.handle;
    window.display = display;
    window.style = dwStyle & ~static_cast<DWORD>(WS_VISIBLE);
    const POINT minimum = askMinimumSize(handle, display, screen);
    nWidth = std::max<int>(nWidth, minimum.x);
    nHeight = std::max<int>(nHeight, minimum.y);
    window.outerWidth = nWidth;
    window.outerHeight = nHeight;

    XSetWindowAttributes attributes{};
    attributes.background_pixmap = None;
    attributes.bit_gravity = NorthWestGravity;
    attributes.event_mask = ExposureMask | StructureNotifyMask | PropertyChangeMask | KeyPressMask | KeyReleaseMask |
                            ButtonPressMask | ButtonReleaseMask | PointerMotionMask | EnterWindowMask |
                            LeaveWindowMask;
    unsigned long mask = CWBackPixmap | CWBitGravity | CWEventMask;
    window.cursorShape = platform::cursorShape(windowClass->cursor);
    int x = X == CW_USEDEFAULT ? 0 : X;
    int y = Y == CW_USEDEFAULT ? 0 : Y;
    window.xwindow = XCreateWindow(display, RootWindow(display, screen), x, y, static_cast<unsigned>(nWidth),
                                   static_cast<unsigned>(nHeight), 0, CopyFromParent, InputOutput, CopyFromParent,
                                   mask, &attributes);
    window.text = lpWindowName != nullptr ? lpWindowName : "";
    setTitle(display, window.xwindow, window.text.c_str());
    setWindowManagerHints(display, window.xwindow, *windowClass, dwStyle, X, Y, nWidth, nHeight);
    setIcon(display, window.xwindow, windowClass->icon);

    long extents[4];
    window.clientWidth = nWidth;
    window.clientHeight = nHeight;
    const bool resizable = (dwStyle & WS_THICKFRAME) != 0;
    if (resizable) setMinimumClientSize(display, window.xwindow, minimum.x, minimum.y);
    if (requestFrameExtents(display, window.xwindow, extents)) {
        window.frameExtentsSeen = true;
        window.clientWidth = clientExtent(nWidth, extents[0], extents[1]);
        window.clientHeight = clientExtent(nHeight, extents[2], extents[3]);
        if (resizable)
            setMinimumClientSize(display, window.xwindow, clientExtent(minimum.x, extents[0], extents[1]),
                                 clientExtent(minimum.y, extents[2], extents[3]));
        XResizeWindow(display, window.xwindow, static_cast<unsigned>(window.clientWidth),
                      static_cast<unsigned>(window.clientHeight));
    }
    window.screen = cairo_xlib_surface_create(display, window.xwindow, DefaultVisual(display, screen),
                                              window.clientWidth, window.clientHeight);
    window.frame = platform::createImageDC(window.clientWidth, window.clientHeight, window.screen);

    CREATESTRUCTA create{lpParam, hInstance, hMenu,       hWndParent,  nHeight,
                         nWidth,  Y,         X,           static_cast<LONG>(dwStyle), lpWindowName,
                         lpClassName, dwExStyle};
    window.presentFrame = platform::presentFrame;
    window.releaseScreen = platform::destroyScreenWindow;
    window.showText = showTitle;
    platform::installEventPump(platform::pumpScreenEvents);
    if (!platform::sendCreationMessages(window, create)) {
        DestroyWindow(handle);
        platform::setLastError(ERROR_INVALID_PARAMETER, "the window procedure refused the creation");
        return nullptr;
    }
    if ((dwStyle & WS_VISIBLE) != 0) ShowWindow(handle, SW_SHOW);
    return handle;
}

BOOL ShowWindow(HWND hWnd, int nCmdShow) {
    platform::WindowState* window = platform::windowOf(hWnd);
    if (window == nullptr) {
        platform::setLastError(ERROR_INVALID_WINDOW_HANDLE, "not a window");
        return FALSE;
    }
    BOOL wasVisible = window->visible ? TRUE : FALSE;
    if (window->kind == platform::WindowKind::Screen) platform::showScreenWindow(*window, nCmdShow);
    return wasVisible;
}
