// The X connection: opened on first use, closed after the last user, with
// error handlers that report instead of ending the process without a word.

#include "platform/window_display.h"

#include <X11/Xatom.h>
#include <cairo-xlib.h>

#include <cerrno>  // program_invocation_short_name
#include <cstdio>
#include <cstdlib>
#include <string>

#include "platform/warm_up.h"
#include "platform/window_error.h"

namespace {

// Null exactly while users is 0: acquireDisplay fills it in, and the last releaseDisplay clears
// it.
Display* connection = nullptr;
int users = 0;
platform::DisplayAtoms atomTable{};

// A protocol error (a request on a window that has gone, say) is recorded and
// reported, after the program's name as every message of it; the program
// goes on, as Win32 calls fail without ending it.
bool protocolErrorsIgnored = false;

// Xlib calls this while it reads from the connection, so nothing here may send a request;
// XGetErrorText sends none. Requests are buffered, so the error may belong to a call made much
// earlier, and it replaces whatever error was recorded since.
int reportProtocolError(Display* display, XErrorEvent* error) {
    if (protocolErrorsIgnored) return 0;
    char text[160] = {};
    XGetErrorText(display, error->error_code, text, sizeof text);
    std::fprintf(stderr, "%s: X protocol error: %s (request %d)\n", program_invocation_short_name, text,
                 error->request_code);
    platform::setLastError(ERROR_INVALID_WINDOW_HANDLE, std::string("X protocol error: ") + text);
    return 0;
}

// The connection itself is gone: nothing more can be drawn or received.
int reportLostConnection(Display* display) {
    std::fprintf(stderr, "%s: lost the connection to the X server %s\n", program_invocation_short_name,
                 DisplayString(display));
    std::fflush(stderr);
    // After this return Xlib calls the exit handler that acquireDisplay installed, and that one
    // ends the process.
    return 0;
}

// std::exit still runs atexit handlers and static destructors; those must not use the lost
// connection.
void leaveAfterLostConnection(Display*, void*) { std::exit(EXIT_FAILURE); }

void internAtoms(Display* display) {
    const char* names[] = {"WM_PROTOCOLS",
                           "WM_DELETE_WINDOW",
                           "UTF8_STRING",
                           "_NET_WM_NAME",
                           "_NET_WM_ICON_NAME",
                           "_NET_WM_ICON",
                           "_NET_WM_PID",
                           "_NET_WM_WINDOW_TYPE",
                           "_NET_WM_WINDOW_TYPE_NORMAL",
                           "_NET_WM_WINDOW_TYPE_DIALOG",
                           "_NET_WM_STATE",
                           "_NET_WM_STATE_MAXIMIZED_HORZ",
                           "_NET_WM_STATE_MAXIMIZED_VERT",
                           "_NET_FRAME_EXTENTS",
                           "_NET_REQUEST_FRAME_EXTENTS",
                           "_NET_SUPPORTED"};
    constexpr int count = sizeof names / sizeof names[0];
    // Compares sizes only: 16 names need a struct of 16 atoms. It cannot see a wrong order, so a
    // new atom goes at the same position in names and in fields.
    static_assert(count * sizeof(Atom) == sizeof(platform::DisplayAtoms));
    Atom values[count];
    // One call fetches all the atoms together instead of waiting for the server once per name.
    // False creates a name the server does not know yet.
    XInternAtoms(display, const_cast<char**>(names), count, False, values);
    Atom* fields[count] = {&atomTable.wmProtocols,
                           &atomTable.wmDeleteWindow,
                           &atomTable.utf8String,
                           &atomTable.netWmName,
                           &atomTable.netWmIconName,
                           &atomTable.netWmIcon,
                           &atomTable.netWmPid,
                           &atomTable.netWmWindowType,
                           &atomTable.netWmWindowTypeNormal,
                           &atomTable.netWmWindowTypeDialog,
                           &atomTable.netWmState,
                           &atomTable.netWmStateMaximizedHorz,
                           &atomTable.netWmStateMaximizedVert,
                           &atomTable.netFrameExtents,
                           &atomTable.netRequestFrameExtents,
                           &atomTable.netSupported};
    for (int i = 0; i < count; ++i) *fields[i] = values[i];
}

}  // namespace

namespace platform {

// Fills atomTable but leaves connection and users alone; acquireDisplay adopts the result through
// takeWarmDisplay and installs the error handlers then.
Display* openDisplayAhead() {
    Display* opened = XOpenDisplay(nullptr);
    if (opened == nullptr) return nullptr;
    internAtoms(opened);
    // Cairo keeps what it learns of the server (RENDER, MIT-SHM) per display,
    // and the shared memory it sets up for images like a window's.
    cairo_surface_t* probe =
        cairo_xlib_surface_create(opened, DefaultRootWindow(opened), DefaultVisual(opened, DefaultScreen(opened)), 1, 1);
    // Nothing is drawn on either surface: they are made for what Cairo sets up on the way, and
    // that stays with the display.
    cairo_surface_destroy(cairo_surface_create_similar_image(probe, CAIRO_FORMAT_RGB24, 1, 1));
    cairo_surface_destroy(probe);
    return opened;
}

Display* acquireDisplay() {
    if (connection == nullptr) {
        Display* opened = takeWarmDisplay();
        // Without a warm display the connection is opened here. A warm one already has its atoms,
        // so only this path interns them.
        if (opened == nullptr) {
            opened = XOpenDisplay(nullptr);
            if (opened != nullptr) internAtoms(opened);
        }
        if (opened == nullptr) {
            const char* name = std::getenv("DISPLAY");
            setLastError(ERROR_DEVICE_NOT_AVAILABLE,
                         name == nullptr || name[0] == '\0'
                             ? std::string("no display: DISPLAY is not set")
                             : std::string("cannot open display \"") + name + "\"");
            // The count is unchanged and connection is still null, so a later call tries again. A
            // failed call must not be paired with releaseDisplay.
            return nullptr;
        }
        XSetErrorHandler(reportProtocolError);
        XSetIOErrorHandler(reportLostConnection);
        // The two handlers above hold for the whole process, but this one belongs to a single
        // display and must be set again for each new connection.
        XSetIOErrorExitHandler(opened, leaveAfterLostConnection, nullptr);
        connection = opened;
    }
    ++users;
    return connection;
}

void releaseDisplay() {
    // With two users, the first release leaves users at 1 and returns; the second brings it to 0
    // and closes.
    if (connection == nullptr || --users > 0) return;
    XCloseDisplay(connection);
    connection = nullptr;
    users = 0;
}

Display* currentDisplay() { return connection; }

// All zero before the first internAtoms; closing the connection does not clear the values.
const DisplayAtoms& atoms() { return atomTable; }

void ignoreProtocolErrors(Display* display, bool on) {
    // Errors arrive later than the requests that cause them. Waiting first lets those of earlier
    // requests meet the old setting, so switching on hides none of them and switching off lets
    // none of the ignored ones through.
    XSync(display, False);
    protocolErrorsIgnored = on;
}

// Needs an open connection, as it passes connection to Xlib unchecked.
bool windowManagerSupports(Atom feature) {
    Atom type = None;
    int format = 0;
    unsigned long count = 0;
    unsigned long remaining = 0;
    unsigned char* data = nullptr;
    bool found = false;
    // The length counts 32-bit units, so at most 4096 atoms are read. A missing property also
    // gives Success, with no data or a count of 0, and the answer is then false.
    if (XGetWindowProperty(connection, DefaultRootWindow(connection), atomTable.netSupported, 0, 4096, False,
                           XA_ATOM, &type, &format, &count, &remaining, &data) == Success &&
        data != nullptr) {
        // Xlib hands out 32-bit property items as an array of long, which matches Atom even where
        // long has 64 bits.
        const Atom* supported = reinterpret_cast<const Atom*>(data);
        for (unsigned long i = 0; i < count && !found; ++i) found = supported[i] == feature;
    }
    if (data != nullptr) XFree(data);
    return found;
}

}  // namespace platform
