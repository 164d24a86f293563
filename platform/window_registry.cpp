// Live windows: their handles, the messages of creation, and DestroyWindow,
// which undoes creation for both screen and offscreen windows.

#include <map>
#include <memory>

#include "platform/device_context.h"
#include "platform/window_error.h"
#include "platform/window_state.h"
#include "platform/window_x11.h"

namespace {

std::map<std::uintptr_t, std::unique_ptr<platform::WindowState>>& windows() {
    static std::map<std::uintptr_t, std::unique_ptr<platform::WindowState>> live;
    return live;
}

// Handles count up from here and are never reused.
std::uintptr_t nextHandle = 0x10010;

}  // namespace

namespace platform {

WindowState& addWindow(WindowKind kind, const WindowClass& windowClass) {
    auto state = std::make_unique<WindowState>();
    state->handle = reinterpret_cast<HWND>(nextHandle);
    state->kind = kind;
    state->windowClass = windowClass;
    WindowState& added = *state;
    windows().emplace(nextHandle, std::move(state));
    nextHandle += 4;
    return added;
}

WindowState* windowOf(HWND window) {
    auto it = windows().find(reinterpret_cast<std::uintptr_t>(window));
    return it == windows().end() ? nullptr : it->second.get();
}

std::vector<HWND> liveWindows() {
    std::vector<HWND> handles;
    for (const auto& entry : windows()) handles.push_back(entry.second->handle);
    return handles;
}

void removeWindow(HWND window) { windows().erase(reinterpret_cast<std::uintptr_t>(window)); }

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
    // The frame first: its image may live in memory shared with the X server.
    if (window->frame != nullptr) platform::destroyDC(window->frame);
    window->frame = nullptr;
    if (window->kind == platform::WindowKind::Screen) platform::destroyScreenWindow(*window);
    platform::removeWindow(hWnd);
    return TRUE;
}

namespace {

// The window's GWLP_USERDATA slot, or null (and the last error) for a
// handle that names no window or another index.
LONG_PTR* userDataOf(HWND hWnd, int nIndex) {
    platform::WindowState* window = platform::windowOf(hWnd);
    if (window == nullptr) {
        platform::setLastError(ERROR_INVALID_WINDOW_HANDLE, "not a window");
        return nullptr;
    }
    if (nIndex != GWLP_USERDATA) {
        platform::setLastError(ERROR_INVALID_INDEX, "only GWLP_USERDATA is kept");
        return nullptr;
    }
    return &window->userData;
}

}  // namespace

LONG_PTR SetWindowLongPtrA(HWND hWnd, int nIndex, LONG_PTR dwNewLong) {
    LONG_PTR* slot = userDataOf(hWnd, nIndex);
    if (slot == nullptr) return 0;
    const LONG_PTR previous = *slot;
    *slot = dwNewLong;
    return previous;
}

LONG_PTR GetWindowLongPtrA(HWND hWnd, int nIndex) {
    LONG_PTR* slot = userDataOf(hWnd, nIndex);
    return slot == nullptr ? 0 : *slot;
}
