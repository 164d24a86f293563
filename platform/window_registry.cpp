// Live windows: their handles and state, and the value a window's owner
// keeps with it (GWLP_USERDATA). The bottom of the window layer: it sends no
// message and knows no window system.

#include <map>
#include <memory>

#include "platform/window_error.h"
#include "platform/window_state.h"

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

}  // namespace platform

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
