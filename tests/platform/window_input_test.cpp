// Window text, timers, mouse tracking and the capture on offscreen windows
// (no display needed): what the procedure receives, in which order the queue
// hands timers out, and that waiting for a timer sleeps.

#include <gtest/gtest.h>

#include <time.h>

#include <algorithm>
#include <chrono>
#include <string>
#include <thread>
#include <vector>

#include "platform/offscreen.h"
#include "platform/win32.h"

namespace {

struct Received {
    HWND window;
    UINT message;
    WPARAM wParam;
    LPARAM lParam;
};

std::vector<Received> received;

LRESULT CALLBACK recordingProcedure(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    received.push_back({window, message, wParam, lParam});
    return DefWindowProcA(window, message, wParam, lParam);
}

std::vector<Received> receivedOf(UINT message) {
    std::vector<Received> found;
    for (const Received& r : received)
        if (r.message == message) found.push_back(r);
    return found;
}

// Seconds of CPU time the process has used.
double cpuSeconds() {
    timespec t{};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &t);
    return static_cast<double>(t.tv_sec) + static_cast<double>(t.tv_nsec) * 1e-9;
}

// Every message that is there now, in the queue's order (a paint validates
// its window when dispatched).
std::vector<MSG> drain() {
    std::vector<MSG> taken;
    MSG message{};
    while (PeekMessageA(&message, nullptr, 0, 0, PM_REMOVE)) {
        taken.push_back(message);
        DispatchMessageA(&message);
    }
    return taken;
}

class WindowInput : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        WNDCLASSA windowClass{};
        windowClass.lpfnWndProc = recordingProcedure;
        windowClass.lpszClassName = "inputTest";
        ASSERT_NE(RegisterClassA(&windowClass), 0);
    }

    void SetUp() override {
        window = offscreen::createWindow("inputTest", 40, 30);
        ASSERT_NE(window, nullptr);
        drain();
        received.clear();
    }

    void TearDown() override {
        if (window != nullptr) offscreen::destroyWindow(window);
        drain();
    }

    HWND window = nullptr;
};

TEST_F(WindowInput, WindowTextGoesThroughTheProcedureAndComesBackCutToTheBuffer) {
    char buffer[32] = "untouched";
    EXPECT_EQ(GetWindowTextA(window, buffer, sizeof buffer), 0) << "an offscreen window starts without text";
    EXPECT_STREQ(buffer, "");

    const char text[] = "nodvarel \x97 Abilene (12 nodes)";
    ASSERT_TRUE(SetWindowTextA(window, text));
    ASSERT_EQ(receivedOf(WM_SETTEXT).size(), 1u) << "the procedure is asked";
    EXPECT_STREQ(reinterpret_cast<const char*>(receivedOf(WM_SETTEXT)[0].lParam), text);
    EXPECT_EQ(GetWindowTextLengthA(window), static_cast<int>(sizeof text - 1));

    struct Case {
        int size;
        int copied;
    } cases[] = {{32, static_cast<int>(sizeof text - 1)}, {9, 8}, {2, 1}, {1, 0}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.size);
        std::string into(40, '#');
        EXPECT_EQ(GetWindowTextA(window, into.data(), c.size), c.copied);
        EXPECT_EQ(into.substr(0, static_cast<std::size_t>(c.copied) + 1),
                  std::string(text, static_cast<std::size_t>(c.copied)) + '\0');
        EXPECT_EQ(into[static_cast<std::size_t>(c.copied) + 1], '#') << "nothing written past the terminator";
    }
    EXPECT_EQ(GetWindowTextA(window, buffer, 0), 0);

    ASSERT_TRUE(SetWindowTextA(window, nullptr));
    EXPECT_EQ(GetWindowTextLengthA(window), 0) << "no text clears it";

    HWND gone = window;
    offscreen::destroyWindow(window);
    window = nullptr;
    EXPECT_FALSE(SetWindowTextA(gone, "x"));
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_INVALID_WINDOW_HANDLE));
    EXPECT_EQ(GetWindowTextA(gone, buffer, sizeof buffer), 0);
}

// Timers fire with their own id, after the period and not before, and one
// message stands for every period a slow loop missed; a timer that is killed
// or whose window is destroyed sends nothing more, not even one that was due.
TEST_F(WindowInput, TimersFireWithTheirIdAndStopWhenKilled) {
    const auto start = std::chrono::steady_clock::now();
    ASSERT_NE(SetTimer(window, 7, 40, nullptr), 0u);
    ASSERT_NE(SetTimer(window, 9, 150, nullptr), 0u);
    MSG message{};
    ASSERT_EQ(GetMessageA(&message, nullptr, 0, 0), TRUE);
    const auto waited = std::chrono::steady_clock::now() - start;
    EXPECT_EQ(message.message, static_cast<UINT>(WM_TIMER));
    EXPECT_EQ(message.hwnd, window);
    EXPECT_EQ(message.wParam, 7u) << "the shorter timer first";
    EXPECT_EQ(message.lParam, 0);
    EXPECT_GE(waited, std::chrono::milliseconds(39));
    DispatchMessageA(&message);
    ASSERT_EQ(receivedOf(WM_TIMER).size(), 1u);
    EXPECT_EQ(receivedOf(WM_TIMER)[0].wParam, 7u);

    std::this_thread::sleep_for(std::chrono::milliseconds(200));  // timer 7 missed four periods
    std::vector<WPARAM> ids;
    for (const MSG& m : drain())
        if (m.message == WM_TIMER) ids.push_back(m.wParam);
    std::sort(ids.begin(), ids.end());
    EXPECT_EQ(ids, (std::vector<WPARAM>{7, 9})) << "one message per due timer";

    std::this_thread::sleep_for(std::chrono::milliseconds(60));  // 7 is due again
    EXPECT_TRUE(KillTimer(window, 7));
    EXPECT_FALSE(KillTimer(window, 7)) << "killed already";
    EXPECT_TRUE(KillTimer(window, 9));
    EXPECT_TRUE(drain().empty()) << "a due timer that is killed sends nothing";
    EXPECT_EQ(GetMessageA(&message, nullptr, 0, 0), -1) << "no timer left, nothing can arrive";

    ASSERT_NE(SetTimer(window, 3, 10, nullptr), 0u);
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
    offscreen::destroyWindow(window);
    window = nullptr;
    EXPECT_TRUE(drain().empty()) << "a destroyed window's timers go with it";
    EXPECT_FALSE(KillTimer(nullptr, 3));
}

// Setting a timer with the id of one that runs replaces it and counts from
// now; a timer without a window gets an id of its own.
TEST_F(WindowInput, SettingATimerAgainRestartsIt) {
    ASSERT_NE(SetTimer(window, 1, 60, nullptr), 0u);
    std::this_thread::sleep_for(std::chrono::milliseconds(40));
    const auto restart = std::chrono::steady_clock::now();
    ASSERT_NE(SetTimer(window, 1, 60, nullptr), 0u);
    MSG message{};
    ASSERT_EQ(GetMessageA(&message, window, 0, 0), TRUE);
    EXPECT_EQ(message.message, static_cast<UINT>(WM_TIMER));
    EXPECT_GE(std::chrono::steady_clock::now() - restart, std::chrono::milliseconds(59));
    EXPECT_TRUE(KillTimer(window, 1));

    const UINT_PTR a = SetTimer(nullptr, 0, 10, nullptr);
    const UINT_PTR b = SetTimer(nullptr, 0, 10, nullptr);
    EXPECT_NE(a, 0u);
    EXPECT_NE(a, b);
    ASSERT_EQ(GetMessageA(&message, nullptr, 0, 0), TRUE);
    EXPECT_EQ(message.message, static_cast<UINT>(WM_TIMER));
    EXPECT_EQ(message.hwnd, nullptr);
    EXPECT_TRUE(KillTimer(nullptr, a));
    EXPECT_TRUE(KillTimer(nullptr, b));
    EXPECT_FALSE(SetTimer(reinterpret_cast<HWND>(0x7777), 1, 10, nullptr));
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_INVALID_WINDOW_HANDLE));
}

int timerProcedureCalls = 0;
UINT_PTR timerProcedureId = 0;
void CALLBACK countingTimerProcedure(HWND, UINT message, UINT_PTR id, DWORD) {
    if (message == WM_TIMER) ++timerProcedureCalls;
    timerProcedureId = id;
}

// A due timer comes after the posted messages; a timer with a procedure
// calls it instead of the window's.
TEST_F(WindowInput, TimersComeAfterPostedMessagesAndPaints) {
    ASSERT_NE(SetTimer(window, 5, 10, countingTimerProcedure), 0u);
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
    PostMessageA(window, WM_USER + 4, 0, 0);
    std::vector<UINT> order;
    for (const MSG& m : drain()) order.push_back(m.message);
    EXPECT_EQ(order, (std::vector<UINT>{WM_USER + 4, WM_TIMER}));
    EXPECT_EQ(timerProcedureCalls, 1);
    EXPECT_EQ(timerProcedureId, 5u);
    EXPECT_TRUE(receivedOf(WM_TIMER).empty()) << "the timer's procedure, not the window's";

    received.clear();
    MSG forged{window, WM_TIMER, 6, reinterpret_cast<LPARAM>(countingTimerProcedure), 0, {0, 0}};
    DispatchMessageA(&forged);
    EXPECT_EQ(timerProcedureCalls, 1) << "no timer 6 names that procedure";
    EXPECT_TRUE(KillTimer(window, 5));
}

// Waiting for a timer sleeps: the CPU time spent is a small share of the wait.
TEST_F(WindowInput, WaitingForATimerSleeps) {
    ASSERT_NE(SetTimer(window, 2, 300, nullptr), 0u);
    const double cpuBefore = cpuSeconds();
    const auto start = std::chrono::steady_clock::now();
    MSG message{};
    ASSERT_EQ(GetMessageA(&message, nullptr, 0, 0), TRUE);
    const double wall = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    const double cpu = cpuSeconds() - cpuBefore;
    EXPECT_EQ(message.message, static_cast<UINT>(WM_TIMER));
    EXPECT_GE(wall, 0.29);
    EXPECT_LT(cpu, 0.05) << "GetMessageA spun for " << cpu << " s of " << wall << " s";
    EXPECT_TRUE(KillTimer(window, 2));
}

// WM_MOUSELEAVE comes once per TrackMouseEvent; TME_CANCEL ends the
// tracking, TME_QUERY tells it.
TEST_F(WindowInput, MouseLeaveComesOncePerTrackingRequest) {
    TRACKMOUSEEVENT track{sizeof(TRACKMOUSEEVENT), TME_LEAVE, window, HOVER_DEFAULT};
    ASSERT_TRUE(TrackMouseEvent(&track));
    TRACKMOUSEEVENT query{sizeof(TRACKMOUSEEVENT), TME_QUERY, nullptr, 0};
    ASSERT_TRUE(TrackMouseEvent(&query));
    EXPECT_EQ(query.dwFlags, static_cast<DWORD>(TME_LEAVE));
    EXPECT_EQ(query.hwndTrack, window);

    offscreen::leave(window);
    offscreen::leave(window);
    drain();
    ASSERT_EQ(receivedOf(WM_MOUSELEAVE).size(), 1u) << "tracking ends with the message";
    query = {sizeof(TRACKMOUSEEVENT), TME_QUERY, nullptr, 0};
    TrackMouseEvent(&query);
    EXPECT_EQ(query.dwFlags, 0u);

    received.clear();
    ASSERT_TRUE(TrackMouseEvent(&track));
    TRACKMOUSEEVENT cancel{sizeof(TRACKMOUSEEVENT), TME_LEAVE | TME_CANCEL, window, 0};
    ASSERT_TRUE(TrackMouseEvent(&cancel));
    offscreen::leave(window);
    drain();
    EXPECT_TRUE(receivedOf(WM_MOUSELEAVE).empty()) << "cancelled";

    TRACKMOUSEEVENT wrongSize{sizeof(TRACKMOUSEEVENT) - 1, TME_LEAVE, window, 0};
    EXPECT_FALSE(TrackMouseEvent(&wrongSize));
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_INVALID_PARAMETER));
}

// The capture: one window at a time; the window losing it is told, with the
// window that takes it; a destroyed window gives it up.
TEST_F(WindowInput, CaptureMovesBetweenWindowsAndTellsTheOneThatLosesIt) {
    HWND other = offscreen::createWindow("inputTest", 10, 10);
    ASSERT_NE(other, nullptr);
    received.clear();
    EXPECT_EQ(GetCapture(), nullptr);
    EXPECT_EQ(SetCapture(window), nullptr);
    EXPECT_EQ(SetCapture(window), window);
    EXPECT_TRUE(receivedOf(WM_CAPTURECHANGED).empty()) << "the same window keeps it";
    EXPECT_EQ(SetCapture(other), window);
    ASSERT_EQ(receivedOf(WM_CAPTURECHANGED).size(), 1u);
    EXPECT_EQ(receivedOf(WM_CAPTURECHANGED)[0].window, window);
    EXPECT_EQ(receivedOf(WM_CAPTURECHANGED)[0].lParam, reinterpret_cast<LPARAM>(other));
    EXPECT_EQ(GetCapture(), other);

    // While the window holds the capture, its leave waits for the release.
    received.clear();
    TRACKMOUSEEVENT track{sizeof(TRACKMOUSEEVENT), TME_LEAVE, other, 0};
    ASSERT_TRUE(TrackMouseEvent(&track));
    offscreen::leave(other);
    drain();
    EXPECT_TRUE(receivedOf(WM_MOUSELEAVE).empty());
    EXPECT_TRUE(ReleaseCapture());
    ASSERT_EQ(receivedOf(WM_CAPTURECHANGED).size(), 1u);
    EXPECT_EQ(receivedOf(WM_CAPTURECHANGED)[0].lParam, 0);
    EXPECT_EQ(GetCapture(), nullptr);
    offscreen::leave(other);
    drain();
    EXPECT_EQ(receivedOf(WM_MOUSELEAVE).size(), 1u);

    SetCapture(other);
    offscreen::destroyWindow(other);
    EXPECT_EQ(GetCapture(), nullptr);

    POINT point{12, -5};
    EXPECT_TRUE(ClientToScreen(window, &point));
    EXPECT_EQ(point.x, 12) << "an offscreen window's client area is at the screen's origin";
    EXPECT_TRUE(ScreenToClient(window, &point));
    EXPECT_EQ(point.y, -5);
}

}  // namespace
