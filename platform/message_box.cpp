// MessageBoxA: a small modal window of our own with the text, the caption,
// an error mark for MB_ICONERROR and one OK button. The button, Enter,
// Escape, Space and the close box end it. Without a display the caption and
// text go to standard error. Either way the result is IDOK.

// Before the X headers, whose macros (None, Bool) would clash with its names.
#include "platform/gdi_state.h"

#include <X11/Xatom.h>
#include <X11/Xutil.h>
#include <cairo-xlib.h>
#include <unistd.h>

#include <algorithm>
#include <cmath>
#include <numbers>
#include <cstdio>
#include <string>
#include <vector>

#include "platform/window_display.h"
#include "platform/window_state.h"
#include "platform/window_x11.h"

namespace {

// MessageBoxA converts both strings to UTF-8, measures the text into a BoxLayout, creates an X
// window of that size and runs a private event loop until the box is dismissed. The layout is
// computed once; window size, drawing and hit testing all read it, which keeps them in agreement.
// Measuring and drawing must therefore select the same font through selectFont. The display is
// acquired before anything is measured and released only after the window is destroyed.
constexpr double fontSize = 13.0;
constexpr int margin = 16;
constexpr int markSize = 32;
constexpr int buttonWidth = 88;
constexpr int buttonHeight = 28;
constexpr int minimumWidth = 260;
// The icon choice is a multi-bit field, so it is masked and compared whole. Testing a single bit
// would fail: MB_ICONWARNING (0x30) contains the bit of MB_ICONERROR (0x10).
constexpr UINT iconMask = 0xF0;

// A null pointer gives an empty string, so callers that must tell null from empty test the pointer
// themselves.
std::string utf8Of(const char* text) {
    std::string utf8;
    if (text != nullptr)
        platform::gdi::cp1252ToUtf8(text, static_cast<int>(std::char_traits<char>::length(text)), utf8);
    return utf8;
}

// Splits at each newline and keeps empty pieces: "a\nb\n" gives "a", "b" and "". Empty text still
// gives one empty line, so the result never has zero lines.
std::vector<std::string> linesOf(const std::string& text) {
    std::vector<std::string> lines;
    std::size_t start = 0;
    for (;;) {
        std::size_t end = text.find('\n', start);
        lines.push_back(text.substr(start, end == std::string::npos ? std::string::npos : end - start));
        if (end == std::string::npos) return lines;
        start = end + 1;
    }
}

struct BoxLayout {
    std::vector<std::string> lines;
    bool errorMark;
    double lineHeight;
    double ascent;
    int width;
    int height;
    RECT button;
};

void selectFont(cairo_t* cr) {
    cairo_select_font_face(cr, "sans-serif", CAIRO_FONT_SLANT_NORMAL, CAIRO_FONT_WEIGHT_NORMAL);
    cairo_set_font_size(cr, fontSize);
}

BoxLayout layOut(const std::string& text, bool errorMark) {
    BoxLayout layout{linesOf(text), errorMark, 0, 0, 0, 0, {}};
    cairo_surface_t* scratch = cairo_image_surface_create(CAIRO_FORMAT_RGB24, 1, 1);
    cairo_t* cr = cairo_create(scratch);
    selectFont(cr);
    cairo_font_extents_t font;
    cairo_font_extents(cr, &font);
    // Rounded up so that every baseline drawBox computes from these two values falls on a whole
    // pixel.
    layout.lineHeight = std::ceil(font.height);
    layout.ascent = std::ceil(font.ascent);
    double widest = 0;
    for (const std::string& line : layout.lines) {
        cairo_text_extents_t extents;
        cairo_text_extents(cr, line.c_str(), &extents);
        // The advance, unlike the ink width, also counts spaces at the end of a line.
        widest = std::max(widest, extents.x_advance);
    }
    cairo_destroy(cr);
    cairo_surface_destroy(scratch);

    int textLeft = margin + (errorMark ? markSize + margin : 0);
    int textHeight = static_cast<int>(layout.lineHeight * static_cast<double>(layout.lines.size()));
    layout.width = std::max(minimumWidth, textLeft + static_cast<int>(std::ceil(widest)) + margin);
    int top = margin + std::max(textHeight, errorMark ? markSize : 0) + margin;
    layout.height = top + buttonHeight + margin;
    int buttonLeft = (layout.width - buttonWidth) / 2;
    layout.button = RECT{buttonLeft, top, buttonLeft + buttonWidth, top + buttonHeight};
    return layout;
}

// Draws the box into an image, then copies that to the window in one go.
void drawBox(cairo_surface_t* image, cairo_surface_t* window, const BoxLayout& layout, bool pressed) {
    cairo_t* cr = cairo_create(image);
    cairo_set_source_rgb(cr, 0.94, 0.94, 0.94);
    cairo_paint(cr);
    int textLeft = margin;
    if (layout.errorMark) {
        double r = markSize / 2.0;
        cairo_arc(cr, margin + r, margin + r, r, 0, 2 * std::numbers::pi);
        cairo_set_source_rgb(cr, 0.85, 0.1, 0.1);
        cairo_fill(cr);
        cairo_set_source_rgb(cr, 1, 1, 1);
        cairo_set_line_width(cr, 3);
        // With r = 16 the strokes run between 16+8.8 = 24.8 and 16+23.2 = 39.2, well within the
        // disc, which spans 16 to 48.
        cairo_move_to(cr, margin + r * 0.55, margin + r * 0.55);
        cairo_line_to(cr, margin + r * 1.45, margin + r * 1.45);
        cairo_move_to(cr, margin + r * 1.45, margin + r * 0.55);
        cairo_line_to(cr, margin + r * 0.55, margin + r * 1.45);
        cairo_stroke(cr);
        textLeft += markSize + margin;
    }
    selectFont(cr);
    cairo_set_source_rgb(cr, 0, 0, 0);
    for (std::size_t i = 0; i < layout.lines.size(); ++i) {
        cairo_move_to(cr, textLeft, margin + layout.ascent + layout.lineHeight * static_cast<double>(i));
        cairo_show_text(cr, layout.lines[i].c_str());
    }
    const RECT& b = layout.button;
    // A one-pixel stroke is centred on its path, so the half-pixel inset makes it fill whole
    // pixels. For a button from 86 to 174 the path runs from 86.5 to 173.5 and the outline stays
    // inside the button.
    cairo_rectangle(cr, b.left + 0.5, b.top + 0.5, b.right - b.left - 1, b.bottom - b.top - 1);
    cairo_set_source_rgb(cr, pressed ? 0.8 : 0.98, pressed ? 0.8 : 0.98, pressed ? 0.8 : 0.98);
    // Keeps the path, which the outline stroke below still needs.
    cairo_fill_preserve(cr);
    cairo_set_source_rgb(cr, 0.2, 0.4, 0.8);
    cairo_set_line_width(cr, 1);
    cairo_stroke(cr);
    cairo_text_extents_t ok;
    cairo_text_extents(cr, "OK", &ok);
    cairo_set_source_rgb(cr, 0, 0, 0);
    // Cairo places text by its baseline, so the label is moved down from the button's centre by
    // about half the ascent.
    cairo_move_to(cr, (b.left + b.right) / 2.0 - ok.x_advance / 2, (b.top + b.bottom) / 2.0 + layout.ascent / 2 - 1);
    cairo_show_text(cr, "OK");
    cairo_destroy(cr);
    cairo_surface_flush(image);
    cairo_t* copy = cairo_create(window);
    cairo_set_source_surface(copy, image, 0, 0);
    cairo_set_operator(copy, CAIRO_OPERATOR_SOURCE);
    cairo_paint(copy);
    cairo_destroy(copy);
    cairo_surface_flush(window);
}

// Right and bottom edges are exclusive, as usual for a RECT: with a button from 86 to 174, x = 173
// hits and x = 174 misses.
bool insideButton(const BoxLayout& layout, int x, int y) {
    return x >= layout.button.left && x < layout.button.right && y >= layout.button.top && y < layout.button.bottom;
}

Window createBoxWindow(Display* display, const BoxLayout& layout, const std::string& caption, HWND owner) {
    int screen = DefaultScreen(display);
    int x = (DisplayWidth(display, screen) - layout.width) / 2;
    int y = (DisplayHeight(display, screen) - layout.height) / 2;
    XSetWindowAttributes attributes{};
    // With no background the server does not clear the window before an Expose, which avoids a
    // flash ahead of the copied image.
    attributes.background_pixmap = None;
    // ClientMessage has no mask bit; the close request reaches runBox without being listed here.
    attributes.event_mask = ExposureMask | KeyPressMask | ButtonPressMask | ButtonReleaseMask | StructureNotifyMask;
    Window box = XCreateWindow(display, RootWindow(display, screen), x, y, static_cast<unsigned>(layout.width),
                               static_cast<unsigned>(layout.height), 0, CopyFromParent, InputOutput, CopyFromParent,
                               CWBackPixmap | CWEventMask, &attributes);
    const platform::DisplayAtoms& atom = platform::atoms();
    XChangeProperty(display, box, atom.netWmName, atom.utf8String, 8, PropModeReplace,
                    reinterpret_cast<const unsigned char*>(caption.data()), static_cast<int>(caption.size()));
    XStoreName(display, box, caption.c_str());
    XSizeHints* size = XAllocSizeHints();
    size->flags = PPosition | PMinSize | PMaxSize;
    size->x = x;
    size->y = y;
    // Equal minimum and maximum ask the window manager for a fixed size, since the layout is not
    // recomputed after creation.
    size->min_width = size->max_width = layout.width;
    size->min_height = size->max_height = layout.height;
    XSetWMNormalHints(display, box, size);
    XFree(size);
    // Without this protocol a window manager would typically cut the client's connection on close
    // instead of sending a message.
    Atom protocols[] = {atom.wmDeleteWindow};
    XSetWMProtocols(display, box, protocols, 1);
    // Xlib reads format 32 property data as an array of long, even where long has 64 bits, so the
    // value must be stored in one.
    long type = static_cast<long>(atom.netWmWindowTypeDialog);
    XChangeProperty(display, box, atom.netWmWindowType, XA_ATOM, 32, PropModeReplace,
                    reinterpret_cast<const unsigned char*>(&type), 1);
    long pid = static_cast<long>(getpid());
    XChangeProperty(display, box, atom.netWmPid, XA_CARDINAL, 32, PropModeReplace,
                    reinterpret_cast<const unsigned char*>(&pid), 1);
    const platform::WindowState* ownerState = platform::windowOf(owner);
    if (ownerState != nullptr && ownerState->kind == platform::WindowKind::Screen)
        XSetTransientForHint(display, box, ownerState->xwindow);
    return box;
}

// The box's own loop; events of other windows are handled as a modal loop does.
void runBox(Display* display, Window box, const BoxLayout& layout) {
    cairo_surface_t* surface = cairo_xlib_surface_create(display, box, DefaultVisual(display, DefaultScreen(display)),
                                                         layout.width, layout.height);
    cairo_surface_t* image = cairo_image_surface_create(CAIRO_FORMAT_RGB24, layout.width, layout.height);
    XMapRaised(display, box);
    bool pressed = false;
    bool done = false;
    while (!done) {
        XEvent event;
        XNextEvent(display, &event);
        // The connection is shared, so events taken here for other windows must be passed on or
        // they would be lost.
        if (event.xany.window != box) {
            platform::handleEventWhileModal(event);
            continue;
        }
        switch (event.type) {
            case Expose:
                // The count tells how many Expose events still follow; drawing at zero repaints
                // the whole box once per series.
                if (event.xexpose.count == 0) drawBox(image, surface, layout, pressed);
                break;
            case KeyPress: {
                KeySym symbol = XLookupKeysym(&event.xkey, 0);
                done = symbol == XK_Return || symbol == XK_KP_Enter || symbol == XK_Escape || symbol == XK_space;
                break;
            }
            case ButtonPress:
                pressed = event.xbutton.button == Button1 && insideButton(layout, event.xbutton.x, event.xbutton.y);
                drawBox(image, surface, layout, pressed);
                break;
            case ButtonRelease:
                // A click counts only when it both began and ended on the button, so dragging off
                // before releasing cancels it.
                done = pressed && insideButton(layout, event.xbutton.x, event.xbutton.y);
                pressed = false;
                drawBox(image, surface, layout, pressed);
                break;
            case ClientMessage:
                done = event.xclient.message_type == platform::atoms().wmProtocols &&
                       static_cast<Atom>(event.xclient.data.l[0]) == platform::atoms().wmDeleteWindow;
                break;
            default:
                break;
        }
    }
    cairo_surface_destroy(image);
    // Finishing detaches cairo from the window while it still exists; MessageBoxA destroys it
    // right after this returns.
    cairo_surface_finish(surface);
    cairo_surface_destroy(surface);
}

}  // namespace

int MessageBoxA(HWND hWnd, LPCSTR lpText, LPCSTR lpCaption, UINT uType) {
    std::string text = utf8Of(lpText);
    std::string caption = lpCaption != nullptr ? utf8Of(lpCaption) : "Error";
    Display* display = platform::acquireDisplay();
    if (display == nullptr) {
        std::fprintf(stderr, "%s: %s\n", caption.c_str(), text.c_str());
        return IDOK;
    }
    BoxLayout layout = layOut(text, (uType & iconMask) == MB_ICONERROR);
    Window box = createBoxWindow(display, layout, caption, hWnd);
    runBox(display, box, layout);
    XDestroyWindow(display, box);
    // Xlib buffers requests, so without the flush the box could linger on screen until something
    // else sends the buffer.
    XFlush(display);
    platform::releaseDisplay();
    return IDOK;
}
