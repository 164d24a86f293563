// nodvarel's entry point: registration, the computation phase, the window.

#include <cstdio>
#include <string>

#include "app/computation_phase.h"
#include "app/result_records.h"
#include "display/main_window.h"
#include "platform/win32.h"

#ifndef _WIN32
#include "platform/window_error.h"
#endif

namespace {

// Why the main window could not be created, in words.
std::string windowFailureReason()
{
#ifdef _WIN32
    const DWORD code = GetLastError();
    char text[256];
    DWORD length = FormatMessageA(FORMAT_MESSAGE_FROM_SYSTEM | FORMAT_MESSAGE_IGNORE_INSERTS, nullptr, code, 0, text,
                                  sizeof text, nullptr);
    while (length > 0 && (text[length - 1] == '\n' || text[length - 1] == '\r' || text[length - 1] == '.'))
        --length;
    return length > 0 ? std::string(text, length) : "error " + std::to_string(code);
#else
    return platform::lastErrorText();
#endif
}

}  // namespace

int WINAPI WinMain(HINSTANCE instance, HINSTANCE, LPSTR, int showCommand)
{
    // 1. Registration.
    if (!registerMainWindowClass(instance)) {
        MessageBoxA(nullptr, "This program requires Windows NT!", "nodvarel", MB_ICONERROR);
        return 0;
    }

    // 2. Computation. The window opens whatever happens here; a failure is
    //    told on standard error, so that an empty picture is not taken for
    //    a result.
    if (const char* failure = runComputationPhase(topologyFileName))
        std::fprintf(stderr, "nodvarel: %s: %s\n", topologyFileName, failure);
    showInMainWindow(resultRecordsInput());

    // 3. Window.
    HWND window = CreateWindowExA(0, mainWindowClassName, mainWindowCaption, WS_OVERLAPPEDWINDOW, CW_USEDEFAULT,
                                  CW_USEDEFAULT, mainWindowWidth, mainWindowHeight, nullptr, nullptr, instance, nullptr);
    if (window == nullptr) {
        std::fprintf(stderr, "cannot open the main window: %s\n", windowFailureReason().c_str());
        return 1;
    }
    ShowWindow(window, showCommand);
    UpdateWindow(window);

    MSG message;
    while (GetMessageA(&message, nullptr, 0, 0) != 0) {
        TranslateMessage(&message);
        DispatchMessageA(&message);
    }
    return static_cast<int>(message.wParam);
}
