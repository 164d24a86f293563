// The thread's message queue: posted messages, the quit flag, input from
// the X server and WM_PAINT for windows with something to repaint, fetched
// in that order by GetMessageA and PeekMessageA; SendMessageA, DispatchMessageA and
// TranslateMessage.

#include <chrono>
#include <deque>

#include "platform/window_error.h"
#include "platform/window_state.h"
#include "platform/message_pump.h"

namespace {

std::deque<MSG> posted;
std::deque<platform::InputMessage> input;
// Where input comes from: installed by the X window layer with its first window.
platform::EventPump eventPump = nullptr;
bool quitPending = false;
int quitCode = 0;

// The last key press GetMessageA handed out, with what it types.
platform::InputMessage lastKey{};

DWORD now() {
    static const auto start = std::chrono::steady_clock::now();
    auto elapsed = std::chrono::steady_clock::now() - start;
    return static_cast<DWORD>(std::chrono::duration_cast<std::chrono::milliseconds>(elapsed).count());
}

struct Filter {
    HWND window;
    UINT first;
    UINT last;

    bool passes(const MSG& message) const {
        if (window != nullptr && message.hwnd != window) return false;
        return (first == 0 && last == 0) || (message.message >= first && message.message <= last);
    }
};

bool isKeyPress(UINT message) { return message == WM_KEYDOWN || message == WM_SYSKEYDOWN; }

bool sameMessage(const MSG& a, const MSG& b) {
    return a.hwnd == b.hwnd && a.message == b.message && a.wParam == b.wParam && a.lParam == b.lParam &&
           a.time == b.time;
}

constexpr int noMessage = -2;

// The next queued message that passes the filter, in GetMessageA's order,
// taken off the queue where remove is set. Returns 1 for a message, 0 for
// the quit message, noMessage for none.
int takeQueued(const Filter& filter, MSG* out, bool remove) {
    for (auto it = posted.begin(); it != posted.end(); ++it) {
        if (!filter.passes(*it)) continue;
        *out = *it;
        if (remove) posted.erase(it);
        return out->message == WM_QUIT ? 0 : 1;
    }
    if (quitPending) {
        quitPending = !remove;
        *out = MSG{nullptr, WM_QUIT, static_cast<WPARAM>(quitCode), 0, now(), {0, 0}};
        return 0;
    }
    for (auto it = input.begin(); it != input.end(); ++it) {
        if (!filter.passes(it->message)) continue;
        *out = it->message;
        if (isKeyPress(out->message)) lastKey = *it;
        if (remove) input.erase(it);
        return 1;
    }
    return noMessage;
}

bool takePaint(const Filter& filter, MSG* out) {
    for (HWND handle : platform::liveWindows()) {
        const platform::WindowState* window = platform::windowOf(handle);
        MSG paint{handle, WM_PAINT, 0, 0, now(), {0, 0}};
        if (window->visible && window->invalid && filter.passes(paint)) {
            *out = paint;
            return true;
        }
    }
    return false;
}

// Everything that is there without waiting: queued messages, then the X
// events received so far, then a paint. Sets connected to whether the X
// server could still send something.
int fetch(const Filter& filter, MSG* out, bool remove, bool& connected) {
    int taken = takeQueued(filter, out, remove);
    if (taken != noMessage) return taken;
    connected = eventPump != nullptr && eventPump(input, false);
    taken = takeQueued(filter, out, remove);
    if (taken != noMessage) return taken;
    return takePaint(filter, out) ? 1 : noMessage;
}

bool validFetch(LPMSG message, HWND window) {
    if (message != nullptr && (window == nullptr || platform::windowOf(window) != nullptr)) return true;
    platform::setLastError(message == nullptr ? ERROR_INVALID_PARAMETER : ERROR_INVALID_WINDOW_HANDLE,
                           "a message record and a live window or none are needed");
    return false;
}

// What a key types when it did not come from the X server: letters (lower
// case), digits and the keys with a control character.
std::string typedByKey(WPARAM key) {
    if ((key >= '0' && key <= '9') || key == VK_SPACE || key == VK_RETURN || key == VK_ESCAPE || key == VK_BACK ||
        key == VK_TAB)
        return std::string(1, static_cast<char>(key));
    if (key >= 'A' && key <= 'Z') return std::string(1, static_cast<char>(key - 'A' + 'a'));
    return "";
}

}  // namespace

namespace platform {

void installEventPump(EventPump pump) { eventPump = pump; }

void forgetPostedMessages(HWND window) {
    std::erase_if(posted, [window](const MSG& message) { return message.hwnd == window; });
    std::erase_if(input, [window](const InputMessage& message) { return message.message.hwnd == window; });
}

}  // namespace platform

BOOL GetMessageA(LPMSG lpMsg, HWND hWnd, UINT wMsgFilterMin, UINT wMsgFilterMax) {
    if (!validFetch(lpMsg, hWnd)) return -1;
    const Filter filter{hWnd, wMsgFilterMin, wMsgFilterMax};
    for (;;) {
        bool connected = false;
        int taken = fetch(filter, lpMsg, true, connected);
        if (taken != noMessage) return taken;
        if (!connected) {
            // Win32 would wait for ever; here nothing could ever arrive.
            platform::setLastError(ERROR_INVALID_WINDOW_HANDLE,
                                   "no message is queued and no display is open, so none can arrive");
            return -1;
        }
        eventPump(input, true);
    }
}

BOOL PeekMessageA(LPMSG lpMsg, HWND hWnd, UINT wMsgFilterMin, UINT wMsgFilterMax, UINT wRemoveMsg) {
    if (!validFetch(lpMsg, hWnd)) return FALSE;
    bool connected = false;
    return fetch(Filter{hWnd, wMsgFilterMin, wMsgFilterMax}, lpMsg, (wRemoveMsg & PM_REMOVE) != 0, connected) !=
                   noMessage
               ? TRUE
               : FALSE;
}

BOOL PostMessageA(HWND hWnd, UINT Msg, WPARAM wParam, LPARAM lParam) {
    if (hWnd != nullptr && platform::windowOf(hWnd) == nullptr) {
        platform::setLastError(ERROR_INVALID_WINDOW_HANDLE, "not a window");
        return FALSE;
    }
    posted.push_back(MSG{hWnd, Msg, wParam, lParam, now(), {0, 0}});
    return TRUE;
}

void PostQuitMessage(int nExitCode) {
    quitPending = true;
    quitCode = nExitCode;
}

LRESULT SendMessageA(HWND hWnd, UINT Msg, WPARAM wParam, LPARAM lParam) {
    platform::WindowState* window = platform::windowOf(hWnd);
    if (window == nullptr) {
        platform::setLastError(ERROR_INVALID_WINDOW_HANDLE, "not a window");
        return 0;
    }
    return window->windowClass.procedure(hWnd, Msg, wParam, lParam);
}

LRESULT DispatchMessageA(const MSG* lpMsg) {
    if (lpMsg == nullptr || lpMsg->hwnd == nullptr) return 0;
    return SendMessageA(lpMsg->hwnd, lpMsg->message, lpMsg->wParam, lpMsg->lParam);
}

BOOL TranslateMessage(const MSG* lpMsg) {
    if (lpMsg == nullptr) return FALSE;
    UINT message = lpMsg->message;
    if (message == WM_KEYUP || message == WM_SYSKEYUP) return TRUE;
    if (!isKeyPress(message)) return FALSE;
    std::string typed = sameMessage(*lpMsg, lastKey.message) ? lastKey.text : typedByKey(lpMsg->wParam);
    UINT charMessage = message == WM_KEYDOWN ? WM_CHAR : WM_SYSCHAR;
    for (char c : typed)
        posted.push_back(MSG{lpMsg->hwnd, charMessage, static_cast<WPARAM>(static_cast<unsigned char>(c)),
                             lpMsg->lParam, lpMsg->time, lpMsg->pt});
    return TRUE;
}
