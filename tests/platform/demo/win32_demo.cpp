// A small Win32 program that uses only the calls of platform/win32.h: it
// opens a 900 by 600 window and paints known figures, which the window tests
// check on screen.
//
// Command line: [exit code] [--messagebox]
// - exit code: what the program posts with PostQuitMessage when its window is
//   destroyed (default 0), so a test sees the loop end with it.
// - --messagebox: shows only a message box and returns its result.
// Without a window it writes the GetLastError code and exits with 3.
//
// Figures (client coordinates):
// - a red (255, 0, 0) filled rectangle from (20, 20) to (220, 120);
// - a blue (0, 0, 255) line 6 wide from (20, 200) to (420, 200);
// - the text "Grüße" in black at (20, 260);
// - a green (0, 160, 0) 20 by 20 square 10 pixels from the bottom-right
//   corner, which moves when the window is resized;
// - key presses that type 'q' close the window.

#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "platform/win32.h"

namespace {

int exitCode = 0;

void paintFigures(HWND window) {
    PAINTSTRUCT paint;
    HDC dc = BeginPaint(window, &paint);
    RECT client;
    GetClientRect(window, &client);

    LOGBRUSH red{BS_SOLID, RGB(255, 0, 0), 0};
    HPEN redPen = ExtCreatePen(PS_GEOMETRIC | PS_SOLID, 1, &red, 0, nullptr);
    HBRUSH redBrush = CreateSolidBrush(RGB(255, 0, 0));
    HGDIOBJ oldPen = SelectObject(dc, redPen);
    HGDIOBJ oldBrush = SelectObject(dc, redBrush);
    Rectangle(dc, 20, 20, 220, 120);

    LOGBRUSH blue{BS_SOLID, RGB(0, 0, 255), 0};
    HPEN bluePen = ExtCreatePen(PS_GEOMETRIC | PS_SOLID | PS_ENDCAP_FLAT, 6, &blue, 0, nullptr);
    SelectObject(dc, bluePen);
    MoveToEx(dc, 20, 200, nullptr);
    LineTo(dc, 420, 200);

    LOGBRUSH green{BS_SOLID, RGB(0, 160, 0), 0};
    HPEN greenPen = ExtCreatePen(PS_GEOMETRIC | PS_SOLID, 1, &green, 0, nullptr);
    HBRUSH greenBrush = CreateSolidBrush(RGB(0, 160, 0));
    SelectObject(dc, greenPen);
    SelectObject(dc, greenBrush);
    Rectangle(dc, client.right - 30, client.bottom - 30, client.right - 10, client.bottom - 10);

    const char text[] = "Gr\xFC\xDF" "e";
    TextOutA(dc, 20, 260, text, static_cast<int>(std::strlen(text)));

    SelectObject(dc, oldPen);
    SelectObject(dc, oldBrush);
    DeleteObject(redPen);
    DeleteObject(redBrush);
    DeleteObject(bluePen);
    DeleteObject(greenPen);
    DeleteObject(greenBrush);
    EndPaint(window, &paint);
}

LRESULT CALLBACK demoProcedure(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    switch (message) {
        case WM_PAINT:
            paintFigures(window);
            return 0;
        case WM_CHAR:
            if (wParam == 'q') DestroyWindow(window);
            return 0;
        case WM_DESTROY:
            PostQuitMessage(exitCode);
            return 0;
        default:
            return DefWindowProcA(window, message, wParam, lParam);
    }
}

}  // namespace

int WINAPI WinMain(HINSTANCE instance, HINSTANCE, LPSTR commandLine, int showCommand) {
    exitCode = std::atoi(commandLine);
    if (std::strstr(commandLine, "--messagebox") != nullptr)
        return MessageBoxA(nullptr, "The demo's message box.\nSecond line: Gr\xFC\xDF" "e", "win32_demo",
                           MB_ICONERROR);

    WNDCLASSA windowClass{};
    windowClass.style = CS_HREDRAW | CS_VREDRAW;
    windowClass.lpfnWndProc = demoProcedure;
    windowClass.hInstance = instance;
    windowClass.hIcon = LoadIconA(instance, MAKEINTRESOURCEA(101));
    windowClass.hCursor = LoadCursorA(nullptr, IDC_ARROW);
    windowClass.hbrBackground = static_cast<HBRUSH>(GetStockObject(WHITE_BRUSH));
    windowClass.lpszClassName = "win32demo";
    if (RegisterClassA(&windowClass) == 0) return 2;

    HWND window = CreateWindowExA(0, "win32demo", "Win32 demo: Gr\xFC\xDF" "e", WS_OVERLAPPEDWINDOW, CW_USEDEFAULT,
                                  CW_USEDEFAULT, 900, 600, nullptr, nullptr, instance, nullptr);
    if (window == nullptr) {
        std::fprintf(stderr, "win32_demo: no window (error %lu)\n", static_cast<unsigned long>(GetLastError()));
        return 3;
    }
    ShowWindow(window, showCommand);
    UpdateWindow(window);

    MSG message{};
    while (GetMessageA(&message, nullptr, 0, 0) > 0) {
        TranslateMessage(&message);
        DispatchMessageA(&message);
    }
    return static_cast<int>(message.wParam);
}
