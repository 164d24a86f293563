/*
 * Keeps the last error's code and text together: recording a failure replaces both, while
 * SetLastError clears the text, which would describe another error.
 */
#include "platform/window_error.h"

namespace {

DWORD lastCode = ERROR_SUCCESS;
std::string lastText;

}  // namespace

namespace platform {

const char* lastErrorText() { return lastText.c_str(); }

void setLastError(DWORD code, const std::string& text) {
    lastCode = code;
    lastText = text;
}

}  // namespace platform

DWORD GetLastError(void) { return lastCode; }

void SetLastError(DWORD dwErrCode) {
    lastCode = dwErrCode;
    lastText.clear();
}
