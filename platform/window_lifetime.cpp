// The messages of a window's creation, and DestroyWindow, which undoes
// creation for both screen and offscreen windows: above the registry and the
// message queue; the screen's side is released through the window's own hook.

#include "platform/device_context.h"
#include "platform/window_error.h"
#include "platform/window_state.h"

namespace platform {

bool sendCreationMessages(WindowState& window, const CREATESTRUCTA& create) {
    HWND handle = window.handle;
    LPARAM createParam = reinterpret_cast<LPARAM>(&create);
    if (!SendMessageA(handle, WM_NCCREATE, 0, createParam) || windowOf(handle) == nullptr) return false;
    if (SendMessageA(handle, WM_CREATE, 0, createParam) == -1 || windowOf(handle) == nullptr) return false;
    SendMessageA(handle, WM_SIZE, SIZE_RESTORED, MAKELPARAM(window.clientWidth, window.clientHeight));
    int x = create.x == CW_USEDEFAULT ? 0 : create.x;
    int y = create.y == CW_USEDEFAULT ? 0 : create.y;
    SendMessageA(handle, WM_MOVE, 0, MAKELPARAM(x, y));
    return windowOf(handle) != nullptr;
}

}  // namespace platform

BOOL DestroyWindow(HWND hWnd) {
    platform::WindowState* window = platform::windowOf(hWnd);
    if (window == nullptr) {
        platform::setLastError(ERROR_INVALID_WINDOW_HANDLE, "not a window");
        return FALSE;
    }
    if (window->destroying) return TRUE;
    window->destroying = true;
    SendMessageA(hWnd, WM_DESTROY, 0, 0);
    SendMessageA(hWnd, WM_NCDESTROY, 0, 0);
    platform::forgetPostedMessages(hWnd);
    platform::forgetCapture(hWnd);
    // The frame first: its image may live in memory shared with the X server.
    if (window->frame != nullptr) platform::destroyDC(window->frame);
    window->frame = nullptr;
    if (window->releaseScreen != nullptr) window->releaseScreen(*window);
    platform::removeWindow(hWnd);
    return TRUE;
}
