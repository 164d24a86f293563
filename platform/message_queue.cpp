// The thread's message queue: posted messages, the quit flag, input from
// the X server, WM_PAINT for windows with something to repaint and WM_TIMER
// for timers that are due, fetched in that order by GetMessageA and
// PeekMessageA; SendMessageA, DispatchMessageA and TranslateMessage; SetTimer
// and KillTimer.

#include <algorithm>
#include <chrono>
#include <deque>
#include <optional>
#include <thread>
#include <vector>

#include "platform/offscreen.h"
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

// Which keys and mouse buttons are down, by virtual-key code, as the input
// messages taken off the queue so far say (GetKeyState).
bool keyDown[256] = {};

void noteKeyState(const MSG& message) {
    auto set = [](WPARAM key, bool down) { keyDown[key & 0xFF] = down; };
    switch (message.message) {
        case WM_KEYDOWN:
        case WM_SYSKEYDOWN: set(message.wParam, true); break;
        case WM_KEYUP:
        case WM_SYSKEYUP: set(message.wParam, false); break;
        case WM_LBUTTONDOWN: set(VK_LBUTTON, true); break;
        case WM_LBUTTONUP: set(VK_LBUTTON, false); break;
        case WM_RBUTTONDOWN: set(VK_RBUTTON, true); break;
        case WM_RBUTTONUP: set(VK_RBUTTON, false); break;
        case WM_MBUTTONDOWN: set(VK_MBUTTON, true); break;
        case WM_MBUTTONUP: set(VK_MBUTTON, false); break;
        default: break;
    }
}

using Clock = std::chrono::steady_clock;

// A timer: WM_TIMER for its window (none: the thread) once it is due; taking
// the message makes it due one period later (or one period from now, when
// the message waited longer than that), so a late loop gets one message, not
// one per period missed.
struct Timer {
    HWND window;
    UINT_PTR id;
    std::chrono::milliseconds period;
    Clock::time_point due;
    TIMERPROC procedure;
};

std::vector<Timer> timers;
// Ids of timers without a window, as SetTimer makes them.
UINT_PTR nextThreadTimer = 1;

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
        if (remove) {
            noteKeyState(*out);
            input.erase(it);
        }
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

MSG timerMessage(const Timer& timer, DWORD time) {
    return MSG{timer.window, WM_TIMER, timer.id, reinterpret_cast<LPARAM>(timer.procedure), time, {0, 0}};
}

// The timer due first among those whose message passes the filter.
std::vector<Timer>::iterator firstTimer(const Filter& filter) {
    auto first = timers.end();
    for (auto it = timers.begin(); it != timers.end(); ++it)
        if (filter.passes(timerMessage(*it, 0)) && (first == timers.end() || it->due < first->due)) first = it;
    return first;
}

bool takeTimer(const Filter& filter, MSG* out, bool remove) {
    auto timer = firstTimer(filter);
    const Clock::time_point time = Clock::now();
    if (timer == timers.end() || timer->due > time) return false;
    *out = timerMessage(*timer, now());
    if (remove) {
        timer->due += timer->period;
        if (timer->due <= time) timer->due = time + timer->period;
    }
    return true;
}

// Everything that is there without waiting: queued messages, then the X
// events received so far, then a paint, then a timer that is due. Sets
// connected to whether the X server could still send something.
int fetch(const Filter& filter, MSG* out, bool remove, bool& connected) {
    int taken = takeQueued(filter, out, remove);
    if (taken != noMessage) return taken;
    connected = eventPump != nullptr && eventPump(input, 0);
    taken = takeQueued(filter, out, remove);
    if (taken != noMessage) return taken;
    if (takePaint(filter, out)) return 1;
    return takeTimer(filter, out, remove) ? 1 : noMessage;
}

// How long GetMessageA may wait for input before a timer is due: -1 for as
// long as it takes, when no timer the filter passes is set.
int waitBeforeTimer(const Filter& filter) {
    auto timer = firstTimer(filter);
    if (timer == timers.end()) return -1;
    auto left = std::chrono::ceil<std::chrono::milliseconds>(timer->due - Clock::now()).count();
    return static_cast<int>(std::clamp<long long>(left, 0, USER_TIMER_MAXIMUM));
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
    std::erase_if(timers, [window](const Timer& timer) { return timer.window == window; });
}

}  // namespace platform

BOOL GetMessageA(LPMSG lpMsg, HWND hWnd, UINT wMsgFilterMin, UINT wMsgFilterMax) {
    if (!validFetch(lpMsg, hWnd)) return -1;
    const Filter filter{hWnd, wMsgFilterMin, wMsgFilterMax};
    for (;;) {
        bool connected = false;
        int taken = fetch(filter, lpMsg, true, connected);
        if (taken != noMessage) return taken;
        // Asleep until the X server sends something or the next timer is due.
        const int wait = waitBeforeTimer(filter);
        if (connected) {
            eventPump(input, wait);
        } else if (wait >= 0) {
            std::this_thread::sleep_for(std::chrono::milliseconds(wait));
        } else {
            // Win32 would wait for ever; here nothing could ever arrive.
            platform::setLastError(ERROR_INVALID_WINDOW_HANDLE,
                                   "no message is queued and no display is open, so none can arrive");
            return -1;
        }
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
    if (lpMsg == nullptr) return 0;
    // A timer's own procedure is called instead of the window's, where the
    // timer that names it is still set.
    if (lpMsg->message == WM_TIMER && lpMsg->lParam != 0) {
        auto timer = std::find_if(timers.begin(), timers.end(), [lpMsg](const Timer& t) {
            return t.window == lpMsg->hwnd && t.id == lpMsg->wParam &&
                   reinterpret_cast<LPARAM>(t.procedure) == lpMsg->lParam;
        });
        if (timer != timers.end()) timer->procedure(lpMsg->hwnd, WM_TIMER, lpMsg->wParam, lpMsg->time);
        return 0;
    }
    if (lpMsg->hwnd == nullptr) return 0;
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

UINT_PTR SetTimer(HWND hWnd, UINT_PTR nIDEvent, UINT uElapse, TIMERPROC lpTimerFunc) {
    if (hWnd != nullptr && platform::windowOf(hWnd) == nullptr) {
        platform::setLastError(ERROR_INVALID_WINDOW_HANDLE, "not a window");
        return 0;
    }
    const std::chrono::milliseconds period(std::clamp<UINT>(uElapse, USER_TIMER_MINIMUM, USER_TIMER_MAXIMUM));
    const Clock::time_point due = Clock::now() + period;
    // A window's timer of the same id is replaced, and counts from now; a
    // timer without a window gets an id of its own (unless it names one of
    // its own timers, which it then replaces).
    UINT_PTR id = nIDEvent;
    if (hWnd == nullptr) {
        bool own = nIDEvent != 0 && std::any_of(timers.begin(), timers.end(), [nIDEvent](const Timer& t) {
            return t.window == nullptr && t.id == nIDEvent;
        });
        if (!own) id = nextThreadTimer++;
    }
    auto same = std::find_if(timers.begin(), timers.end(),
                             [hWnd, id](const Timer& t) { return t.window == hWnd && t.id == id; });
    if (same != timers.end())
        *same = Timer{hWnd, id, period, due, lpTimerFunc};
    else
        timers.push_back(Timer{hWnd, id, period, due, lpTimerFunc});
    return hWnd == nullptr ? id : (id != 0 ? id : 1);
}

BOOL KillTimer(HWND hWnd, UINT_PTR uIDEvent) {
    // The timer's message goes with it: WM_TIMER is made when it is fetched.
    const auto removed = std::erase_if(
        timers, [hWnd, uIDEvent](const Timer& t) { return t.window == hWnd && t.id == uIDEvent; });
    if (removed != 0) return TRUE;
    platform::setLastError(ERROR_INVALID_PARAMETER, "no such timer is set for the window");
    return FALSE;
}

SHORT GetKeyState(int nVirtKey) {
    if (nVirtKey < 0 || nVirtKey > 0xFF) return 0;
    return keyDown[nVirtKey] ? static_cast<SHORT>(0x8000) : 0;
}

namespace offscreen {

void setKeyState(int virtualKey, bool down) {
    if (virtualKey >= 0 && virtualKey <= 0xFF) keyDown[virtualKey] = down;
}

}  // namespace offscreen
