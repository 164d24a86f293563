#include "display/main_window.h"

#include "resources/resource_ids.h"

namespace {

// The characters WM_CHAR brings for Esc and for Ctrl+W (control codes).
constexpr WPARAM keyEscape = 0x1B;
constexpr WPARAM keyCtrlW = 'W' - '@';

MainWindowState* stateOf(HWND window)
{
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
    EndPaint(window, &paint);
}

}  // namespace

void paintWindowPicture(HDC dc, const MainWindowState& state)
{
    paintFourPanels(dc, state.shown(), state.clientWidth(), state.clientHeight());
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
    if (message == WM_GETMINMAXINFO) {
        auto* limits = reinterpret_cast<MINMAXINFO*>(lParam);
        limits->ptMinTrackSize.x = mainWindowMinimumWidth;
        limits->ptMinTrackSize.y = mainWindowMinimumHeight;
        return 0;
    }
    if (message == WM_NCCREATE) {
        const auto* create = reinterpret_cast<const CREATESTRUCTA*>(lParam);
        if (create->lpCreateParams == nullptr)
            return FALSE;
        SetWindowLongPtrA(window, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(create->lpCreateParams));
        return DefWindowProcA(window, message, wParam, lParam);
    }
    MainWindowState* state = stateOf(window);
    if (state == nullptr)
        return DefWindowProcA(window, message, wParam, lParam);
    if (handleGroupMessage(window, *state, message, wParam, lParam))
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
    case WM_CHAR:
        switch (wParam) {
        case ' ':
            if (state->showNext())
                InvalidateRect(window, nullptr, TRUE);
            return 0;
        case keyEscape:
        case 'q':
        case 'Q':
        case keyCtrlW:
            PostMessageA(window, WM_CLOSE, 0, 0);
            return 0;
        default:
            return DefWindowProcA(window, message, wParam, lParam);
        }
    default:
        return DefWindowProcA(window, message, wParam, lParam);
    }
}
