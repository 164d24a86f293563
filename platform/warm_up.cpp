// The warm-up threads (warm_up.h): one for the fonts, one for the display
// connection, each joined by the first call that needs its result, or at exit.

#include "platform/warm_up.h"

// Before the X headers, whose macros (None, Bool) would clash with its names.
#include "platform/gdi_state.h"

#include <X11/Xlib.h>

#include <cstdlib>
#include <thread>

#include "platform/window_display.h"

namespace {

struct WarmUp {
    std::thread fonts;
    std::thread display;
    Display* opened = nullptr;  // by the display thread, until taken
    ~WarmUp() {
        if (fonts.joinable()) fonts.join();
        if (display.joinable()) display.join();
        if (opened != nullptr) XCloseDisplay(opened);
    }
};

// Constructed after the font cache (see startWarmUp), so destroyed, and its
// threads joined, before the cache goes.
WarmUp& warmUp() {
    static WarmUp running;
    return running;
}

bool windowsExpected = false;
bool fontsStarted = false;
bool displayStarted = false;

}  // namespace

namespace platform {

void expectWindows() { windowsExpected = true; }

void startWarmUp() {
    if (!fontsStarted) {
        fontsStarted = true;
        const gdi::FontData system = gdi::fontToWarmUp();
        warmUp().fonts = std::thread([system] { gdi::warmUpFonts(system); });
    }
    const char* name = std::getenv("DISPLAY");
    if (windowsExpected && !displayStarted && currentDisplay() == nullptr && name != nullptr && name[0] != '\0') {
        displayStarted = true;
        WarmUp& running = warmUp();
        running.display = std::thread([&running] { running.opened = openDisplayAhead(); });
    }
}

void finishFontWarmUp() {
    if (!fontsStarted) return;
    WarmUp& running = warmUp();
    if (running.fonts.joinable()) running.fonts.join();
}

_XDisplay* takeWarmDisplay() {
    if (!displayStarted) return nullptr;
    WarmUp& running = warmUp();
    if (running.display.joinable()) running.display.join();
    Display* display = running.opened;
    running.opened = nullptr;
    return display;
}

}  // namespace platform
