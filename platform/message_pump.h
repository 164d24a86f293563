#pragma once

// Inside the layer: how input reaches the message queue. The queue is below
// the X window layer: it does not call into it, the X window layer installs
// its event pump here when it creates a screen window.

#include <deque>
#include <string>

#include "platform/win32.h"

namespace platform {

// A message made from an input event; a key press also carries the
// characters it types (Windows-1252), for TranslateMessage.
struct InputMessage {
    MSG message;
    std::string text;
};

// Turns every event already received into messages appended to input
// (handling size changes and exposures on the spot); when nothing has been
// received, first waits up to waitMs milliseconds (0: not at all, less than
// 0: until something can be read). False when nothing can ever arrive.
using EventPump = bool (*)(std::deque<InputMessage>& input, int waitMs);

// The pump GetMessageA and PeekMessageA use; none until one is installed,
// and then nothing can arrive.
void installEventPump(EventPump pump);

}  // namespace platform
