// Offscreen windows: a window of a registered class whose frame is an image
// or SVG surface and never reaches the screen. The procedure receives the same
// messages as for a screen window, so tests and picture export run the
// window's own painting code.

#include "platform/device_context.h"
#include "platform/offscreen.h"
#include "platform/window_error.h"
#include "platform/window_state.h"

namespace {

// Gives null for a dead handle and for a screen window, so the functions below that take a window
// leave both alone.
platform::WindowState* offscreenWindow(HWND window) {
    platform::WindowState* state = platform::windowOf(window);
    return state != nullptr && state->kind == platform::WindowKind::Offscreen ? state : nullptr;
}

}  // namespace

namespace offscreen {

namespace {

// Creates the window around the frame that makeFrame makes for the client size.
template <typename MakeFrame>
HWND createAround(const char* className, int clientWidth, int clientHeight, SurfaceKind kind, LPVOID createParam,
                  MakeFrame makeFrame) {
    // The class and the size are checked before addWindow, so these failures leave no window to
    // undo and makeFrame has not run.
    const platform::WindowClass* windowClass = platform::findClass(className);
    if (windowClass == nullptr) {
        platform::setLastError(ERROR_CANNOT_FIND_WND_CLASS, "the window class is not registered");
        return nullptr;
    }
    if (clientWidth <= 0 || clientHeight <= 0) {
        platform::setLastError(ERROR_INVALID_PARAMETER, "an offscreen window needs a size (and an SVG file name)");
        return nullptr;
    }
    platform::WindowState& window = platform::addWindow(platform::WindowKind::Offscreen, *windowClass);
    window.clientWidth = clientWidth;
    window.clientHeight = clientHeight;
    window.surfaceKind = kind;
    // The frame must exist before the creation messages: the procedure may paint while it handles
    // them, and BeginPaint refuses a window without a frame.
    window.frame = makeFrame();
    // Copied because the procedure may destroy the window during the messages; after that only the
    // handle may be used, not the reference.
    HWND handle = window.handle;
    // The structure puts height before width and y before x: a client of 300 by 200 is passed as
    // 200, 300, 0, 0.
    CREATESTRUCTA create{createParam, windowClass->instance, nullptr, nullptr, clientHeight, clientWidth, 0, 0,
                         0,       nullptr,               className, 0};
    if (!platform::sendCreationMessages(window, create)) {
        // The error is recorded after DestroyWindow, which sets one of its own when the procedure
        // has already destroyed the window.
        DestroyWindow(handle);
        platform::setLastError(ERROR_INVALID_PARAMETER, "the window procedure refused the creation");
        return nullptr;
    }
    return handle;
}

}  // namespace

HWND createWindow(const char* className, int clientWidth, int clientHeight, SurfaceKind kind, const char* svgPath,
                  LPVOID createParam) {
    if (kind == SurfaceKind::Svg && svgPath == nullptr) {
        platform::setLastError(ERROR_INVALID_PARAMETER, "an offscreen window needs a size (and an SVG file name)");
        return nullptr;
    }
    // Runs inside createAround, after its checks, so capturing by reference is enough and
    // createSvgDC never sees a size of zero or less.
    return createAround(className, clientWidth, clientHeight, kind, createParam, [&] {
        return kind == SurfaceKind::Svg ? platform::createSvgDC(svgPath, clientWidth, clientHeight)
                                        : platform::createImageDC(clientWidth, clientHeight);
    });
}

HWND createSvgWindow(const char* className, int clientWidth, int clientHeight, std::ostream& out, LPVOID createParam) {
    return createAround(className, clientWidth, clientHeight, SurfaceKind::Svg, createParam,
                        [&] { return platform::createSvgDC(out, clientWidth, clientHeight); });
}

// Invalidating the whole client area makes UpdateWindow send WM_PAINT even if nothing had changed,
// and the procedure has handled it when this returns.
void paint(HWND window) {
    if (offscreenWindow(window) == nullptr) return;
    InvalidateRect(window, nullptr, TRUE);
    UpdateWindow(window);
}

// Only marks areas for repainting and sends WM_SIZE. The frame gets its new size in the next
// BeginPaint, so until paint is called savePng and pixel still read the old picture.
void resize(HWND window, int clientWidth, int clientHeight) {
    platform::WindowState* state = offscreenWindow(window);
    if (state == nullptr || clientWidth <= 0 || clientHeight <= 0) return;
    platform::resizeClient(*state, clientWidth, clientHeight);
}

// An SVG window gives false, as it has no pixels to save. The inner savePng takes the frame, not
// the window.
bool savePng(HWND window, const char* path) {
    platform::WindowState* state = offscreenWindow(window);
    return state != nullptr && state->surfaceKind == SurfaceKind::Image && savePng(state->frame, path);
}

bool savePng(HWND window, std::ostream& out) {
    platform::WindowState* state = offscreenWindow(window);
    return state != nullptr && state->surfaceKind == SurfaceKind::Image && savePng(state->frame, out);
}

std::uint32_t pixel(HWND window, int x, int y) {
    platform::WindowState* state = offscreenWindow(window);
    return state != nullptr && state->surfaceKind == SurfaceKind::Image ? pixel(state->frame, x, y) : 0;
}

// Serves SVG windows too, since it needs no pixels.
std::vector<JournalEntry> journal(HWND window) {
    platform::WindowState* state = offscreenWindow(window);
    return state != nullptr ? journal(state->frame) : std::vector<JournalEntry>{};
}

// BeginPaint reads the flag, so a change during a paint counts from the next one.
void keepJournal(HWND window, bool keep) {
    if (platform::WindowState* state = offscreenWindow(window)) state->journal = keep;
}

// A handle that is already destroyed is ignored here without recording an error.
void destroyWindow(HWND window) {
    if (offscreenWindow(window) != nullptr) DestroyWindow(window);
}

}  // namespace offscreen
