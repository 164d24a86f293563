// DefWindowProcA: what a window does with a message its procedure leaves.

#include "platform/device_context.h"
#include "platform/window_state.h"

LRESULT DefWindowProcA(HWND hWnd, UINT Msg, WPARAM wParam, LPARAM) {
    platform::WindowState* window = platform::windowOf(hWnd);
    if (window == nullptr) return 0;
    switch (Msg) {
        case WM_NCCREATE:
            return TRUE;
        case WM_CLOSE:
            DestroyWindow(hWnd);
            return 0;
        case WM_ERASEBKGND: {
            HBRUSH brush = window->windowClass.background;
            if (brush == nullptr || wParam == 0) return 0;
            RECT area = window->painting ? window->paintRect : RECT{0, 0, window->clientWidth, window->clientHeight};
            platform::fillDeviceRect(reinterpret_cast<HDC>(wParam), area, brush);
            return 1;
        }
        case WM_PAINT: {
            PAINTSTRUCT paint;
            if (BeginPaint(hWnd, &paint) != nullptr) EndPaint(hWnd, &paint);
            return 0;
        }
        default:
            return 0;
    }
}
