/*
 * Turns pointer, wheel, key and timer events into the shown view, the hovered node with its
 * tooltip, and clicks. Apart from leftReleased, which returns the click, the handlers change the
 * state at once and report in a ViewEffect what to repaint and which timers to start or stop. Pans
 * and zooms go through viewChanged, which also asks for the label timer; overlay and mapView then
 * read the state for drawing. mapChanged has to be called when the map is replaced, since the hit
 * index and placed texts are kept between events.
 */
#include "display/view_input.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

namespace {

// The panel point of a client point when it lies inside a panel's frame.
std::optional<PanelPoint> framePointAt(int x, int y, int clientWidth, int clientHeight)
{
    const PanelPoint point = panelPointAt(x, y, clientWidth, clientHeight);
    if (point.panel < 0 || !insideFrame(point.at))
        return std::nullopt;
    return point;
}

// A node's reach for the pointer: its circle and a hand's shake more.
constexpr double pointerSlack = 3.0;  // pixels

double pointerReach(const WindowInput& input, int clientWidth, int clientHeight)
{
    const MapPoint perPixel = panelUnitsPerPixel(clientWidth, clientHeight);
    // The larger of the two scales is taken, so the slack is at least three pixels in both
    // directions when the client area is stretched unevenly.
    return pickRadius(input.map) + pointerSlack * std::max(perPixel.x, perPixel.y);
}

MapPoint canvasPointAt(int x, int y, int clientWidth, int clientHeight)
{
    const MapPoint perPixel = panelUnitsPerPixel(clientWidth, clientHeight);
    // Half a pixel is added to take the pixel's centre: at 2 units per pixel, pixel 10 gives 21.
    return {(x + 0.5) * perPixel.x, (y + 0.5) * perPixel.y};
}

}  // namespace

HoverOverlay ViewInput::overlay(const WindowInput& input) const
{
    HoverOverlay shown;
    shown.node = hovered;
    if (tooltipShown && hovered >= 0) {
        shown.tooltip = tooltipLines(input, hovered);
        shown.tooltipAt = tooltipAt;
    }
    return shown;
}

MapView ViewInput::mapView(const WindowInput& input) const
{
    // Until the texts were placed for a view, the map's own are those of
    // the whole view.
    if (!havePlaced)
        return {shownView, &input.map, PanelView{}};
    // The result points into this object, so labelsDue and mapChanged change what it refers to.
    // placedFor may lag behind shownView until labelsDue has run.
    return {shownView, &placedMap, placedFor};
}

ViewEffect ViewInput::labelsDue(const WindowInput& input)
{
    ViewEffect effect;
    // Without placed texts the map's own are in use, and those fit only the whole view. So a
    // repaint is due when the view in use differs from the one the texts were placed for.
    effect.repaint = !(havePlaced ? placedFor == shownView : shownView.whole());
    if (!effect.repaint)
        return effect;
    havePlaced = !shownView.whole();
    if (havePlaced) {
        placedMap = viewedNetworkMap(input.map, shownView);
        placedFor = shownView;
    } else {
        placedMap = NetworkMap{};
    }
    return effect;
}

const NodeHit& ViewInput::hitOf(const WindowInput& input)
{
    const std::vector<MapPoint>& centres = input.map.centres;
    // The index is rebuilt only when the centres' address or count differs. A new map could reuse
    // both, which is why mapChanged clears hitCentres first.
    if (hitCentres != centres.data() || hitCount != centres.size()) {
        hit = NodeHit(input.map);
        hitCentres = centres.data();
        hitCount = centres.size();
    }
    return hit;
}

ViewEffect ViewInput::mapChanged(const WindowInput& input)
{
    hitCentres = nullptr;
    hitOf(input);
    havePlaced = false;
    placedMap = NetworkMap{};
    return endHover();
}

ViewEffect ViewInput::endHover()
{
    ViewEffect effect;
    // Both flags depend on the old hover, so they are set before it is cleared; with no hover,
    // nothing is asked for.
    effect.repaint = hovered >= 0;
    effect.stopTooltipTimer = hovered >= 0;
    hovered = -1;
    hoveredPanel = -1;
    tooltipShown = false;
    return effect;
}

ViewEffect ViewInput::hoverAt(const WindowInput& input, int x, int y, int clientWidth, int clientHeight)
{
    int node = -1;
    int panel = -1;
    // While dragging or after a failed load the node stays -1, so calling this ends a hover that
    // was on.
    if (!dragging && input.loadFailure.empty()) {
        if (const std::optional<PanelPoint> point = framePointAt(x, y, clientWidth, clientHeight)) {
            node = hitOf(input).under(shownView, point->at, pointerReach(input, clientWidth, clientHeight));
            panel = node >= 0 ? point->panel : -1;
        }
    }
    ViewEffect effect;
    // The same node in another panel is a new hover: its tooltip goes to
    // where the pointer is now.
    if (node == hovered && panel == hoveredPanel)
        return effect;
    effect.repaint = true;
    // Reads the old hover, so it must come before hovered is overwritten. Going straight from one
    // node to another sets both stop and start; the stop has to be carried out first.
    effect.stopTooltipTimer = hovered >= 0;
    effect.startTooltipTimer = node >= 0;
    hovered = node;
    hoveredPanel = panel;
    tooltipShown = false;
    return effect;
}

ViewEffect ViewInput::pointerMoved(const WindowInput& input, int x, int y, int clientWidth, int clientHeight, bool leftHeld)
{
    ViewEffect effect;
    effect.trackLeaving = !pointerInside;
    pointerInside = true;
    // The previous position is kept for the drag step, because lastX and lastY must already be
    // current when viewChanged or hoverAt runs.
    const int fromX = lastX, fromY = lastY;
    lastX = x;
    lastY = y;
    havePointer = true;
    clientWidthSeen = clientWidth;
    clientHeightSeen = clientHeight;
    if (pressed && !leftHeld)
        pressed = dragging = false;  // the release went elsewhere
    if (pressed && !dragging && (std::abs(x - pressX) >= dragThreshold || std::abs(y - pressY) >= dragThreshold)) {
        dragging = true;
        effect |= hoverAt(input, x, y, clientWidth, clientHeight);  // the hover ends while dragging
        // The drag pans from where the button went down.
        const MapPoint perPixel = panelUnitsPerPixel(clientWidth, clientHeight);
        // The first pan covers the whole way from the press, so the map does not lag behind by the
        // threshold: pressed at x 100 and now at 110, it moves 10 pixels. Later moves add only the
        // step since the last one.
        effect |= viewChanged(input, panned(shownView, (x - pressX) * perPixel.x, (y - pressY) * perPixel.y),
                              clientWidth, clientHeight);
        return effect;
    }
    if (dragging) {
        const MapPoint perPixel = panelUnitsPerPixel(clientWidth, clientHeight);
        effect |= viewChanged(input, panned(shownView, (x - fromX) * perPixel.x, (y - fromY) * perPixel.y),
                              clientWidth, clientHeight);
        return effect;
    }
    effect |= hoverAt(input, x, y, clientWidth, clientHeight);
    return effect;
}

ViewEffect ViewInput::leftPressed(int x, int y)
{
    pressed = true;
    dragging = false;
    pressX = x;
    pressY = y;
    lastX = x;
    lastY = y;
    return {};
}

std::optional<PanelClick> ViewInput::leftReleased(const WindowInput& input, int x, int y, int clientWidth,
                                                  int clientHeight)
{
    // A release as far from the press as a drag goes is none either.
    const bool click = pressed && !dragging && std::abs(x - pressX) < dragThreshold && std::abs(y - pressY) < dragThreshold;
    pressed = dragging = false;
    lastX = x;
    lastY = y;
    if (!click)
        return std::nullopt;
    // The press position decides what was clicked, not the release. A click in a panel but outside
    // its frame still counts, with node -1.
    const PanelPoint point = panelPointAt(pressX, pressY, clientWidth, clientHeight);
    if (point.panel < 0)
        return std::nullopt;
    int node = -1;
    if (insideFrame(point.at) && input.loadFailure.empty())
        node = hitOf(input).under(shownView, point.at, pointerReach(input, clientWidth, clientHeight));
    return PanelClick{point.panel, node};
}

ViewEffect ViewInput::viewChanged(const WindowInput& input, PanelView next, int clientWidth, int clientHeight)
{
    ViewEffect effect;
    const bool same = next.scale == shownView.scale && next.offsetX == shownView.offsetX &&
                      next.offsetY == shownView.offsetY;
    if (same)
        return effect;
    shownView = next;
    effect.repaint = true;
    effect.startLabelTimer = true;
    // The map has moved under a resting pointer, so another node may now lie there. During a drag
    // there is no hover to update.
    if (havePointer && !dragging)
        effect |= hoverAt(input, lastX, lastY, clientWidth, clientHeight);
    return effect;
}

ViewEffect ViewInput::zoomAbout(const WindowInput& input, int x, int y, double factor, int clientWidth,
                                int clientHeight)
{
    MapPoint at = frameCentre;
    // Keys pass the last known position, which is stale once the pointer has left; the zoom then
    // keeps to the frame's centre, as it does for a point outside the frames.
    if (havePointer) {
        if (const std::optional<PanelPoint> point = framePointAt(x, y, clientWidth, clientHeight))
            at = point->at;
    }
    return viewChanged(input, zoomedAbout(shownView, at, factor), clientWidth, clientHeight);
}

ViewEffect ViewInput::wheel(const WindowInput& input, int x, int y, int delta, int clientWidth, int clientHeight)
{
    if (delta == 0)
        return {};
    havePointer = true;
    lastX = x;
    lastY = y;
    // One wheel notch is a delta of 120, so 240 zooms by zoomStep squared, -120 by its inverse,
    // and finer wheels by fractions of a step.
    return zoomAbout(input, x, y, std::pow(zoomStep, delta / 120.0), clientWidth, clientHeight);
}

ViewEffect ViewInput::key(const WindowInput& input, char character, int clientWidth, int clientHeight)
{
    switch (character) {
    case '+':
    case '=':
        return zoomAbout(input, lastX, lastY, zoomStep, clientWidth, clientHeight);
    case '-':
        return zoomAbout(input, lastX, lastY, 1.0 / zoomStep, clientWidth, clientHeight);
    case '0':
        return viewChanged(input, PanelView{}, clientWidth, clientHeight);
    default:
        return {};
    }
}

ViewEffect ViewInput::tooltipDue()
{
    ViewEffect effect;
    effect.stopTooltipTimer = true;
    if (hovered < 0 || tooltipShown)
        return effect;
    tooltipShown = true;
    // The timer brings no position or size, so those of the last events are used. The place then
    // stays fixed while the pointer moves within the same node.
    tooltipAt = canvasPointAt(lastX, lastY, clientWidthSeen, clientHeightSeen);
    effect.repaint = true;
    return effect;
}

ViewEffect ViewInput::pointerLeft()
{
    // Makes the next pointerMoved ask for leave tracking again.
    pointerInside = false;
    havePointer = false;
    pressed = dragging = false;
    return endHover();
}
