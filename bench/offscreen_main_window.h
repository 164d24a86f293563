#pragma once

#include "display/main_window.h"
#include "platform/offscreen.h"

// What the explorer benchmarks run in: nodvarel's main window, offscreen
// at 1920 by 1080 over a window value, painted once without a journal (as
// the window paints); messages go straight to its window procedure.
namespace bench {

inline constexpr int windowWidth = 1920;
inline constexpr int windowHeight = 1080;

struct OffscreenMainWindow {
    HWND window = nullptr;

    explicit OffscreenMainWindow(MainWindowState* state)
    {
        // Registered here, or already by another benchmark of the run.
        registerMainWindowClass(nullptr);
        window = offscreen::createWindow(mainWindowClassName, windowWidth, windowHeight, offscreen::SurfaceKind::Image,
                                         nullptr, state);
        offscreen::keepJournal(window, false);
        offscreen::paint(window);
    }
    ~OffscreenMainWindow() { offscreen::destroyWindow(window); }
    OffscreenMainWindow(const OffscreenMainWindow&) = delete;
    OffscreenMainWindow& operator=(const OffscreenMainWindow&) = delete;

    void send(UINT message, WPARAM wParam, int x = 0, int y = 0) const
    {
        SendMessageA(window, message, wParam, MAKELPARAM(x, y));
    }
    // The repaint a message asked for, as the message loop would give it.
    void update() const { UpdateWindow(window); }
    // The message, then that repaint.
    void sendAndUpdate(UINT message, WPARAM wParam, int x = 0, int y = 0) const
    {
        send(message, wParam, x, y);
        update();
    }
};

}  // namespace bench
