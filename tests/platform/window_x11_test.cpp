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

LRESULT CALLBACK countingProcedure(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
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
