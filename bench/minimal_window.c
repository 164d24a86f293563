/*
 * The least a program with an Xlib window and Cairo text does before its
 * first frame: open the display, create and map a 900 by 600 window, and on
 * its first expose paint it white and draw one line of text with Cairo. It
 * then waits until it is ended. The start-up benchmark's baseline.
 *
 * Like nodvarel's window it has no background of its own, so the server
 * shows nothing of it until the program paints (first-frame-probe waits for
 * the white of that paint).
 */
#include <X11/Xlib.h>
#include <cairo-xlib.h>
#include <cairo.h>

#include <stdio.h>

int main(void)
{
    Display* display = XOpenDisplay(NULL);
    if (display == NULL) {
        fprintf(stderr, "minimal-window: no X display\n");
        return 1;
    }
    const int screen = DefaultScreen(display);
    XSetWindowAttributes attributes;
    attributes.background_pixmap = None;
    attributes.event_mask = ExposureMask;
    Window window = XCreateWindow(display, RootWindow(display, screen), 0, 0, 900, 600, 0, CopyFromParent,
                                  InputOutput, CopyFromParent, CWBackPixmap | CWEventMask, &attributes);
    XMapWindow(display, window);

    cairo_surface_t* surface = NULL;
    for (;;) {
        XEvent event;
        XNextEvent(display, &event);
        if (event.type != Expose || surface != NULL)
            continue;
        surface = cairo_xlib_surface_create(display, window, DefaultVisual(display, screen), 900, 600);
        cairo_t* cr = cairo_create(surface);
        cairo_set_source_rgb(cr, 1, 1, 1);
        cairo_paint(cr);
        cairo_set_source_rgb(cr, 0, 0, 0);
        cairo_select_font_face(cr, "Arial", CAIRO_FONT_SLANT_NORMAL, CAIRO_FONT_WEIGHT_BOLD);
        cairo_set_font_size(cr, 12);
        cairo_move_to(cr, 20, 40);
        cairo_show_text(cr, "En kucuk kapsayan agac");
        cairo_destroy(cr);
        cairo_surface_flush(surface);
        XFlush(display);
    }
}
