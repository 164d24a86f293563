#pragma once

// Inside the layer: device contexts over Cairo surfaces, shared by the GDI
// calls and by the window code (BeginPaint/EndPaint, background erase).

#include <cairo.h>

#include <ostream>

#include "platform/win32.h"

namespace platform {

// A DC that draws into an image of its own (CAIRO_FORMAT_RGB24), white at
// creation. The DC starts in its default state: MM_TEXT, black text on a
// white opaque background, the stock black pen, white brush and system font.
// With shownOn (the surface of the window the image is put on) the image is
// one that surface makes: in memory shared with a local X server, so that
// putting it on screen copies nothing through the connection. The DC keeps
// a reference to shownOn.
HDC createImageDC(int width, int height, cairo_surface_t* shownOn = nullptr);
// A DC that records into an SVG file of the given size; the file is complete
// once the DC is destroyed.
HDC createSvgDC(const char* path, int width, int height);
// The same, writing the SVG document into out.
HDC createSvgDC(std::ostream& out, int width, int height);
void destroyDC(HDC dc);

// Puts a DC back into its default state for a new paint, and makes its
// image the given size (contents kept where the size is unchanged).
// Object selections are reset to the stock objects; nothing is deleted.
void resetDC(HDC dc, int width, int height);

// The surface the DC draws into (an image surface for image DCs).
cairo_surface_t* surfaceOf(HDC dc);
// CAIRO_STATUS_SUCCESS while the DC's Cairo context and surface draw; the
// first error otherwise (CAIRO_STATUS_NULL_POINTER for a handle that is no DC).
cairo_status_t statusOf(HDC dc);

// Fills the device rectangle with a brush (WM_ERASEBKGND with the class brush).
void fillDeviceRect(HDC dc, const RECT& deviceRect, HBRUSH brush);

// True when the DC holds the pen, brush and font it held after its last reset.
bool holdsDefaultObjects(HDC dc);

// Journal of the calls made on the DC since the last startJournal.
void startJournal(HDC dc);
void stopJournal(HDC dc);

}  // namespace platform
