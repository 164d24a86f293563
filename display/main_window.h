#pragma once

#include "platform/win32.h"

// The main window: its class, its caption and size, and the one window
// procedure that draws the four panels from what showInMainWindow handed
// over (display/window_input.h).

inline constexpr char mainWindowClassName[] = "nodvarel";
// The caption of a window on a topology matrix file, the bundled network's.
inline constexpr char mainWindowCaption[] = "nodvarel - multicast distribution trees";
// Outer size of the main window in pixels.
inline constexpr int mainWindowWidth = 900;
inline constexpr int mainWindowHeight = 600;

// Registers the class "nodvarel" for the module instance: redrawn whole on
// every size change, the module's icon resource 101, the arrow cursor and the
// white stock brush. False when the class cannot be registered.
bool registerMainWindowClass(HINSTANCE instance);

// The main window's client area, stored at every size change: the area the
// canvas is scaled to. 0 by 0 until the first WM_SIZE.
extern int clientWidth;
extern int clientHeight;

// WM_SIZE stores the client size in clientWidth/clientHeight, WM_PAINT draws
// the four panels, WM_DESTROY posts the quit message with 0; everything else
// goes to DefWindowProcA.
LRESULT CALLBACK mainWindowProcedure(HWND window, UINT message, WPARAM wParam, LPARAM lParam);

// Draws the four panels into a device context fresh from BeginPaint: the
// 1200 by 800 canvas scaled onto clientWidth x clientHeight, then the map,
// the spanning tree, the three multicast trees, the labels and the legends,
// all from mainWindowInput(); when that input holds a load failure, only
// the four frames and the failure's text in each panel. Sorts each group's member list in place. Every pen, brush and font it makes
// is deselected and deleted before it returns, so the context holds its
// original objects again.
void paintFourPanels(HDC dc);
