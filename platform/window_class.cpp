// Window classes: RegisterClassA, UnregisterClassA and the lookup that
// window creation uses. Needs no display. Registering the first class starts
// the font warm-up (warm_up.h).

#include <strings.h>

#include <list>

#include "platform/window_error.h"
#include "platform/warm_up.h"
#include "platform/window_state.h"

namespace {

// A list keeps every record at its address while others come and go.
std::list<platform::WindowClass>& classes() {
    static std::list<platform::WindowClass> registered;
    return registered;
}

// Atoms count up from the start of Win32's range of string atoms.
WORD nextAtom = 0xC000;

std::list<platform::WindowClass>::iterator classNamed(const char* name) {
    auto& all = classes();
    auto it = all.begin();
    while (it != all.end() && strcasecmp(it->name.c_str(), name) != 0) ++it;
    return it;
}

}  // namespace

namespace platform {

const WindowClass* findClass(const char* name) {
    if (name == nullptr || IS_INTRESOURCE(name)) return nullptr;
    auto it = classNamed(name);
    return it == classes().end() ? nullptr : &*it;
}

}  // namespace platform

WORD RegisterClassA(const WNDCLASSA* lpWndClass) {
    if (lpWndClass == nullptr || lpWndClass->lpfnWndProc == nullptr || lpWndClass->lpszClassName == nullptr ||
        IS_INTRESOURCE(lpWndClass->lpszClassName) || lpWndClass->lpszClassName[0] == '\0') {
        platform::setLastError(ERROR_INVALID_PARAMETER, "the class has no window procedure or no name");
        return 0;
    }
    if (platform::findClass(lpWndClass->lpszClassName) != nullptr) {
        platform::setLastError(ERROR_CLASS_ALREADY_EXISTS,
                               std::string("class \"") + lpWndClass->lpszClassName + "\" is already registered");
        return 0;
    }
    platform::WindowClass record;
    record.name = lpWndClass->lpszClassName;
    record.style = lpWndClass->style;
    record.procedure = lpWndClass->lpfnWndProc;
    record.instance = lpWndClass->hInstance;
    record.icon = lpWndClass->hIcon;
    record.cursor = lpWndClass->hCursor;
    record.background = lpWndClass->hbrBackground;
    classes().push_back(record);
    // Windows of the class will paint, most likely with text: fontconfig can
    // get ready while the program does its other work before the window.
    platform::startWarmUp();
    return nextAtom++;
}

BOOL UnregisterClassA(LPCSTR lpClassName, HINSTANCE) {
    if (lpClassName == nullptr || IS_INTRESOURCE(lpClassName)) {
        platform::setLastError(ERROR_INVALID_PARAMETER, "no class name");
        return FALSE;
    }
    auto it = classNamed(lpClassName);
    if (it == classes().end()) {
        platform::setLastError(ERROR_CLASS_DOES_NOT_EXIST, std::string("class \"") + lpClassName + "\" is not registered");
        return FALSE;
    }
    for (HWND window : platform::liveWindows()) {
        if (strcasecmp(platform::windowOf(window)->windowClass.name.c_str(), lpClassName) == 0) {
            platform::setLastError(ERROR_CLASS_HAS_WINDOWS,
                                   std::string("class \"") + lpClassName + "\" still has windows");
            return FALSE;
        }
    }
    classes().erase(it);
    return TRUE;
}
