// DefWindowProcA: what a window does with a message its procedure leaves.

#include <algorithm>
#include <cstring>

#include "platform/device_context.h"
#include "platform/window_state.h"

// Looks up the window's state and applies the default action to it: storing or copying out its
// text, erasing with the class brush, destroying it on close. A handle without a state, like a
// message without a case, yields 0.
LRESULT DefWindowProcA(HWND hWnd, UINT Msg, WPARAM wParam, LPARAM lParam) {
    platform::WindowState* window = platform::windowOf(hWnd);
    if (window == nullptr) return 0;
    switch (Msg) {
        case WM_NCCREATE:
            return TRUE;
        case WM_SETTEXT:
            // The window's text, shown in its caption.
            window->text = lParam != 0 ? reinterpret_cast<const char*>(lParam) : "";
            if (window->showText != nullptr) window->showText(*window);
            return TRUE;
        case WM_GETTEXT: {
            // At most wParam characters with the terminating null; the count
            // copied without it.
            if (wParam == 0 || lParam == 0) return 0;
            char* buffer = reinterpret_cast<char*>(lParam);
            // The check above keeps wParam - 1 from wrapping. For "hello" and wParam 4, min(5, 3)
            // copies "hel", adds the null and returns 3.
            const std::size_t copied = std::min<std::size_t>(window->text.size(), wParam - 1);
            std::memcpy(buffer, window->text.data(), copied);
            buffer[copied] = '\0';
            return static_cast<LRESULT>(copied);
        }
        case WM_GETTEXTLENGTH:
            return static_cast<LRESULT>(window->text.size());
        case WM_CLOSE:
            DestroyWindow(hWnd);
            return 0;
        case WM_ERASEBKGND: {
            HBRUSH brush = window->windowClass.background;
            if (brush == nullptr || wParam == 0) return 0;
            // During a paint only the rectangle being repainted is filled, otherwise the whole
            // client area.
            RECT area = window->painting ? window->paintRect : RECT{0, 0, window->clientWidth, window->clientHeight};
            platform::fillDeviceRect(reinterpret_cast<HDC>(wParam), area, brush);
            return 1;
        }
        case WM_PAINT: {
            PAINTSTRUCT paint;
            // Even with nothing to draw, the pair must run to validate the window; an invalid
            // visible window keeps yielding WM_PAINT from the queue.
            if (BeginPaint(hWnd, &paint) != nullptr) EndPaint(hWnd, &paint);
            return 0;
        }
        default:
            return 0;
    }
}
