#pragma once

#include "display/group_editing.h"
#include "display/hover_paint.h"
#include "display/panel_view.h"
#include "display/view_input.h"
#include "display/window_input.h"
#include "platform/win32.h"

// The main window: its class, its caption and size, and the one window
// procedure that draws the four panels from the value the window was
// created with.

inline constexpr char mainWindowClassName[] = "nodvarel";
// The caption of a window on a topology matrix file, the bundled network's.
inline constexpr char mainWindowCaption[] = "nodvarel - multicast distribution trees";
// Outer size of the main window in pixels.
inline constexpr int mainWindowWidth = 900;
inline constexpr int mainWindowHeight = 600;
// Smallest outer size the window may be dragged to (WM_GETMINMAXINFO). The
// panel titles keep their font size whatever the scale and start at 17.5 %
// and 67.5 % of the client width; each is about 175 pixels wide, so below a
// client width of 350 the left titles run into the right ones. 400 by 300
// leaves a gap between them even with a Windows frame around the client.
inline constexpr int mainWindowMinimumWidth = 400;
inline constexpr int mainWindowMinimumHeight = 300;

// What one main window holds: its own copy of what it shows, its client
// size (stored at every WM_SIZE: the area the canvas is scaled to, 0 by 0
// until the first), and where it may ask for a new value. Whoever creates
// the window makes it, passes its address as CreateWindowExA's lpParam and
// keeps it alive until the window is destroyed; the window procedure finds
// it again through GWLP_USERDATA.
class MainWindowState {
public:
    explicit MainWindowState(WindowInput shown = {}, WindowInputSource source = {}, GroupRequests requests = {})
        : shownInput(std::move(shown)), nextInput(std::move(source))
    {
        editing.requests = std::move(requests);
    }

    const WindowInput& shown() const { return shownInput; }
    // Replaces what the window shows by a new value from its source; false,
    // and the value kept, when it was given none.
    bool showNext()
    {
        if (!nextInput)
            return false;
        shownInput = nextInput();
        return true;
    }

    // Shows a value given in answer to a request; false, and the value
    // kept, when there is none.
    bool show(std::optional<WindowInput> next)
    {
        if (!next)
            return false;
        shownInput = std::move(*next);
        return true;
    }

    // The group requests and the pointer as they concern them (clicks, T, Ctrl+S).
    GroupEditing& groupEditing() { return editing; }

    int clientWidth() const { return width; }
    int clientHeight() const { return height; }
    void resize(int clientWidth, int clientHeight)
    {
        width = clientWidth;
        height = clientHeight;
    }

    // The view and the hover the pointer and the view keys make.
    ViewInput& viewing() { return viewInput; }
    const ViewInput& viewing() const { return viewInput; }

private:
    WindowInput shownInput;
    ViewInput viewInput;
    int width = 0;
    int height = 0;
    WindowInputSource nextInput;
    GroupEditing editing;
};

// Registers the class "nodvarel" for the module instance: redrawn whole on
// every size change, the module's icon resource 101, the arrow cursor and the
// white stock brush. False when the class cannot be registered.
bool registerMainWindowClass(HINSTANCE instance);

// WM_GETMINMAXINFO sets the minimum size above; WM_NCCREATE keeps the
// MainWindowState of lpCreateParams (a window created without one is
// refused), WM_SIZE stores the client size in it, WM_PAINT draws the four
// panels of what it shows, WM_DESTROY posts the quit message with 0. Keys,
// as WM_CHAR: Space asks the state for its next value and repaints the
// window; Esc, Q (either case) and Ctrl+W close the window as its close box
// does; T over a multicast panel asks for its next kind of tree, Ctrl+S
// saves the picture and says where in the caption for a few seconds; + (or
// =) and - zoom in and out about the pointer (about the panel's middle when
// the pointer is over no panel), 0 shows the whole map again. The wheel
// zooms about the pointer, a drag with the left button pans, and a left
// click (pressed and released within a few pixels) on a node of a
// multicast panel asks for that node to join or leave its group; a node
// under the pointer is ringed in all four panels and, after a short rest on
// it, its tooltip shows (WM_MOUSEMOVE, WM_MOUSEWHEEL, WM_LBUTTONDOWN and UP,
// WM_TIMER, WM_MOUSELEAVE). Everything else goes to DefWindowProcA.
LRESULT CALLBACK mainWindowProcedure(HWND window, UINT message, WPARAM wParam, LPARAM lParam);

// Draws the four panels of input into a device context fresh from
// BeginPaint: the 1200 by 800 canvas scaled onto clientWidth x
// clientHeight, then the map, the spanning tree, the three multicast trees,
// the labels and the legends; when input holds a load failure, only the
// four frames and the failure's text in each panel. Every pen, brush and
// font it makes is deselected and deleted before it returns, so the context
// holds its original objects again. The map is drawn as view shows it (by
// default the whole map), and hover on top of it all.
void paintFourPanels(HDC dc, const WindowInput& input, int clientWidth, int clientHeight,
                     const MapView& view = MapView{}, const HoverOverlay& hover = HoverOverlay{});

// What the window's paint draws into dc at its client size: its picture in
// its view with the hover, as WM_PAINT shows it and Ctrl+S saves it.
void paintWindowPicture(HDC dc, const MainWindowState& state);
