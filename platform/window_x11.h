#pragma once

// Inside the layer: the X11 side of screen windows. It sits on top of the
// window registry, the message queue and the paint code, and reaches them
// only through what it installs: its event pump (platform/message_pump.h)
// and each screen window's present and release hooks (window_state.h).

#include <deque>

#include "platform/message_pump.h"
#include "platform/window_state.h"

union _XEvent;

namespace platform {

// The event pump of the X connection (an EventPump): turns every X event already received into messages: input and close
// requests are appended to `input`; size changes, exposures and frame
// extents are handled on the spot (WM_SIZE is sent from here). When nothing
// has been received, first sleeps on the connection up to waitMs milliseconds
// (less than 0: until it has something to read). False when no connection is
// open, so nothing can ever arrive from the X server.
bool pumpScreenEvents(std::deque<InputMessage>& input, int waitMs);

// An X event for another window while a modal loop (MessageBoxA) runs: size
// changes and exposures are handled, input is dropped, and windows with
// something to repaint are painted.
void handleEventWhileModal(_XEvent& event);

// Copies a rectangle of the window's frame to the screen in one operation.
void presentFrame(WindowState& window, const RECT& area);

// Maps or unmaps the X window for ShowWindow.
void showScreenWindow(WindowState& window, int command);

// Releases the X window and everything made for it; mirrors its creation.
void destroyScreenWindow(WindowState& window);

}  // namespace platform
