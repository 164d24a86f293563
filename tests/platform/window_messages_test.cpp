// Window classes and messages without a display: registration, the messages
// of creation, resizing, painting and closing, the queue order, and what
// CreateWindowExA does where no display can be opened.

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <vector>

#include "platform/offscreen.h"
#include "platform/win32.h"
#include "platform/window_error.h"

namespace {

// Tests register a window class under a name of their own, make a window from it offscreen, drive
// it with a resize, a paint or a message, and compare what the window procedure saw with the
// expected sequence. The procedure takes no test object, so it reports through the variables of
// this namespace: the message log, the last paint record and the creation data. The log also holds
// the creation messages, so tests clear it before the step they examine. Most classes stay
// registered when their test ends, so a new test needs an unused class name.
struct Received {
    UINT message;
    WPARAM wParam;
    LPARAM lParam;
};

std::vector<Received> received;
PAINTSTRUCT lastPaint{};
std::string createdClass;
LPVOID createParams = nullptr;  // lpCreateParams as WM_NCCREATE carried it
// Zero is a valid quit code, so a negative value has to stand for none.
int quitCodeOnDestroy = -1;  // -1: WM_DESTROY posts no quit message

// Records every message and leaves all but WM_PAINT and WM_DESTROY to
// DefWindowProcA, as the application's procedure does.
LRESULT CALLBACK recordingProcedure(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    // Recorded before the switch, so a message sent from inside another follows it in the log:
    // WM_PAINT comes before the WM_ERASEBKGND that BeginPaint causes.
    received.push_back({message, wParam, lParam});
    switch (message) {
        case WM_NCCREATE:
            // The CREATESTRUCTA is good only while the message is handled, so the pointer is
            // copied out. The message still goes to DefWindowProcA, because a zero result for
            // WM_NCCREATE would abandon the creation.
            createParams = reinterpret_cast<const CREATESTRUCTA*>(lParam)->lpCreateParams;
            return DefWindowProcA(window, message, wParam, lParam);
        case WM_CREATE:
            // Assigning to a std::string copies the text, so the test can compare it after
            // creation has returned.
            createdClass = reinterpret_cast<const CREATESTRUCTA*>(lParam)->lpszClass;
            return 0;
        case WM_PAINT: {
            // BeginPaint has a pending erase done, fills lastPaint with the area to paint and
            // validates the window. Without it the window would stay invalid and be painted again.
            HDC dc = BeginPaint(window, &lastPaint);
            HBRUSH brush = CreateSolidBrush(RGB(255, 0, 0));
            HGDIOBJ old = SelectObject(dc, brush);
            Rectangle(dc, 10, 10, 30, 30);
            // The brush must leave the device context before it is deleted. The paint test expects
            // this order in the journal.
            SelectObject(dc, old);
            DeleteObject(brush);
            EndPaint(window, &lastPaint);
            return 0;
        }
        case WM_DESTROY:
            if (quitCodeOnDestroy >= 0) PostQuitMessage(quitCodeOnDestroy);
            return 0;
        default:
            return DefWindowProcA(window, message, wParam, lParam);
    }
}

// Fields not set here stay zero. The default style invalidates the whole client area on a size
// change; a test that wants just the new part painted passes 0 instead.
WNDCLASSA classNamed(const char* name, HBRUSH background = nullptr, UINT style = CS_HREDRAW | CS_VREDRAW) {
    WNDCLASSA windowClass{};
    windowClass.style = style;
    windowClass.lpfnWndProc = recordingProcedure;
    windowClass.hbrBackground = background;
    windowClass.lpszClassName = name;
    return windowClass;
}

// Reduces the log to message numbers, so one comparison checks content, order and the absence of
// extra messages.
std::vector<UINT> messagesReceived() {
    std::vector<UINT> messages;
    for (const Received& r : received) messages.push_back(r.message);
    return messages;
}

int countOf(UINT message) {
    int count = 0;
    for (const Received& r : received) count += r.message == message;
    return count;
}

class WindowMessages : public ::testing::Test {
protected:
    // Neither the paint record nor the creation data is reset, so a test may read them only after
    // its own window has been painted or created. The message queue is not emptied either: a test
    // that posts messages must take them off again.
    void SetUp() override {
        received.clear();
        quitCodeOnDestroy = -1;
    }
};

TEST_F(WindowMessages, RegisterClassRefusesWhatWin32Refuses) {
    WNDCLASSA good = classNamed("registered");
    // This registration has to stay in place during the table below, since the two duplicate cases
    // collide with it.
    ASSERT_NE(RegisterClassA(&good), 0);

    WNDCLASSA noProcedure = classNamed("noProcedure");
    // Each record departs from a valid one in a single point, so the error code can be put down to
    // that point.
    noProcedure.lpfnWndProc = nullptr;
    WNDCLASSA noName = classNamed(nullptr);
    WNDCLASSA duplicate = classNamed("registered");
    WNDCLASSA duplicateOtherCase = classNamed("REGISTERED");
    struct Case {
        const char* what;
        const WNDCLASSA* windowClass;
        DWORD error;
    } cases[] = {
        {"no window procedure", &noProcedure, ERROR_INVALID_PARAMETER},
        {"no class name", &noName, ERROR_INVALID_PARAMETER},
        {"a name already registered", &duplicate, ERROR_CLASS_ALREADY_EXISTS},
        {"the same name in other case", &duplicateOtherCase, ERROR_CLASS_ALREADY_EXISTS},
        {"no class record", nullptr, ERROR_INVALID_PARAMETER},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(RegisterClassA(c.windowClass), 0);
        // Read straight after the failed call, before another call can replace the error code.
        EXPECT_EQ(GetLastError(), c.error);
    }

    EXPECT_TRUE(UnregisterClassA("registered", nullptr));
    EXPECT_FALSE(UnregisterClassA("registered", nullptr));
    EXPECT_NE(RegisterClassA(&good), 0) << "a class can be registered again once unregistered";
}

TEST_F(WindowMessages, ClassWithWindowsCannotBeUnregistered) {
    WNDCLASSA windowClass = classNamed("inUse");
    ASSERT_NE(RegisterClassA(&windowClass), 0);
    HWND window = offscreen::createWindow("inUse", 50, 40);
    ASSERT_NE(window, nullptr);
    // The refusal must also leave the class intact, which the successful call after the window's
    // destruction shows.
    EXPECT_FALSE(UnregisterClassA("inUse", nullptr));
    offscreen::destroyWindow(window);
    EXPECT_TRUE(UnregisterClassA("inUse", nullptr));
}

TEST_F(WindowMessages, CreationSendsCreateAndSizeWithTheClientSize) {
    WNDCLASSA windowClass = classNamed("creation");
    ASSERT_NE(RegisterClassA(&windowClass), 0);
    HWND window = offscreen::createWindow("creation", 900, 600);
    ASSERT_NE(window, nullptr);
    // An ASSERT, because the lines below index the third entry and would read past the end of a
    // shorter log.
    ASSERT_EQ(messagesReceived(), (std::vector<UINT>{WM_NCCREATE, WM_CREATE, WM_SIZE, WM_MOVE}));
    EXPECT_EQ(received[2].wParam, static_cast<WPARAM>(SIZE_RESTORED));
    EXPECT_EQ(LOWORD(received[2].lParam), 900);
    EXPECT_EQ(HIWORD(received[2].lParam), 600);
    EXPECT_EQ(createdClass, "creation");
    RECT client{};
    ASSERT_TRUE(GetClientRect(window, &client));
    // The size asked for is the client size; no border or caption is taken off.
    EXPECT_EQ(client.right, 900);
    EXPECT_EQ(client.bottom, 600);
    offscreen::destroyWindow(window);
}

// What the creator passes reaches the procedure, which can keep it with the
// window: GWLP_USERDATA, 0 at creation, and its previous value on each set.
TEST_F(WindowMessages, CreationParameterReachesTheProcedureAndUserDataStaysWithTheWindow) {
    WNDCLASSA windowClass = classNamed("userData");
    ASSERT_NE(RegisterClassA(&windowClass), 0);
    int owner = 0;
    HWND window = offscreen::createWindow("userData", 30, 20, offscreen::SurfaceKind::Image, nullptr, &owner);
    ASSERT_NE(window, nullptr);
    EXPECT_EQ(createParams, &owner);
    EXPECT_EQ(GetWindowLongPtrA(window, GWLP_USERDATA), 0);
    // Each set returns the value it replaces: storing 1234 gives back 0, and storing 99 gives back
    // 1234.
    EXPECT_EQ(SetWindowLongPtrA(window, GWLP_USERDATA, 1234), 0);
    EXPECT_EQ(SetWindowLongPtrA(window, GWLP_USERDATA, 99), 1234);
    EXPECT_EQ(GetWindowLongPtrA(window, GWLP_USERDATA), 99);

    // Zero is both a possible stored value and the failure result, so the error code is cleared
    // first to tell the two apart.
    SetLastError(0);
    EXPECT_EQ(GetWindowLongPtrA(window, -4), 0) << "only GWLP_USERDATA is kept";
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_INVALID_INDEX));
    offscreen::destroyWindow(window);
    SetLastError(0);
    EXPECT_EQ(SetWindowLongPtrA(window, GWLP_USERDATA, 5), 0) << "a destroyed window keeps nothing";
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_INVALID_WINDOW_HANDLE));
}

TEST_F(WindowMessages, ResizeSendsSizePackedInLowAndHighWord) {
    WNDCLASSA windowClass = classNamed("resizing");
    ASSERT_NE(RegisterClassA(&windowClass), 0);
    HWND window = offscreen::createWindow("resizing", 100, 100);
    ASSERT_NE(window, nullptr);
    // Neighbouring entries differ, and the first differs from 100 by 100, so each resize is a real
    // change. The height 40000 exceeds 32767 and would come out as -25536 if the high word were
    // read as signed.
    const int sizes[][2] = {{1, 1}, {900, 600}, {1200, 7}, {3, 2000}, {32767, 40000}};
    for (const auto& size : sizes) {
        received.clear();
        offscreen::resize(window, size[0], size[1]);
        ASSERT_EQ(countOf(WM_SIZE), 1);
        // Besides the packing, this requires WM_SIZE to be the last message a resize sends.
        EXPECT_EQ(LOWORD(received.back().lParam), size[0]);
        EXPECT_EQ(HIWORD(received.back().lParam), size[1]);
        RECT client{};
        GetClientRect(window, &client);
        EXPECT_EQ(client.right, size[0]);
        EXPECT_EQ(client.bottom, size[1]);
    }
    received.clear();
    // Repeats the last size of the table.
    offscreen::resize(window, 32767, 40000);
    EXPECT_EQ(countOf(WM_SIZE), 0) << "no WM_SIZE without a change";
    offscreen::destroyWindow(window);
}

TEST_F(WindowMessages, CloseDestroysAndTheQuitCodeEndsTheLoop) {
    WNDCLASSA windowClass = classNamed("closing");
    ASSERT_NE(RegisterClassA(&windowClass), 0);
    HWND window = offscreen::createWindow("closing", 200, 100);
    ASSERT_NE(window, nullptr);
    received.clear();
    quitCodeOnDestroy = 7;

    // SendMessageA runs the procedure before it returns. DefWindowProcA answers WM_CLOSE by
    // destroying the window, which sends the other two messages within the same call.
    SendMessageA(window, WM_CLOSE, 0, 0);
    EXPECT_EQ(messagesReceived(), (std::vector<UINT>{WM_CLOSE, WM_DESTROY, WM_NCDESTROY}));
    RECT client;
    EXPECT_FALSE(GetClientRect(window, &client)) << "the handle is gone after destruction";
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_INVALID_WINDOW_HANDLE));

    MSG message{};
    // GetMessageA returns 0 for WM_QUIT, which is what ends a message loop. Taking it here also
    // leaves the queue empty for later tests.
    EXPECT_EQ(GetMessageA(&message, nullptr, 0, 0), 0);
    EXPECT_EQ(message.message, static_cast<UINT>(WM_QUIT));
    EXPECT_EQ(message.wParam, 7u);
}

TEST_F(WindowMessages, PostedMessagesComeBeforeTheQuitMessage) {
    WNDCLASSA windowClass = classNamed("posting");
    ASSERT_NE(RegisterClassA(&windowClass), 0);
    HWND window = offscreen::createWindow("posting", 20, 20);
    HWND gone = offscreen::createWindow("posting", 20, 20);
    ASSERT_TRUE(PostMessageA(window, WM_USER + 1, 11, 0));
    ASSERT_TRUE(PostMessageA(gone, WM_USER + 9, 0, 0));
    PostQuitMessage(3);
    // Posted after the quit request and yet retrieved before it, since WM_QUIT is held back until
    // no posted message remains. With a null window it belongs to the thread, so destroying a
    // window does not remove it.
    ASSERT_TRUE(PostMessageA(nullptr, WM_USER + 2, 22, 0));
    offscreen::destroyWindow(gone);  // takes its posted message with it
    EXPECT_FALSE(PostMessageA(gone, WM_USER, 0, 0));
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_INVALID_WINDOW_HANDLE));

    MSG message{};
    ASSERT_EQ(GetMessageA(&message, nullptr, 0, 0), TRUE);
    EXPECT_EQ(message.message, static_cast<UINT>(WM_USER + 1));
    EXPECT_EQ(message.hwnd, window);
    // Both windows share the log, which holds their creation and the destruction of one. Clearing
    // it leaves just the dispatched message.
    received.clear();
    DispatchMessageA(&message);
    ASSERT_EQ(received.size(), 1u);
    EXPECT_EQ(received[0].wParam, 11u);

    // The next message is WM_USER + 2: WM_USER + 9 was queued before it but went with its window.
    ASSERT_EQ(GetMessageA(&message, nullptr, 0, 0), TRUE);
    EXPECT_EQ(message.message, static_cast<UINT>(WM_USER + 2));
    EXPECT_EQ(message.hwnd, nullptr);
    EXPECT_EQ(GetMessageA(&message, nullptr, 0, 0), 0);
    EXPECT_EQ(message.wParam, 3u);
    offscreen::destroyWindow(window);
}

TEST_F(WindowMessages, PaintErasesWithTheClassBrushThenRunsTheProcedure) {
    WNDCLASSA windowClass = classNamed("painting", static_cast<HBRUSH>(GetStockObject(BLACK_BRUSH)));
    ASSERT_NE(RegisterClassA(&windowClass), 0);
    HWND window = offscreen::createWindow("painting", 60, 40);
    ASSERT_NE(window, nullptr);
    received.clear();

    offscreen::paint(window);
    EXPECT_EQ(messagesReceived(), (std::vector<UINT>{WM_PAINT, WM_ERASEBKGND}));
    EXPECT_EQ(lastPaint.fErase, FALSE) << "DefWindowProcA erased the background";
    EXPECT_EQ(lastPaint.rcPaint.right, 60);
    EXPECT_EQ(lastPaint.rcPaint.bottom, 40);
    EXPECT_EQ(offscreen::pixel(window, 2, 2), 0x000000u) << "class background";
    // Pixels read as 0xRRGGBB, whereas RGB() keeps red in the low byte, so RGB(255, 0, 0) shows up
    // as 0xFF0000. The point lies inside the rectangle from 10 to 30, and (2, 2) lies outside it.
    EXPECT_EQ(offscreen::pixel(window, 20, 20), 0xFF0000u) << "the procedure's rectangle";

    std::vector<std::string> calls;
    // The journal holds the procedure's drawing calls in order; the background erase and the
    // BeginPaint and EndPaint pair add no entries.
    for (const offscreen::JournalEntry& entry : offscreen::journal(window)) calls.push_back(entry.call);
    EXPECT_EQ(calls, (std::vector<std::string>{"CreateSolidBrush", "SelectObject", "Rectangle", "SelectObject",
                                               "DeleteObject"}));

    received.clear();
    // UpdateWindow sends WM_PAINT only while some area is invalid.
    UpdateWindow(window);
    EXPECT_EQ(countOf(WM_PAINT), 0) << "the paint validated the window";
    offscreen::destroyWindow(window);
}

TEST_F(WindowMessages, InvalidatedAreaIsThePaintRectangle) {
    WNDCLASSA windowClass = classNamed("partial", static_cast<HBRUSH>(GetStockObject(BLACK_BRUSH)));
    ASSERT_NE(RegisterClassA(&windowClass), 0);
    HWND window = offscreen::createWindow("partial", 100, 80);
    // A new window is invalid as a whole. Painting it first leaves the two rectangles below as the
    // sole invalid area.
    offscreen::paint(window);
    received.clear();

    RECT first{10, 10, 20, 20};
    RECT second{50, 5, 200, 30};  // reaches past the client area
    InvalidateRect(window, &first, FALSE);
    InvalidateRect(window, &second, FALSE);
    UpdateWindow(window);
    EXPECT_EQ(messagesReceived(), (std::vector<UINT>{WM_PAINT})) << "no erase was asked for";
    // The paint rectangle bounds both areas, cut to the client area: left min(10, 50) = 10, top
    // min(10, 5) = 5, right min(200, 100) = 100, bottom max(20, 30) = 30.
    EXPECT_EQ(lastPaint.rcPaint.left, 10);
    EXPECT_EQ(lastPaint.rcPaint.top, 5);
    EXPECT_EQ(lastPaint.rcPaint.right, 100);
    EXPECT_EQ(lastPaint.rcPaint.bottom, 30);
    offscreen::destroyWindow(window);
}

TEST_F(WindowMessages, ResizeWithoutRedrawStylesKeepsThePictureAndRepaintsTheNewStrip) {
    WNDCLASSA windowClass = classNamed("growing", static_cast<HBRUSH>(GetStockObject(BLACK_BRUSH)), 0);
    ASSERT_NE(RegisterClassA(&windowClass), 0);
    HWND window = offscreen::createWindow("growing", 40, 40);
    offscreen::paint(window);
    // Growing from 40 to 60 with style 0 invalidates just the columns from 40 up to 60, which the
    // paint rectangle below confirms.
    offscreen::resize(window, 60, 40);
    UpdateWindow(window);
    EXPECT_EQ(lastPaint.rcPaint.left, 40);
    EXPECT_EQ(lastPaint.rcPaint.right, 60);
    EXPECT_EQ(offscreen::pixel(window, 20, 20), 0xFF0000u) << "the earlier picture stays";
    // Column 50 is right of the procedure's rectangle, so its black has to come from the class
    // brush.
    EXPECT_EQ(offscreen::pixel(window, 50, 20), 0x000000u) << "the new strip is erased";
    offscreen::destroyWindow(window);
}

TEST_F(WindowMessages, TranslateMessageTypesTheCharacterOfAKey) {
    WNDCLASSA windowClass = classNamed("typing");
    ASSERT_NE(RegisterClassA(&windowClass), 0);
    HWND window = offscreen::createWindow("typing", 20, 20);
    // The count is the number of WM_CHAR messages expected. Where it is 0, the typed value is not
    // compared, as the loop body does not run. The letter key gives a lower-case 'a' because Shift
    // is not down.
    struct Case {
        UINT message;
        WPARAM key;
        int characters;
        WPARAM typed;
    } cases[] = {
        {WM_KEYDOWN, 'A', 1, 'a'},       {WM_KEYDOWN, '7', 1, '7'},  {WM_KEYDOWN, VK_RETURN, 1, '\r'},
        {WM_KEYDOWN, VK_ESCAPE, 1, 0x1B}, {WM_KEYDOWN, VK_LEFT, 0, 0}, {WM_KEYUP, 'A', 0, 0},
    };
    for (const Case& c : cases) {
        MSG key{window, c.message, c.key, 1, 0, {0, 0}};
        // The result tells that this was a key message, not that a character came of it: it is
        // true for the left arrow and for a key release too.
        EXPECT_TRUE(TranslateMessage(&key));
        // The quit message comes after any posted character, so it ends the loop below without
        // waiting, even when the key types nothing. The loop takes it off the queue, and the next
        // case starts with an empty one.
        PostQuitMessage(0);
        MSG message{};
        int characters = 0;
        while (GetMessageA(&message, nullptr, 0, 0) > 0) {
            EXPECT_EQ(message.message, static_cast<UINT>(WM_CHAR));
            EXPECT_EQ(message.wParam, c.typed);
            ++characters;
        }
        EXPECT_EQ(characters, c.characters) << "key " << c.key;
    }
    MSG notKey{window, WM_MOUSEMOVE, 0, 0, 0, {0, 0}};
    EXPECT_FALSE(TranslateMessage(&notKey));
    offscreen::destroyWindow(window);
}

TEST_F(WindowMessages, WithoutADisplayCreateWindowReturnsNullWithTheReason) {
    WNDCLASSA windowClass = classNamed("nodisplay");
    ASSERT_NE(RegisterClassA(&windowClass), 0);
    const char* display = std::getenv("DISPLAY");
    // Copied because changing the environment may invalidate the text getenv returned. Afterwards
    // the old pointer serves only to tell whether the variable was set.
    std::string saved = display != nullptr ? display : "";
    unsetenv("DISPLAY");
    HWND window = CreateWindowExA(0, "nodisplay", "t", WS_OVERLAPPEDWINDOW, CW_USEDEFAULT, CW_USEDEFAULT, 900, 600,
                                  nullptr, nullptr, nullptr, nullptr);
    // The error code and its text are fetched before setenv and the expectations, which might
    // disturb them.
    DWORD error = GetLastError();
    std::string reason = platform::lastErrorText();
    // Put back before anything is checked, and only if it was set, so that an unset variable does
    // not turn into an empty one.
    if (display != nullptr) setenv("DISPLAY", saved.c_str(), 1);

    EXPECT_EQ(window, nullptr);
    EXPECT_EQ(error, static_cast<DWORD>(ERROR_DEVICE_NOT_AVAILABLE));
    EXPECT_NE(reason.find("DISPLAY is not set"), std::string::npos) << reason;
    EXPECT_TRUE(received.empty()) << "no message reaches the procedure of a window never made";

    MSG message{};
    // The result is -1 rather than an endless wait. This relies on earlier tests having destroyed
    // their windows and emptied the queue; a leftover message would be returned instead.
    EXPECT_EQ(GetMessageA(&message, nullptr, 0, 0), -1) << "nothing can arrive: no window, no display";
}

TEST_F(WindowMessages, CreateWindowNeedsARegisteredClass) {
    HWND window = CreateWindowExA(0, "neverRegistered", "t", WS_OVERLAPPEDWINDOW, 0, 0, 100, 100, nullptr, nullptr,
                                  nullptr, nullptr);
    EXPECT_EQ(window, nullptr);
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_CANNOT_FIND_WND_CLASS));
    // The offscreen route needs a registered class as well, so a misspelt name in a test shows up
    // as a null window.
    EXPECT_EQ(offscreen::createWindow("neverRegistered", 10, 10), nullptr);
}

}  // namespace
