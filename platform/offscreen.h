#pragma once

// Our own additions to the Win32 subset (Linux only): drawing the same GDI
// calls into an image or SVG surface instead of an X11 window, reading the
// result back, and a journal of the calls a DC received.

#include <cstdint>
#include <ostream>
#include <string>
#include <vector>

#include "platform/win32.h"

namespace offscreen {

enum class SurfaceKind { Image, Svg };

// One GDI call as a DC received it. Integer arguments in call order
// (coordinates in logical units, COLORREF values, flags, sizes); objects are
// named by small ids that count up from 1 in creation order ("pen#3"). A byte
// string argument (TextOutA text, CreateFontA face) goes to text, unconverted.
// Ids count per kind within the journal, so a paint's first pen is "pen#1";
// an object created before the journal started is "pen@N" (N: its order in
// the process), a stock object "stock:BLACK_PEN", a null handle "NULL", a
// dead one "invalid". The DC-less calls (ExtCreatePen with style, width and
// colour; CreateSolidBrush; CreateFontA with its 13 integers; DeleteObject)
// go into every running journal; a failed creation names "NULL". A
// SelectObject that fails leaves replaced empty.
struct JournalEntry {
    std::string call;              // "TextOutA", "ExtCreatePen", "SelectObject", ...
    std::vector<long long> args;
    std::string text;
    std::string object;            // object created or selected ("pen#3", "brush#1", "font#2")
    std::string replaced;          // for SelectObject: the object it replaced
};

// A window of a registered class that paints into an offscreen surface of
// the given client size. Creation sends WM_CREATE and WM_SIZE to the class
// procedure, as CreateWindowExA does. For SurfaceKind::Svg, svgPath names the
// file that destroyWindow finishes. createParam reaches the procedure as
// CREATESTRUCTA::lpCreateParams, as CreateWindowExA's lpParam does.
HWND createWindow(const char* className, int clientWidth, int clientHeight,
                  SurfaceKind kind = SurfaceKind::Image, const char* svgPath = nullptr, LPVOID createParam = nullptr);
// The same for an SVG surface that writes its document into out, complete
// once destroyWindow returns.
HWND createSvgWindow(const char* className, int clientWidth, int clientHeight, std::ostream& out,
                     LPVOID createParam = nullptr);
// Invalidates the whole client area and delivers WM_PAINT to the procedure.
void paint(HWND window);
// Sends WM_SIZE with the new client size and resizes the surface.
void resize(HWND window, int clientWidth, int clientHeight);
// Writes the last painted frame of an image window as PNG.
bool savePng(HWND window, const char* path);
// The same PNG into out; false when a write failed (libpng's own messages
// are not printed).
bool savePng(HWND window, std::ostream& out);
// 0x00RRGGBB of a device pixel of the last painted frame.
std::uint32_t pixel(HWND window, int x, int y);
// Journal of the GDI calls of the most recent paint (from BeginPaint to EndPaint).
std::vector<JournalEntry> journal(HWND window);
// Whether the window's paints keep a journal (they do unless told not to);
// a picture of a large network paints millions of calls.
void keepJournal(HWND window, bool keep);
// The pointer leaves the window (which has no pointer of its own): posts
// WM_MOUSELEAVE where TrackMouseEvent asked for it, which ends the tracking.
void leave(HWND window);
// A key (or mouse button) held as GetKeyState tells it, for a procedure fed
// messages that came from no X server.
void setKeyState(int virtualKey, bool down);
// The pointer's position that GetCursorPos gives where no display is open.
void setCursorPos(POINT screen);
// DestroyWindow for offscreen windows: sends WM_DESTROY, finishes an SVG file.
void destroyWindow(HWND window);

// A bare DC on a white image of the given size, for drawing tests.
HDC createImageDC(int width, int height);
// 0x00RRGGBB of a device pixel; 0xFFFFFFFF outside the image or for a DC
// that has no image.
std::uint32_t pixel(HDC dc, int x, int y);
bool savePng(HDC dc, const char* path);
bool savePng(HDC dc, std::ostream& out);
void startJournal(HDC dc);
std::vector<JournalEntry> journal(HDC dc);
void deleteImageDC(HDC dc);

// Pens, brushes and fonts created and not yet deleted, in the whole process.
int liveObjectCount();

}  // namespace offscreen
