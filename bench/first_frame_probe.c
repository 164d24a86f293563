/*
 * first-frame-probe COMMAND [ARG...]: milliseconds from process start to the
 * first painted frame of the first window that COMMAND creates.
 *
 * The probe paints the root window black, listens for the creation of
 * top-level windows, starts the clock just before the fork and then polls a
 * single pixel, (2, 2), of every new window in a loop: one 1 by 1 GetImage
 * round trip each, with a pause of a tenth of a millisecond between rounds.
 * Until its program puts a frame on screen a window shows black there (what
 * lies beneath it, or a black background); the first frame of both programs
 * that the start-up benchmark compares is white at that pixel. The command is
 * then ended with SIGTERM. Prints the milliseconds on standard output; exits
 * with 1 when no frame appears within ten seconds or the command exits.
 */
#define _POSIX_C_SOURCE 200809L

#include <X11/Xlib.h>
#include <X11/Xutil.h>

#include <signal.h>
#include <stdio.h>
#include <stdlib.h>
#include <sys/wait.h>
#include <time.h>
#include <unistd.h>

enum { probeX = 2, probeY = 2, maxWindows = 64 };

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
    return 0; /* a window that is not viewable yet, or has gone again */
}

/* True when the probe pixel of the window is on screen and white. */
static int painted(Display* display, Window window)
{
    XImage* image = XGetImage(display, window, probeX, probeY, 1, 1, AllPlanes, ZPixmap);
    if (image == NULL)
        return 0;
    const unsigned long pixel = XGetPixel(image, 0, 0);
    XDestroyImage(image);
    return pixel == WhitePixel(display, DefaultScreen(display));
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
    const Window root = DefaultRootWindow(display);
    XSetWindowBackground(display, root, BlackPixel(display, DefaultScreen(display)));
    XClearWindow(display, root);
    XSelectInput(display, root, SubstructureNotifyMask);
    XSync(display, False);

    const double start = now();
    const pid_t child = fork();
    if (child == 0) {
        execvp(argv[1], argv + 1);
        _exit(127);
    }

    Window windows[maxWindows];
    int count = 0;
    int status = 1;
    while (status != 0 && now() - start < 10.0) {
        if (waitpid(child, NULL, WNOHANG) == child) {
            fprintf(stderr, "first-frame-probe: %s ended before it painted\n", argv[1]);
            return 1;
        }
        while (XPending(display) > 0) {
            XEvent event;
            XNextEvent(display, &event);
            if (event.type == CreateNotify && count < maxWindows)
                windows[count++] = event.xcreatewindow.window;
        }
        for (int i = 0; i < count && status != 0; ++i)
            if (painted(display, windows[i])) {
                printf("%.2f\n", (now() - start) * 1e3);
                status = 0;
            }
        if (status != 0) {
            const struct timespec pause = {0, 100 * 1000};
            nanosleep(&pause, NULL);
        }
    }
    if (status != 0)
        fprintf(stderr, "first-frame-probe: no painted frame from %s within ten seconds\n", argv[1]);
    kill(child, SIGTERM);
    waitpid(child, NULL, 0);
    XCloseDisplay(display);
    return status;
}
