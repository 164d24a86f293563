#pragma once

#include <functional>
#include <optional>
#include <string>
#include <string_view>

#include "display/window_input.h"
#include "platform/win32.h"

// What the window asks its maker for when the user changes a group or
// saves the picture: each request returns the new value to show, or
// nothing when it changed nothing; an empty function is a request the
// window does not make. Multicast trees are numbered from 0, nodes from 0.
struct GroupRequests {
    std::function<std::optional<WindowInput>(int tree, int node)> toggleMember;
    std::function<std::optional<WindowInput>(int tree)> cycleTree;
    // Saves the PNG of the window's picture at its client size; returns the
    // caption to show for a few seconds (where it went, or why not).
    std::function<std::string(std::string_view png)> savePicture;
};

// The window's side of those requests: where the pointer was last seen and
// the caption a notice replaced.
struct GroupEditing {
    GroupRequests requests;
    std::optional<POINT> pointer;  // client coordinates of the last mouse message
    std::optional<std::string> captionBeforeNotice;
};

// The multicast tree (0 .. 2) whose panel holds a client point, -1 for the
// spanning tree's panel or a point outside the client area.
int multicastTreeAt(POINT at, int clientWidth, int clientHeight);

// How long a notice stays in the caption, and its timer's id.
inline constexpr UINT captionNoticeMilliseconds = 4000;
inline constexpr UINT_PTR captionNoticeTimer = 0x5A;

// What the group requests need of the window they serve: its client size,
// how it shows an answer (and repaints), and how it paints its picture.
struct GroupEditingHost {
    int clientWidth = 0;
    int clientHeight = 0;
    std::function<void(std::optional<WindowInput>)> showAnswer;
    std::function<void(HDC)> paintPicture;
};

// The main window's handling of the messages above: WM_MOUSEMOVE,
// WM_LBUTTONDOWN and WM_LBUTTONUP are watched for where the pointer is and
// left for the rest of the procedure too (whose view input tells a click
// from a drag and calls askToJoinOrLeave); WM_CHAR T (either case) and Ctrl+S
// and the notice's WM_TIMER are handled whole: true then, and the
// procedure returns 0.
bool handleGroupMessage(HWND window, GroupEditing& editing, const GroupEditingHost& host, UINT message, WPARAM wParam,
                        LPARAM lParam);

// A click on node `node` of the panel of multicast tree `tree` (-1 for
// either: nothing there): asks for the node to join or leave its group and
// shows the answer.
void askToJoinOrLeave(GroupEditing& editing, const GroupEditingHost& host, int tree, int node);
