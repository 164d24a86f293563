/*
 * Turns a window's pointer, key and timer messages into group requests and shows what comes back.
 * handleGroupMessage remembers the last pointer position, because WM_CHAR carries none, and the T
 * key later uses it to pick a tree. Ctrl+S paints the picture into a PNG, passes it to the request
 * and puts the returned text in the caption until a timer brings the old caption back.
 */
#include "display/group_editing.h"

#include <algorithm>

#include "platform/picture_png.h"

int multicastTreeAt(POINT at, int clientWidth, int clientHeight)
{
    if (clientWidth <= 0 || clientHeight <= 0 || at.x < 0 || at.y < 0 || at.x >= clientWidth || at.y >= clientHeight)
        return -1;
    // Doubling the coordinate instead of halving the size avoids rounding at odd sizes: with a
    // width of 901, x = 450 gives 900 and stays left, x = 451 gives 902 and goes right.
    const int column = at.x * 2 >= clientWidth ? 1 : 0;
    const int row = at.y * 2 >= clientHeight ? 1 : 0;
    // Panels count row by row, so the top left gives 0 + 0 - 1 = -1 and the bottom right 2 + 1 - 1
    // = 2.
    return row * 2 + column - 1;
}

namespace {

// WM_CHAR's character for Ctrl+S (a control code).
constexpr WPARAM keyCtrlS = 'S' - '@';

// The signed client coordinates of a mouse message.
POINT pointOf(LPARAM lParam)
{
    // The casts through short keep the sign: with the mouse captured, a point left of the window
    // arrives as 0xFFFB and must read -5, not 65531.
    return {static_cast<short>(LOWORD(lParam)), static_cast<short>(HIWORD(lParam))};
}

void nextTree(GroupEditing& editing, const GroupEditingHost& host)
{
    if (!editing.pointer || !editing.requests.cycleTree)
        return;
    const int tree = multicastTreeAt(*editing.pointer, host.clientWidth, host.clientHeight);
    if (tree >= 0)
        host.showAnswer(editing.requests.cycleTree(tree));
}

std::string captionOf(HWND window)
{
    const int length = GetWindowTextLengthA(window);
    // GetWindowTextA needs room for the terminating null; the count it returns leaves the null
    // out, so the resize below drops it.
    std::string caption(static_cast<std::size_t>(std::max(length, 0)) + 1, '\0');
    const int copied = GetWindowTextA(window, caption.data(), static_cast<int>(caption.size()));
    caption.resize(static_cast<std::size_t>(std::max(copied, 0)));
    return caption;
}

void savePicture(HWND window, GroupEditing& editing, const GroupEditingHost& host)
{
    if (!editing.requests.savePicture || host.clientWidth <= 0 || host.clientHeight <= 0)
        return;
    std::string problem;
    const std::optional<std::string> png = picture::paintedPng(host.clientWidth, host.clientHeight, host.paintPicture, &problem);
    const std::string notice =
        png ? editing.requests.savePicture(*png) : "nodvarel - the picture could not be made: " + problem;
    // A second save during a notice would otherwise store the notice itself as the caption to
    // restore.
    if (!editing.captionBeforeNotice)
        editing.captionBeforeNotice = captionOf(window);
    SetWindowTextA(window, notice.c_str());
    // Setting a timer id that is already running replaces it, so a second save gives its own
    // notice the full 4000 ms.
    SetTimer(window, captionNoticeTimer, captionNoticeMilliseconds, nullptr);
}

void endNotice(HWND window, GroupEditing& editing)
{
    // A window timer repeats until it is killed.
    KillTimer(window, captionNoticeTimer);
    if (editing.captionBeforeNotice)
        SetWindowTextA(window, editing.captionBeforeNotice->c_str());
    editing.captionBeforeNotice.reset();
}

}  // namespace

void askToJoinOrLeave(GroupEditing& editing, const GroupEditingHost& host, int tree, int node)
{
    if (tree >= 0 && node >= 0 && editing.requests.toggleMember)
        host.showAnswer(editing.requests.toggleMember(tree, node));
}

bool handleGroupMessage(HWND window, GroupEditing& editing, const GroupEditingHost& host, UINT message, WPARAM wParam,
                        LPARAM lParam)
{
    switch (message) {
    case WM_MOUSEMOVE:
    case WM_LBUTTONDOWN:
    case WM_LBUTTONUP:
        // Where T finds its panel; the view's input tells clicks from drags.
        editing.pointer = pointOf(lParam);
        return false;
    case WM_CHAR:
        if (wParam == 't' || wParam == 'T') {
            nextTree(editing, host);
            return true;
        }
        if (wParam == keyCtrlS) {
            savePicture(window, editing, host);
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
