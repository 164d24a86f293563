#include "display/group_editing.h"

#include <algorithm>

#include "display/main_window.h"
#include "platform/picture_png.h"

int multicastTreeAt(POINT at, int clientWidth, int clientHeight)
{
    if (clientWidth <= 0 || clientHeight <= 0 || at.x < 0 || at.y < 0 || at.x >= clientWidth || at.y >= clientHeight)
        return -1;
    const int column = at.x * 2 >= clientWidth ? 1 : 0;
    const int row = at.y * 2 >= clientHeight ? 1 : 0;
    return row * 2 + column - 1;
}

namespace {

// WM_CHAR's character for Ctrl+S (a control code).
constexpr WPARAM keyCtrlS = 'S' - '@';

// The signed client coordinates of a mouse message.
POINT pointOf(LPARAM lParam)
{
    return {static_cast<short>(LOWORD(lParam)), static_cast<short>(HIWORD(lParam))};
}

void showAnswer(HWND window, MainWindowState& state, std::optional<WindowInput> answer)
{
    if (state.show(std::move(answer)))
        InvalidateRect(window, nullptr, TRUE);
}

void nextTree(HWND window, MainWindowState& state)
{
    GroupEditing& editing = state.groupEditing();
    if (!editing.pointer || !editing.requests.cycleTree)
        return;
    const int tree = multicastTreeAt(*editing.pointer, state.clientWidth(), state.clientHeight());
    if (tree >= 0)
        showAnswer(window, state, editing.requests.cycleTree(tree));
}

std::string captionOf(HWND window)
{
    const int length = GetWindowTextLengthA(window);
    std::string caption(static_cast<std::size_t>(std::max(length, 0)) + 1, '\0');
    const int copied = GetWindowTextA(window, caption.data(), static_cast<int>(caption.size()));
    caption.resize(static_cast<std::size_t>(std::max(copied, 0)));
    return caption;
}

void savePicture(HWND window, MainWindowState& state)
{
    GroupEditing& editing = state.groupEditing();
    if (!editing.requests.savePicture || state.clientWidth() <= 0 || state.clientHeight() <= 0)
        return;
    std::string problem;
    const std::optional<std::string> png = picture::paintedPng(
        state.clientWidth(), state.clientHeight(), [&state](HDC dc) { paintWindowPicture(dc, state); }, &problem);
    const std::string notice =
        png ? editing.requests.savePicture(*png) : "nodvarel - the picture could not be made: " + problem;
    if (!editing.captionBeforeNotice)
        editing.captionBeforeNotice = captionOf(window);
    SetWindowTextA(window, notice.c_str());
    SetTimer(window, captionNoticeTimer, captionNoticeMilliseconds, nullptr);
}

void endNotice(HWND window, GroupEditing& editing)
{
    KillTimer(window, captionNoticeTimer);
    if (editing.captionBeforeNotice)
        SetWindowTextA(window, editing.captionBeforeNotice->c_str());
    editing.captionBeforeNotice.reset();
}

}  // namespace

void askToJoinOrLeave(HWND window, MainWindowState& state, int tree, int node)
{
    GroupEditing& editing = state.groupEditing();
    if (tree >= 0 && node >= 0 && editing.requests.toggleMember)
        showAnswer(window, state, editing.requests.toggleMember(tree, node));
}

bool handleGroupMessage(HWND window, MainWindowState& state, UINT message, WPARAM wParam, LPARAM lParam)
{
    GroupEditing& editing = state.groupEditing();
    switch (message) {
    case WM_MOUSEMOVE:
    case WM_LBUTTONDOWN:
    case WM_LBUTTONUP:
        // Where T finds its panel; the view's input tells clicks from drags.
        editing.pointer = pointOf(lParam);
        return false;
    case WM_CHAR:
        if (wParam == 't' || wParam == 'T') {
            nextTree(window, state);
            return true;
        }
        if (wParam == keyCtrlS) {
            savePicture(window, state);
            return true;
        }
        return false;
    case WM_TIMER:
        if (wParam != captionNoticeTimer)
            return false;
        endNotice(window, editing);
        return true;
    default:
        return false;
    }
}
