#include "display/group_editing.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <limits>

#include "display/main_window.h"
#include "display/panel_map.h"
#include "platform/picture_png.h"

namespace {

constexpr int canvasWidth = 1200;
constexpr int canvasHeight = 800;
constexpr int panelWidth = canvasWidth / 2;
constexpr int panelHeight = canvasHeight / 2;
// Pixels beyond a circle that still pick its node.
constexpr double pickSlack = 3.0;

}  // namespace

int multicastTreeAt(POINT at, int clientWidth, int clientHeight)
{
    if (clientWidth <= 0 || clientHeight <= 0 || at.x < 0 || at.y < 0 || at.x >= clientWidth || at.y >= clientHeight)
        return -1;
    const int column = at.x * 2 >= clientWidth ? 1 : 0;
    const int row = at.y * 2 >= clientHeight ? 1 : 0;
    return row * 2 + column - 1;
}

int nodeUnderPoint(const WindowInput& shown, int tree, POINT at, int clientWidth, int clientHeight)
{
    if (tree < 0 || tree >= multicastPanelCount || !shown.loadFailure.empty() || clientWidth <= 0 ||
        clientHeight <= 0)
        return -1;
    const PanelMap map = panelMapOf(shown.map);
    const int panel = tree + 1;
    const double originX = (panel % 2) * panelWidth;
    const double originY = (panel / 2) * panelHeight;
    const double scaleX = static_cast<double>(clientWidth) / canvasWidth;
    const double scaleY = static_cast<double>(clientHeight) / canvasHeight;
    const double radius = std::max(map.nodeRadius, map.memberRadius) / static_cast<double>(map.unit) *
                              std::max(scaleX, scaleY) +
                          pickSlack;
    int nearest = -1;
    double nearestDistance = std::numeric_limits<double>::infinity();
    for (std::size_t n = 0; n < map.centres.size(); ++n) {
        const double x = (originX + map.centres[n].x / static_cast<double>(map.unit)) * scaleX;
        const double y = (originY + map.centres[n].y / static_cast<double>(map.unit)) * scaleY;
        const double distance = std::hypot(x - at.x, y - at.y);
        if (distance <= radius && distance < nearestDistance) {
            nearest = static_cast<int>(n);
            nearestDistance = distance;
        }
    }
    return nearest;
}

namespace {

// WM_CHAR's character for Ctrl+S (a control code).
constexpr WPARAM keyCtrlS = 'S' - '@';
// How far the pointer may move between press and release of a click.
constexpr int clickSlack = 3;

// The signed client coordinates of a mouse message.
POINT pointOf(LPARAM lParam)
{
    return {static_cast<short>(LOWORD(lParam)), static_cast<short>(HIWORD(lParam))};
}

bool withinClickSlack(POINT a, POINT b) { return std::abs(a.x - b.x) <= clickSlack && std::abs(a.y - b.y) <= clickSlack; }

void showAnswer(HWND window, MainWindowState& state, std::optional<WindowInput> answer)
{
    if (state.show(std::move(answer)))
        InvalidateRect(window, nullptr, TRUE);
}

void click(HWND window, MainWindowState& state, POINT at)
{
    const int tree = multicastTreeAt(at, state.clientWidth(), state.clientHeight());
    askToJoinOrLeave(window, state, tree, nodeUnderPoint(state.shown(), tree, at, state.clientWidth(), state.clientHeight()));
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
        editing.pointer = pointOf(lParam);
        if (editing.pressedAt && !withinClickSlack(*editing.pressedAt, *editing.pointer))
            editing.pressedAt.reset();
        return false;
    case WM_LBUTTONDOWN:
        editing.pointer = pointOf(lParam);
        editing.pressedAt = editing.pointer;
        return false;
    case WM_LBUTTONUP: {
        const POINT at = pointOf(lParam);
        editing.pointer = at;
        const bool clicked = editing.pressedAt && withinClickSlack(*editing.pressedAt, at);
        editing.pressedAt.reset();
        if (clicked)
            click(window, state, at);
        return false;
    }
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
