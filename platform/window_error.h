#pragma once

// Why the last window call failed, in words: GetLastError gives the code,
// lastErrorText the reason ("cannot open display ..."), for messages such
// as "cannot open the main window: <reason>".

#include <string>

#include "platform/win32.h"

namespace platform {

const char* lastErrorText();
// Records a failure for GetLastError and lastErrorText.
void setLastError(DWORD code, const std::string& text);

}  // namespace platform
