#pragma once

// Inside the layer: work that a program's first frame waits for, started
// early on threads of their own while the program does its own work first.
// The system font's face takes some ten milliseconds when fontconfig must
// read its configuration first (Arial's, opened from its files, far less);
// opening the X connection with its atoms and Cairo's look at the server's
// extensions one or two more. Each is joined by the
// first call that needs it, on the thread that makes the Win32 calls, so no
// two threads ever use the same fonts or connection at once.

struct _XDisplay;

namespace platform {

// Says that the program will open windows (a WinMain program's main does):
// the warm-up then opens the display connection too. Starts nothing itself,
// so that a program that only prints its version or usage pays nothing.
void expectWindows();
// Starts the font warm-up, once, and the display warm-up (once) when windows
// are expected and DISPLAY names a display. Registering a window class does it.
void startWarmUp();
// Waits until the font warm-up, if one runs, has finished.
void finishFontWarmUp();
// Waits for the display warm-up and hands over the connection it opened
// (its atoms interned), once; null when none was opened.
_XDisplay* takeWarmDisplay();

}  // namespace platform
