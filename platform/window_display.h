#pragma once

// Inside the layer: the one X connection of the process, opened by the first
// window (or message box) and closed with the last, and the atoms it uses.

#include <X11/Xlib.h>

namespace platform {

// Opens a connection and interns the atoms, for the display warm-up
// (warm_up.h): on its thread, before acquireDisplay adopts it. Also lets Cairo
// learn the server's extensions. Null when no display can be opened.
Display* openDisplayAhead();

// Opens the connection or counts one more user of it. Null when no display
// can be opened; GetLastError and lastErrorText then say why.
Display* acquireDisplay();
// One user fewer; the last one closes the connection.
void releaseDisplay();
// The open connection, or null.
Display* currentDisplay();

struct DisplayAtoms {
    Atom wmProtocols;
    Atom wmDeleteWindow;
    Atom utf8String;
    Atom netWmName;
    Atom netWmIconName;
    Atom netWmIcon;
    Atom netWmPid;
    Atom netWmWindowType;
    Atom netWmWindowTypeNormal;
    Atom netWmWindowTypeDialog;
    Atom netWmState;
    Atom netWmStateMaximizedHorz;
    Atom netWmStateMaximizedVert;
    Atom netFrameExtents;
    Atom netRequestFrameExtents;
    Atom netSupported;
};
// The atoms of the open connection.
const DisplayAtoms& atoms();

// While on, protocol errors of the connection are dropped without a word:
// for requests that may name resources the server has freed already. Both
// switches wait for the server to have handled every request before them.
void ignoreProtocolErrors(Display* display, bool on);

// True when the window manager lists the atom in _NET_SUPPORTED.
bool windowManagerSupports(Atom feature);

}  // namespace platform
