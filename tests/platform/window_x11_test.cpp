// A real window on the X server the tests run under (no window manager, so
// the client area is the whole 900 by 600): its properties, one paint at
// start, exactly one repaint per size change, and the window manager's
// close request ending the loop with the posted code, and the window's
// destruction by another client doing the same. A second X connection plays
// the window manager's and the other client's part.

// GoogleTest before the X headers, whose macros (None, Bool) clash with it.
#include <gtest/gtest.h>

#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <unistd.h>

#include <time.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <string>
#include <thread>
#include <vector>

#include "platform/win32.h"
#include "platform/window_state.h"

namespace {

int paints = 0;
std::vector<LPARAM> sizes;
std::vector<MSG> messages;  // every message the procedure received

LRESULT CALLBACK countingProcedure(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    messages.push_back(MSG{window, message, wParam, lParam, 0, {0, 0}});
    switch (message) {
        case WM_PAINT: {
            ++paints;
            PAINTSTRUCT paint;
            BeginPaint(window, &paint);
            EndPaint(window, &paint);
            return 0;
        }
        case WM_SIZE:
            sizes.push_back(lParam);
            return 0;
        case WM_DESTROY:
            PostQuitMessage(5);
            return 0;
        default:
            return DefWindowProcA(window, message, wParam, lParam);
    }
}

// Dispatches whatever is queued now.
void drain() {
    MSG message;
    while (PeekMessageA(&message, nullptr, 0, 0, PM_REMOVE)) DispatchMessageA(&message);
}

// Dispatches whatever arrives until nothing has come for a while.
void settle() {
    auto quietSince = std::chrono::steady_clock::now();
    while (std::chrono::steady_clock::now() - quietSince < std::chrono::milliseconds(300)) {
        MSG message;
        if (PeekMessageA(&message, nullptr, 0, 0, PM_REMOVE)) {
            DispatchMessageA(&message);
            quietSince = std::chrono::steady_clock::now();
        } else {
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
        }
    }
}

std::string property(Display* display, Window window, const char* name, Atom type) {
    Atom actualType = None;
    int format = 0;
    unsigned long count = 0;
    unsigned long remaining = 0;
    unsigned char* data = nullptr;
    std::string value;
    if (XGetWindowProperty(display, window, XInternAtom(display, name, False), 0, 1024, False, type, &actualType,
                           &format, &count, &remaining, &data) == Success &&
        data != nullptr)
        value.assign(reinterpret_cast<const char*>(data), format == 32 ? count * sizeof(long) : count);
    if (data != nullptr) XFree(data);
    return value;
}

class ScreenWindow : public ::testing::Test {
protected:
    void SetUp() override {
        if (std::getenv("DISPLAY") == nullptr) GTEST_SKIP() << "needs an X server (make test runs one)";
        manager = XOpenDisplay(nullptr);
        ASSERT_NE(manager, nullptr);
        WNDCLASSA windowClass{};
        windowClass.style = CS_HREDRAW | CS_VREDRAW;
        windowClass.lpfnWndProc = countingProcedure;
        windowClass.hCursor = LoadCursorA(nullptr, IDC_ARROW);
        windowClass.hbrBackground = static_cast<HBRUSH>(GetStockObject(WHITE_BRUSH));
        windowClass.lpszClassName = "screenTest";
        ASSERT_NE(RegisterClassA(&windowClass), 0);
    }

    void TearDown() override {
        UnregisterClassA("screenTest", nullptr);
        if (manager != nullptr) XCloseDisplay(manager);
    }

    Display* manager = nullptr;
};

TEST_F(ScreenWindow, PaintsOnceResizesWithOneRepaintAndClosesOnRequest) {
    // Placed beyond the largest window other tests open at the top-left
    // corner of the shared server (1400 by 900), so that none covers the
    // pixel read below.
    HWND window = CreateWindowExA(0, "screenTest", "Gr\xFC\xDF" "e", WS_OVERLAPPEDWINDOW, 1420, 920, 900, 600,
                                  nullptr, nullptr, nullptr, nullptr);
    ASSERT_NE(window, nullptr);
    ASSERT_EQ(sizes.size(), 1u);
    EXPECT_EQ(LOWORD(sizes[0]), 900);
    EXPECT_EQ(HIWORD(sizes[0]), 600);
    Window xwindow = platform::windowOf(window)->xwindow;

    EXPECT_EQ(property(manager, xwindow, "_NET_WM_NAME", XInternAtom(manager, "UTF8_STRING", False)),
              "Gr\xC3\xBC\xC3\x9F" "e");
    EXPECT_EQ(property(manager, xwindow, "WM_NAME", XA_STRING), "Gr\xFC\xDF" "e");
    EXPECT_EQ(property(manager, xwindow, "WM_CLASS", XA_STRING), std::string("screenTest\0screenTest\0", 22));
    std::string pid = property(manager, xwindow, "_NET_WM_PID", XA_CARDINAL);
    ASSERT_EQ(pid.size(), sizeof(long));
    EXPECT_EQ(*reinterpret_cast<const long*>(pid.data()), static_cast<long>(getpid()));

    EXPECT_EQ(platform::windowOf(window)->xcursor, 0u) << "no cursor before the first frame";
    ShowWindow(window, SW_SHOWDEFAULT);
    UpdateWindow(window);
    EXPECT_EQ(paints, 1);
    EXPECT_NE(platform::windowOf(window)->xcursor, 0u) << "the class cursor comes with the first frame";
    // The frame (erased with the class's white brush) is on screen at once.
    XSync(platform::windowOf(window)->display, False);
    XImage* shown = XGetImage(manager, xwindow, 10, 10, 1, 1, AllPlanes, ZPixmap);
    ASSERT_NE(shown, nullptr);
    EXPECT_EQ(XGetPixel(shown, 0, 0) & 0xFFFFFF, 0xFFFFFFu);
    XDestroyImage(shown);
    settle();
    EXPECT_EQ(paints, 1) << "the exposure after mapping shows the frame painted already";

    paints = 0;
    sizes.clear();
    XResizeWindow(manager, xwindow, 640, 480);
    XSync(manager, False);
    settle();
    ASSERT_EQ(sizes.size(), 1u);
    EXPECT_EQ(LOWORD(sizes[0]), 640);
    EXPECT_EQ(HIWORD(sizes[0]), 480);
    EXPECT_EQ(paints, 1) << "one size change, one repaint";
    RECT client{};
    GetClientRect(window, &client);
    EXPECT_EQ(client.right, 640);
    EXPECT_EQ(client.bottom, 480);

    XEvent close{};
    close.xclient.type = ClientMessage;
    close.xclient.window = xwindow;
    close.xclient.message_type = XInternAtom(manager, "WM_PROTOCOLS", False);
    close.xclient.format = 32;
    close.xclient.data.l[0] = static_cast<long>(XInternAtom(manager, "WM_DELETE_WINDOW", False));
    XSendEvent(manager, xwindow, False, NoEventMask, &close);
    XSync(manager, False);

    MSG message{};
    std::vector<UINT> seen;
    BOOL result;
    while ((result = GetMessageA(&message, nullptr, 0, 0)) > 0) {
        seen.push_back(message.message);
        DispatchMessageA(&message);
    }
    EXPECT_EQ(result, 0);
    EXPECT_EQ(message.wParam, 5u);
    EXPECT_EQ(seen, std::vector<UINT>{WM_CLOSE});
    EXPECT_EQ(platform::windowOf(window), nullptr);
}

}  // namespace

namespace {

// Another client destroys the X window (as xdotool windowclose does): the
// window is destroyed on our side too, WM_DESTROY posts the quit message
// and the loop ends, without a protocol error about the window that is gone.
TEST_F(ScreenWindow, DestroyedByAnotherClientEndsTheLoopQuietly) {
    HWND window = CreateWindowExA(0, "screenTest", "destroyed", WS_OVERLAPPEDWINDOW, 1000, 700, 300, 200, nullptr,
                                  nullptr, nullptr, nullptr);
    ASSERT_NE(window, nullptr);
    ShowWindow(window, SW_SHOWDEFAULT);
    UpdateWindow(window);
    settle();
    XSync(platform::windowOf(window)->display, False);

    testing::internal::CaptureStderr();
    XDestroyWindow(manager, platform::windowOf(window)->xwindow);
    XSync(manager, False);
    // At most a few seconds: a window that stays leaves the loop waiting.
    MSG message{};
    std::vector<UINT> seen;
    bool quit = false;
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(5);
    while (!quit && std::chrono::steady_clock::now() < deadline) {
        if (!PeekMessageA(&message, nullptr, 0, 0, PM_REMOVE)) {
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
            continue;
        }
        quit = message.message == WM_QUIT;
        if (!quit) {
            seen.push_back(message.message);
            DispatchMessageA(&message);
        }
    }
    const std::string errors = testing::internal::GetCapturedStderr();
    ASSERT_TRUE(quit) << "no quit message within 5 s of the window's destruction; " << errors;
    EXPECT_EQ(message.wParam, 5u) << "the code WM_DESTROY posted";
    EXPECT_EQ(seen, std::vector<UINT>{});
    EXPECT_EQ(platform::windowOf(window), nullptr);
    EXPECT_EQ(errors, "");
}

}  // namespace

namespace {

std::vector<MSG> messagesOf(UINT message) {
    std::vector<MSG> found;
    std::copy_if(messages.begin(), messages.end(), std::back_inserter(found),
                 [message](const MSG& m) { return m.message == message; });
    return found;
}

double cpuSeconds() {
    timespec t{};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &t);
    return static_cast<double>(t.tv_sec) + static_cast<double>(t.tv_nsec) * 1e-9;
}

// Where the windows below are: beyond the largest window other tests open
// at the top-left corner of the shared server (1400 by 900), so that none
// maps over them while the pointer is in one, and inside the 1600 by 1200
// screen; nothing moves them without a window manager.
constexpr int left = 1420;
constexpr int top = 940;
constexpr int width = 160;
constexpr int height = 120;

// A shown window whose client area is the rectangle above.
HWND shownWindow(const char* title) {
    HWND window = CreateWindowExA(0, "screenTest", title, WS_OVERLAPPEDWINDOW, left, top, width, height, nullptr,
                                  nullptr, nullptr, nullptr);
    if (window == nullptr) return nullptr;
    ShowWindow(window, SW_SHOWDEFAULT);
    UpdateWindow(window);
    settle();
    messages.clear();
    return window;
}

// The window text is the caption: WM_NAME in Latin-1, _NET_WM_NAME in UTF-8,
// and GetWindowTextA gives back the bytes that were set.
TEST_F(ScreenWindow, WindowTextIsTheCaption) {
    HWND window = CreateWindowExA(0, "screenTest", "first", WS_OVERLAPPEDWINDOW, left, top, width, height, nullptr,
                                  nullptr, nullptr, nullptr);
    ASSERT_NE(window, nullptr);
    char text[64] = {};
    EXPECT_EQ(GetWindowTextA(window, text, sizeof text), 5);
    EXPECT_STREQ(text, "first");

    ASSERT_TRUE(SetWindowTextA(window, "Kdl \x80 saved \xE9"));
    Window xwindow = platform::windowOf(window)->xwindow;
    XSync(platform::windowOf(window)->display, False);
    EXPECT_EQ(property(manager, xwindow, "WM_NAME", XA_STRING), "Kdl ? saved \xE9");
    EXPECT_EQ(property(manager, xwindow, "_NET_WM_NAME", XInternAtom(manager, "UTF8_STRING", False)),
              "Kdl \xE2\x82\xAC saved \xC3\xA9");
    char* name = nullptr;
    ASSERT_NE(XFetchName(manager, xwindow, &name), 0);
    EXPECT_STREQ(name, "Kdl ? saved \xE9");
    XFree(name);
    EXPECT_EQ(GetWindowTextA(window, text, sizeof text), 13);
    EXPECT_STREQ(text, "Kdl \x80 saved \xE9");
    DestroyWindow(window);
    drain();
}

// Waiting for a timer sleeps on the X connection; a due timer comes after
// a paint, and input still comes while GetMessageA waits for one.
TEST_F(ScreenWindow, WaitingForATimerSleepsOnTheConnection) {
    HWND window = shownWindow("timer");
    ASSERT_NE(window, nullptr);
    ASSERT_NE(SetTimer(window, 42, 300, nullptr), 0u);
    const double cpuBefore = cpuSeconds();
    const auto start = std::chrono::steady_clock::now();
    MSG message{};
    std::vector<UINT> seen;
    do {
        ASSERT_EQ(GetMessageA(&message, nullptr, 0, 0), TRUE);
        seen.push_back(message.message);
        DispatchMessageA(&message);
    } while (message.message != WM_TIMER);
    const double wall = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    const double cpu = cpuSeconds() - cpuBefore;
    EXPECT_EQ(message.wParam, 42u);
    EXPECT_GE(wall, 0.29);
    EXPECT_LT(cpu, 0.05) << "GetMessageA spun for " << cpu << " s of " << wall << " s";
    EXPECT_EQ(seen, std::vector<UINT>{WM_TIMER});

    // Due, with a paint waiting: the paint first.
    ASSERT_NE(SetTimer(window, 42, 10, nullptr), 0u);
    std::this_thread::sleep_for(std::chrono::milliseconds(30));
    InvalidateRect(window, nullptr, FALSE);
    seen.clear();
    for (int i = 0; i < 2; ++i) {
        ASSERT_EQ(GetMessageA(&message, nullptr, 0, 0), TRUE);
        seen.push_back(message.message);
        DispatchMessageA(&message);
    }
    EXPECT_EQ(seen, (std::vector<UINT>{WM_PAINT, WM_TIMER}));

    // A key press while GetMessageA sleeps until the timer wakes it at once.
    ASSERT_NE(SetTimer(window, 42, 2000, nullptr), 0u);
    XEvent key{};
    key.xkey.type = KeyPress;
    key.xkey.display = manager;
    key.xkey.window = platform::windowOf(window)->xwindow;
    key.xkey.root = DefaultRootWindow(manager);
    key.xkey.keycode = XKeysymToKeycode(manager, XK_KP_Add);
    key.xkey.same_screen = True;
    std::thread typist([&] {
        std::this_thread::sleep_for(std::chrono::milliseconds(100));
        XSendEvent(manager, key.xkey.window, False, KeyPressMask, &key);
        XSync(manager, False);
    });
    const auto keyStart = std::chrono::steady_clock::now();
    ASSERT_EQ(GetMessageA(&message, nullptr, 0, 0), TRUE);
    typist.join();
    EXPECT_EQ(message.message, static_cast<UINT>(WM_KEYDOWN));
    EXPECT_EQ(message.wParam, static_cast<WPARAM>(VK_ADD)) << "the keypad's plus";
    EXPECT_LT(std::chrono::steady_clock::now() - keyStart, std::chrono::milliseconds(1500));
    EXPECT_TRUE(KillTimer(window, 42));
    DestroyWindow(window);
    drain();
}

TEST_F(ScreenWindow, ScreenToClientInvertsClientToScreen) {
    HWND window = shownWindow("coordinates");
    ASSERT_NE(window, nullptr);
    const POINT points[] = {{0, 0}, {5, 7}, {width - 1, height - 1}, {-40, 350}, {-left, -top}};
    for (const POINT& p : points) {
        POINT q = p;
        ASSERT_TRUE(ClientToScreen(window, &q));
        EXPECT_EQ(q.x, p.x + left);
        EXPECT_EQ(q.y, p.y + top);
        ASSERT_TRUE(ScreenToClient(window, &q));
        EXPECT_EQ(q.x, p.x);
        EXPECT_EQ(q.y, p.y);
    }
    EXPECT_FALSE(ScreenToClient(window, nullptr));
    DestroyWindow(window);
    drain();
}

void warpPointer(Display* display, int x, int y) {
    XWarpPointer(display, None, DefaultRootWindow(display), 0, 0, 0, 0, x, y);
    XSync(display, False);
    settle();
}

// WM_MOUSELEAVE comes once after TrackMouseEvent when the pointer leaves,
// at once when it is outside already, and while the window holds the
// capture (motion outside still comes to it) only after the release.
TEST_F(ScreenWindow, MouseLeaveComesOnceWhenThePointerLeaves) {
    HWND window = shownWindow("leave");
    ASSERT_NE(window, nullptr);
    TRACKMOUSEEVENT track{sizeof(TRACKMOUSEEVENT), TME_LEAVE, window, HOVER_DEFAULT};
    warpPointer(manager, left + 60, top + 50);
    ASSERT_FALSE(messagesOf(WM_MOUSEMOVE).empty()) << "the pointer is in the window";
    POINT cursor{};
    ASSERT_TRUE(GetCursorPos(&cursor));
    EXPECT_EQ(cursor.x, left + 60);
    EXPECT_EQ(cursor.y, top + 50);
    ASSERT_TRUE(TrackMouseEvent(&track));
    settle();
    EXPECT_TRUE(messagesOf(WM_MOUSELEAVE).empty()) << "still inside";
    warpPointer(manager, left - 100, top - 50);
    EXPECT_EQ(messagesOf(WM_MOUSELEAVE).size(), 1u);
    warpPointer(manager, left + 60, top + 50);
    warpPointer(manager, left - 100, top - 50);
    EXPECT_EQ(messagesOf(WM_MOUSELEAVE).size(), 1u) << "the tracking ended with the first";

    messages.clear();
    ASSERT_TRUE(TrackMouseEvent(&track));
    drain();
    EXPECT_EQ(messagesOf(WM_MOUSELEAVE).size(), 1u) << "outside already: at once";

    warpPointer(manager, left + 60, top + 50);
    ASSERT_TRUE(TrackMouseEvent(&track));
    EXPECT_EQ(SetCapture(window), nullptr);
    messages.clear();
    warpPointer(manager, left + 50, top - 50);
    ASSERT_FALSE(messagesOf(WM_MOUSEMOVE).empty()) << "the captured window sees motion outside";
    EXPECT_EQ(GET_X_LPARAM(messagesOf(WM_MOUSEMOVE).back().lParam), 50);
    EXPECT_EQ(GET_Y_LPARAM(messagesOf(WM_MOUSEMOVE).back().lParam), -50);
    EXPECT_TRUE(messagesOf(WM_MOUSELEAVE).empty()) << "not while the capture holds";
    EXPECT_TRUE(ReleaseCapture());
    settle();
    EXPECT_EQ(messagesOf(WM_CAPTURECHANGED).size(), 1u);
    EXPECT_EQ(messagesOf(WM_MOUSELEAVE).size(), 1u) << "once the capture is released";
    messages.clear();
    warpPointer(manager, left + 60, top - 60);
    EXPECT_TRUE(messagesOf(WM_MOUSEMOVE).empty()) << "no motion outside without the capture";
    DestroyWindow(window);
    drain();
}

// Motion and a button release from outside the client area (as X reports
// them to the window a button went down in) reach the window only while it
// holds the capture, in its client coordinates.
TEST_F(ScreenWindow, MouseMessagesFromOutsideReachOnlyTheCapture) {
    HWND window = shownWindow("outside");
    ASSERT_NE(window, nullptr);
    const Window xwindow = platform::windowOf(window)->xwindow;
    auto send = [&](int type, int x, int y) {
        XEvent event{};
        event.xany.type = type;
        event.xany.display = manager;
        event.xany.window = xwindow;
        if (type == MotionNotify) {
            event.xmotion.root = DefaultRootWindow(manager);
            event.xmotion.x = x;
            event.xmotion.y = y;
            event.xmotion.state = Button1Mask;
            event.xmotion.same_screen = True;
        } else {
            event.xbutton.root = DefaultRootWindow(manager);
            event.xbutton.x = x;
            event.xbutton.y = y;
            event.xbutton.button = Button1;
            event.xbutton.state = Button1Mask;
            event.xbutton.same_screen = True;
        }
        XSendEvent(manager, xwindow, False, type == MotionNotify ? PointerMotionMask : ButtonReleaseMask, &event);
        XSync(manager, False);
        settle();
    };
    for (bool captured : {false, true}) {
        SCOPED_TRACE(captured ? "captured" : "not captured");
        if (captured) SetCapture(window);
        messages.clear();
        send(MotionNotify, 120, 80);
        send(MotionNotify, -30, 80);
        send(ButtonRelease, 310, -4);
        const std::vector<MSG> moves = messagesOf(WM_MOUSEMOVE);
        ASSERT_EQ(moves.size(), captured ? 2u : 1u);
        EXPECT_EQ(GET_X_LPARAM(moves.back().lParam), captured ? -30 : 120);
        const std::vector<MSG> releases = messagesOf(WM_LBUTTONUP);
        ASSERT_EQ(releases.size(), captured ? 1u : 0u);
        if (captured) {
            EXPECT_EQ(GET_X_LPARAM(releases[0].lParam), 310);
            EXPECT_EQ(GET_Y_LPARAM(releases[0].lParam), -4);
        }
    }
    ReleaseCapture();
    DestroyWindow(window);
    drain();
}

// GetKeyState follows the key messages taken off the queue: Control is down
// from its press until its release, whatever else is typed meanwhile.
TEST_F(ScreenWindow, KeyStateFollowsTheKeyMessagesTaken) {
    HWND window = shownWindow("keys");
    ASSERT_NE(window, nullptr);
    const Window xwindow = platform::windowOf(window)->xwindow;
    auto send = [&](int type, KeySym symbol, unsigned int state) {
        XEvent key{};
        key.xkey.type = type;
        key.xkey.display = manager;
        key.xkey.window = xwindow;
        key.xkey.root = DefaultRootWindow(manager);
        key.xkey.keycode = XKeysymToKeycode(manager, symbol);
        key.xkey.state = state;
        key.xkey.same_screen = True;
        XSendEvent(manager, xwindow, False, type == KeyPress ? KeyPressMask : KeyReleaseMask, &key);
    };
    send(KeyPress, XK_Control_L, 0);
    send(KeyPress, XK_s, ControlMask);
    send(KeyRelease, XK_s, ControlMask);
    send(KeyRelease, XK_Control_L, ControlMask);
    XSync(manager, False);
    struct Step {
        UINT message;
        WPARAM key;
        bool controlDown;
        bool sDown;
    } steps[] = {
        {WM_KEYDOWN, VK_CONTROL, true, false},
        {WM_KEYDOWN, 'S', true, true},
        {WM_CHAR, 0x13, true, true},  // Ctrl+S types the control character
        {WM_KEYUP, 'S', true, false},
        {WM_KEYUP, VK_CONTROL, false, false},
    };
    for (const Step& step : steps) {
        MSG message{};
        do {
            ASSERT_EQ(GetMessageA(&message, nullptr, 0, 0), TRUE);
            TranslateMessage(&message);
        } while (message.message == WM_PAINT && (DispatchMessageA(&message), true));
        EXPECT_EQ(message.message, step.message);
        EXPECT_EQ(message.wParam, step.key);
        EXPECT_EQ(GetKeyState(VK_CONTROL) < 0, step.controlDown) << "after " << message.message;
        EXPECT_EQ(GetKeyState('S') < 0, step.sDown) << "after " << message.message;
    }
    DestroyWindow(window);
    drain();
}

}  // namespace
