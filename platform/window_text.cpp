// A window's text: SetWindowTextA, GetWindowTextA and GetWindowTextLengthA,
// which ask the window through WM_SETTEXT, WM_GETTEXT and WM_GETTEXTLENGTH as
// Win32 does; DefWindowProcA keeps the text and shows it in the caption.

#include "platform/window_error.h"
#include "platform/window_state.h"

namespace {

bool isWindow(HWND window) {
    if (platform::windowOf(window) != nullptr) return true;
    platform::setLastError(ERROR_INVALID_WINDOW_HANDLE, "not a window");
    return false;
}

}  // namespace

BOOL SetWindowTextA(HWND hWnd, LPCSTR lpString) {
    if (!isWindow(hWnd)) return FALSE;
    return SendMessageA(hWnd, WM_SETTEXT, 0, reinterpret_cast<LPARAM>(lpString)) != 0 ? TRUE : FALSE;
}

int GetWindowTextA(HWND hWnd, LPSTR lpString, int nMaxCount) {
    if (!isWindow(hWnd)) return 0;
    if (lpString == nullptr || nMaxCount <= 0) return 0;
    lpString[0] = '\0';
    return static_cast<int>(
        SendMessageA(hWnd, WM_GETTEXT, static_cast<WPARAM>(nMaxCount), reinterpret_cast<LPARAM>(lpString)));
}

int GetWindowTextLengthA(HWND hWnd) {
    if (!isWindow(hWnd)) return 0;
    return static_cast<int>(SendMessageA(hWnd, WM_GETTEXTLENGTH, 0, 0));
}
