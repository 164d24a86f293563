/*
 * first-frame-probe COMMAND [ARG...]: milliseconds from process start to the
 * first painted frame of the first window that COMMAND maps.
 *
 * The clock starts just before the fork. The probe then watches the X server
 * from outside: a new top-level window that is viewable and whose pixels are
 * not all one colour (a mapped window shows its background, or what lay
 * beneath it, until its program paints) counts as painted. The command is
 * then ended with SIGTERM. Prints the milliseconds on standard output; exits
 * with 1 when no frame appears within ten seconds or the command exits.
 */
#define _POSIX_C_SOURCE 200809L

#include <X11/Xlib.h>
#include <X11/Xutil.h>

#include <signal.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <sys/wait.h>
#include <time.h>
#include <unistd.h>

static double now(void)
{
    struct timespec t;
    clock_gettime(CLOCK_MONOTONIC, &t);
    return t.tv_sec + t.tv_nsec / 1e9;
}

static int ignoreErrors(Display* display, XErrorEvent* error)
{
    (void)display;
    (void)error;
    return 0; /* a window may vanish between listing and reading it */
}

static int contains(const Window* list, unsigned count, Window window)
{
    for (unsigned i = 0; i < count; ++i)
        if (list[i] == window)
            return 1;
    return 0;
}

/* True when the window is viewable and holds more than one colour. */
static int painted(Display* display, Window window)
{
    XWindowAttributes attributes;
    if (!XGetWindowAttributes(display, window, &attributes) || attributes.map_state != IsViewable)
        return 0;
    XImage* image = XGetImage(display, window, 0, 0, (unsigned)attributes.width, (unsigned)attributes.height,
                              AllPlanes, ZPixmap);
    if (image == NULL)
        return 0;
    const unsigned long first = XGetPixel(image, 0, 0);
    int varied = 0;
    for (int y = 0; y < image->height && !varied; ++y)
        for (int x = 0; x < image->width; ++x)
            if (XGetPixel(image, x, y) != first) {
                varied = 1;
                break;
            }
    XDestroyImage(image);
    return varied;
}

int main(int argc, char** argv)
{
    if (argc < 2) {
        fprintf(stderr, "usage: first-frame-probe COMMAND [ARG...]\n");
        return 2;
    }
    Display* display = XOpenDisplay(NULL);
    if (display == NULL) {
        fprintf(stderr, "first-frame-probe: no X display\n");
        return 2;
    }
    XSetErrorHandler(ignoreErrors);
    Window root = DefaultRootWindow(display), parent, *before = NULL;
    unsigned beforeCount = 0;
    XQueryTree(display, root, &root, &parent, &before, &beforeCount);

    const double start = now();
    const pid_t child = fork();
    if (child == 0) {
        execvp(argv[1], argv + 1);
        _exit(127);
    }

    int status = 1;
    while (now() - start < 10.0) {
        if (waitpid(child, NULL, WNOHANG) == child) {
            fprintf(stderr, "first-frame-probe: %s ended before it painted\n", argv[1]);
            return 1;
        }
        Window* windows = NULL;
        unsigned count = 0;
        XQueryTree(display, root, &root, &parent, &windows, &count);
        int found = 0;
        for (unsigned i = 0; i < count && !found; ++i)
            if (!contains(before, beforeCount, windows[i]) && painted(display, windows[i]))
                found = 1;
        if (windows != NULL)
            XFree(windows);
        if (found) {
            printf("%.2f\n", (now() - start) * 1e3);
            status = 0;
            break;
        }
        const struct timespec pause = {0, 200 * 1000};
        nanosleep(&pause, NULL);
    }
    if (status != 0)
        fprintf(stderr, "first-frame-probe: no painted frame from %s within ten seconds\n", argv[1]);
    kill(child, SIGTERM);
    waitpid(child, NULL, 0);
    if (before != NULL)
        XFree(before);
    XCloseDisplay(display);
    return status;
}
