/*
 * Runs the main window: one procedure takes the messages, finds the MainWindowState attached to
 * the handle and lets its view input decide what a move, click, wheel turn or zoom key means. The
 * view answers with a ViewEffect, which follow turns into timers, leave tracking and repaint
 * requests. Group messages pass through handleGroupMessage before the procedure's own switch. The
 * state has to be attached at WM_NCCREATE before other messages can use it, and WM_PAINT and the
 * saved picture share paintWindowPicture, so both show the same view.
 */
#include "display/main_window.h"

#include <optional>

#include "resources/resource_ids.h"

namespace {

// The characters WM_CHAR brings for Esc and for Ctrl+W (control codes).
constexpr WPARAM keyEscape = 0x1B;
constexpr WPARAM keyCtrlW = 'W' - '@';

MainWindowState* stateOf(HWND window)
{
    // Null until WM_NCCREATE has stored the pointer; the procedure checks for that.
    return reinterpret_cast<MainWindowState*>(GetWindowLongPtrA(window, GWLP_USERDATA));
}

void paintMainWindow(HWND window, const MainWindowState& state)
{
    PAINTSTRUCT paint;
    HDC dc = BeginPaint(window, &paint);
    // A minimised window has an empty client area: there is no scale to map
    // the canvas onto, so nothing is drawn.
    if (dc != nullptr && state.clientWidth() > 0 && state.clientHeight() > 0)
        paintWindowPicture(dc, state);
    // Runs even when nothing was drawn: BeginPaint and EndPaint mark the area as painted, and
    // without them Windows would keep sending WM_PAINT.
    EndPaint(window, &paint);
}

// The timer whose WM_TIMER shows the hovered node's tooltip, and the one
// whose WM_TIMER places the map's texts for a view that rested.
constexpr UINT_PTR tooltipTimer = 1;
constexpr UINT_PTR labelTimer = 2;

// Does what the view asks of the window.
void follow(HWND window, const ViewEffect& effect)
{
    // Stopping comes before starting, so an effect that asks for both leaves the tooltip timer
    // running afresh.
    if (effect.stopTooltipTimer)
        KillTimer(window, tooltipTimer);
    if (effect.startTooltipTimer)
        SetTimer(window, tooltipTimer, tooltipDelay, nullptr);
    if (effect.startLabelTimer)
        SetTimer(window, labelTimer, labelDelay, nullptr);
    // Windows ends this tracking once it has sent WM_MOUSELEAVE, so it has to be asked for again
    // after the pointer returns.
    if (effect.trackLeaving) {
        TRACKMOUSEEVENT track{};
        track.cbSize = sizeof track;
        track.dwFlags = TME_LEAVE;
        track.hwndTrack = window;
        TrackMouseEvent(&track);
    }
    if (effect.repaint)
        InvalidateRect(window, nullptr, TRUE);
}

// What the group requests need of this window.
GroupEditingHost groupHostOf(HWND window, MainWindowState& state)
{
    // Built anew for each use, so the client size is current. The functions hold the state by
    // reference, so the host must not outlive it.
    GroupEditingHost host;
    host.clientWidth = state.clientWidth();
    host.clientHeight = state.clientHeight();
    host.showAnswer = [window, &state](std::optional<WindowInput> answer) {
        // An empty answer keeps the shown value and so needs no repaint.
        if (state.show(std::move(answer)))
            InvalidateRect(window, nullptr, TRUE);
    };
    host.paintPicture = [&state](HDC dc) { paintWindowPicture(dc, state); };
    return host;
}

}  // namespace

void paintWindowPicture(HDC dc, const MainWindowState& state)
{
    paintFourPanels(dc, state.shown(), state.clientWidth(), state.clientHeight(), state.viewing().mapView(state.shown()),
                    state.viewing().overlay(state.shown()));
}

bool registerMainWindowClass(HINSTANCE instance)
{
    WNDCLASSA windowClass{};
    windowClass.style = CS_HREDRAW | CS_VREDRAW;
    windowClass.lpfnWndProc = mainWindowProcedure;
    windowClass.cbClsExtra = 0;
    windowClass.cbWndExtra = 0;
    windowClass.hInstance = instance;
    windowClass.hIcon = LoadIconA(instance, MAKEINTRESOURCEA(IDI_NODVAREL));
    windowClass.hCursor = LoadCursorA(nullptr, IDC_ARROW);
    windowClass.hbrBackground = static_cast<HBRUSH>(GetStockObject(WHITE_BRUSH));
    windowClass.lpszMenuName = nullptr;
    windowClass.lpszClassName = mainWindowClassName;
    return RegisterClassA(&windowClass) != 0;
}

LRESULT CALLBACK mainWindowProcedure(HWND window, UINT message, WPARAM wParam, LPARAM lParam)
{
    // Windows can send this before WM_NCCREATE, when no state is attached yet, so it is answered
    // ahead of the state lookup.
    if (message == WM_GETMINMAXINFO) {
        auto* limits = reinterpret_cast<MINMAXINFO*>(lParam);
        limits->ptMinTrackSize.x = mainWindowMinimumWidth;
        limits->ptMinTrackSize.y = mainWindowMinimumHeight;
        return 0;
    }
    if (message == WM_NCCREATE) {
        const auto* create = reinterpret_cast<const CREATESTRUCTA*>(lParam);
        // FALSE here makes the window's creation fail, so no window goes on without a state.
        if (create->lpCreateParams == nullptr)
            return FALSE;
        SetWindowLongPtrA(window, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(create->lpCreateParams));
        // The default handling is still needed, as it sets the window's caption text.
        return DefWindowProcA(window, message, wParam, lParam);
    }
    MainWindowState* state = stateOf(window);
    if (state == nullptr)
        return DefWindowProcA(window, message, wParam, lParam);
    // Mouse messages come back false and go on to the switch below; T, Ctrl+S and the notice's
    // timer end here. The notice's timer id 0x5A must stay different from tooltipTimer and
    // labelTimer, or their WM_TIMER would never reach the switch.
    if (handleGroupMessage(window, state->groupEditing(), groupHostOf(window, *state), message, wParam, lParam))
        return 0;
    switch (message) {
    case WM_DESTROY:
        PostQuitMessage(0);
        return 0;
    case WM_SIZE:
        state->resize(LOWORD(lParam), HIWORD(lParam));
        return 0;
    case WM_PAINT:
        paintMainWindow(window, *state);
        return 0;
    case WM_MOUSEMOVE:
        follow(window, state->viewing().pointerMoved(state->shown(), GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam),
                                              state->clientWidth(), state->clientHeight(), (wParam & MK_LBUTTON) != 0));
        return 0;
    case WM_LBUTTONDOWN:
        // A drag goes on outside the window until the button is released.
        SetCapture(window);
        follow(window, state->viewing().leftPressed(GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam)));
        return 0;
    case WM_LBUTTONUP: {
        const std::optional<PanelClick> click = state->viewing().leftReleased(
            state->shown(), GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam), state->clientWidth(), state->clientHeight());
        // Released only if this window still holds the capture, since another window may have
        // taken it during the drag.
        if (GetCapture() == window)
            ReleaseCapture();
        // A click on a node of a multicast panel (1 to 3: trees 0 to 2).
        if (click)
            askToJoinOrLeave(state->groupEditing(), groupHostOf(window, *state), click->panel - 1, click->node);
        return 0;
    }
    case WM_MOUSEWHEEL: {
        POINT pointer{GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam)};
        // WM_MOUSEWHEEL gives screen coordinates, unlike the other mouse messages handled here,
        // and the view reckons in client coordinates.
        ScreenToClient(window, &pointer);
        follow(window, state->viewing().wheel(state->shown(), pointer.x, pointer.y, GET_WHEEL_DELTA_WPARAM(wParam),
                                              state->clientWidth(), state->clientHeight()));
        return 0;
    }
    case WM_TIMER:
        if (wParam == tooltipTimer) {
            follow(window, state->viewing().tooltipDue());
        } else if (wParam == labelTimer) {
            // The label timer is a single shot and is ended here. The tooltip timer ends when an
            // effect asks follow to stop it.
            KillTimer(window, labelTimer);
            follow(window, state->viewing().labelsDue(state->shown()));
        } else {
            return DefWindowProcA(window, message, wParam, lParam);
        }
        return 0;
    case WM_MOUSELEAVE:
        follow(window, state->viewing().pointerLeft());
        return 0;
    case WM_CHAR:
        switch (wParam) {
        case ' ':
            if (state->showNext()) {
                // The view is told of the new value before the repaint, so that the next WM_PAINT
                // does not use a view made for the old one.
                follow(window, state->viewing().mapChanged(state->shown()));
                InvalidateRect(window, nullptr, TRUE);
            }
            return 0;
        case '+':
        case '=':
        case '-':
        case '0':
            follow(window, state->viewing().key(state->shown(), static_cast<char>(wParam), state->clientWidth(),
                                                state->clientHeight()));
            return 0;
        case keyEscape:
        case 'q':
        case 'Q':
        case keyCtrlW:
            // Posted, so the window outlives this key message. The default handling of WM_CLOSE
            // then destroys it, and WM_DESTROY posts the quit message.
            PostMessageA(window, WM_CLOSE, 0, 0);
            return 0;
        default:
            return DefWindowProcA(window, message, wParam, lParam);
        }
    default:
        return DefWindowProcA(window, message, wParam, lParam);
    }
}
