#pragma once

#include <optional>

#include "display/hover_paint.h"
#include "display/node_hit.h"
#include "display/panel_view.h"
#include "display/window_input.h"

// What the pointer and the view keys do to the window's view and hover, in
// client pixels, apart from the window system: each call says what the
// window has to do next (repaint, start or stop the tooltip's timer, ask
// for the pointer's leaving). The window procedure turns messages into
// these calls and their answers into Win32 calls.

struct ViewEffect {
    bool repaint = false;
    bool startTooltipTimer = false;
    bool stopTooltipTimer = false;
    bool trackLeaving = false;
    bool startLabelTimer = false;

    ViewEffect& operator|=(const ViewEffect& other)
    {
        startLabelTimer = startLabelTimer || other.startLabelTimer;
        repaint = repaint || other.repaint;
        startTooltipTimer = startTooltipTimer || other.startTooltipTimer;
        stopTooltipTimer = stopTooltipTimer || other.stopTooltipTimer;
        trackLeaving = trackLeaving || other.trackLeaving;
        return *this;
    }
};

// A press and release of the left button that moved less than
// dragThreshold pixels either way: a click on node (-1: none) in panel.
struct PanelClick {
    int panel;
    int node;
};

// Pixels a pressed pointer moves before the press is a drag.
inline constexpr int dragThreshold = 4;
// The pointer's rest on a node before its tooltip shows, milliseconds.
inline constexpr unsigned tooltipDelay = 400;
// The view's rest before the map's texts are placed again for it.
inline constexpr unsigned labelDelay = 150;

class ViewInput {
public:
    const PanelView& view() const { return shownView; }
    // The view with the texts to paint it with: those placed for it once it
    // rested, or moved along from the last placed ones.
    MapView mapView(const WindowInput& input) const;
    // The overlay to paint over input: the hovered node and, once its timer
    // has run, its tooltip.
    HoverOverlay overlay(const WindowInput& input) const;
    int hoveredNode() const { return hovered; }

    // The map the window shows was replaced: the hit grid is made again and
    // the hover ends; the view stays.
    ViewEffect mapChanged(const WindowInput& input);

    // WM_MOUSEMOVE: the hover follows, or with the left button held past
    // the threshold, the view pans.
    ViewEffect pointerMoved(const WindowInput& input, int x, int y, int clientWidth, int clientHeight, bool leftHeld);
    ViewEffect leftPressed(int x, int y);
    // WM_LBUTTONUP: the click, when the press was not a drag.
    std::optional<PanelClick> leftReleased(const WindowInput& input, int x, int y, int clientWidth, int clientHeight);
    // The wheel at client point (x, y): delta in WHEEL_DELTA units of 120 per notch, up zooms in.
    ViewEffect wheel(const WindowInput& input, int x, int y, int delta, int clientWidth, int clientHeight);
    // The view keys + (or =), - and 0; other characters change nothing.
    ViewEffect key(const WindowInput& input, char character, int clientWidth, int clientHeight);
    // WM_TIMER of the tooltip's timer: the tooltip shows.
    ViewEffect tooltipDue();
    // WM_TIMER of the label timer: the view rested, the texts are placed for it.
    ViewEffect labelsDue(const WindowInput& input);
    // WM_MOUSELEAVE: no hover, no drag.
    ViewEffect pointerLeft();

    // The last pointer position a move brought: where the wheel and the keys
    // zoom about.
    int pointerX() const { return lastX; }
    int pointerY() const { return lastY; }

private:
    const NodeHit& hitOf(const WindowInput& input);
    ViewEffect hoverAt(const WindowInput& input, int x, int y, int clientWidth, int clientHeight);
    // No node is hovered any more: its ring and tooltip go.
    ViewEffect endHover();
    ViewEffect viewChanged(const WindowInput& input, PanelView next, int clientWidth, int clientHeight);
    ViewEffect zoomAbout(const WindowInput& input, int x, int y, double factor, int clientWidth, int clientHeight);

    PanelView shownView;
    NetworkMap placedMap;  // the map with its texts placed for placedFor, when havePlaced
    PanelView placedFor;
    bool havePlaced = false;
    NodeHit hit;
    const MapPoint* hitCentres = nullptr;  // the centres hit was made from
    std::size_t hitCount = 0;
    int hovered = -1;
    int hoveredPanel = -1;  // where the pointer found it
    bool tooltipShown = false;
    MapPoint tooltipAt{0.0, 0.0};
    bool pointerInside = false;  // a move came since the last leaving: it is tracked
    bool havePointer = false;
    int lastX = 0;
    int lastY = 0;
    int clientWidthSeen = 0;
    int clientHeightSeen = 0;
    bool pressed = false;
    bool dragging = false;
    int pressX = 0;
    int pressY = 0;
};
