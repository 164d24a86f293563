#pragma once

#include "platform/win32.h"

// End cap and join of every pen of the display: both round.
inline constexpr DWORD lineEndCap = PS_ENDCAP_ROUND;
inline constexpr DWORD lineJoin = PS_JOIN_ROUND;
