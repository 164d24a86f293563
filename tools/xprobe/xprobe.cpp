// xprobe: looks at and drives top-level X11 windows for end-to-end tests.
//
//   xprobe wait   --pid P [--timeout S]     wait for a mapped, painted window of process P; print its id
//   xprobe shot   --window ID --out F.png   the window's content as PNG
//   xprobe pixel  --window ID X Y           one pixel as RRGGBB
//   xprobe size   --window ID               "W H"
//   xprobe resize --window ID W H [--timeout S]  resize and wait until the window has that size
//   xprobe close  --window ID               the window manager's close request (WM_DELETE_WINDOW)
//   xprobe key    --window ID KEYSYM        a key press and release (KEYSYM as in "Return", "q")
//   xprobe icon   --window ID               the sizes in _NET_WM_ICON, "WxH" each
//   xprobe frame  --window ID               the window manager's frame, "L R T B" (_NET_FRAME_EXTENTS)
//   xprobe title  --window ID               the window's title (WM_NAME)
//   xprobe wm     [--timeout S]             wait until a window manager runs on the display
//
// Exit code 0 on success, 1 with a message on standard error on failure or
// timeout, 2 for a wrong command line.

#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <cairo.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <thread>
#include <vector>

namespace {

// Seconds; used by wait, resize and wm when --timeout is not given.
constexpr double defaultTimeout = 10.0;
constexpr auto pollInterval = std::chrono::milliseconds(50);
// A window whose content stays uniform is taken as painted after this long.
constexpr auto uniformSettle = std::chrono::milliseconds(1000);

// main checks the command against this list before it opens the display. run has no branch for an
// unknown name, so a new command needs both an entry here and a branch there.
const char* const commands[] = {"wait", "shot", "pixel", "size", "resize", "close", "key", "icon", "frame", "wm", "title"};

// Ends a command from any depth: main catches the std::string, prints it after the command's name
// and returns 1. What is thrown must stay a std::string, since main catches no other type.
[[noreturn]] void fail(const std::string& text) { throw text; }

// Windows can vanish while we look at them; such errors only mean "not this one".
int ignoreErrors(Display*, XErrorEvent*) { return 0; }

// A pid or window of 0 stands for "not given"; waitForWindow and needWindow reject it where the
// command needs one.
struct Arguments {
    std::vector<std::string> words;
    long pid = 0;
    Window window = 0;
    double timeout = defaultTimeout;
    std::string out;
};

// Starts at 2, behind the program name and the command. What is not a known option goes to words
// in order, so positional values may stand before or after options: "--window 0x1 800 600" leaves
// words as 800, 600.
Arguments parse(int argc, char** argv) {
    Arguments args;
    for (int i = 2; i < argc; ++i) {
        std::string word = argv[i];
        // Captures i by reference and advances it, so the loop does not read the option's value
        // again as a word.
        auto value = [&]() -> std::string {
            if (i + 1 >= argc) fail("missing value after " + word);
            return argv[++i];
        };
        // The window id is read with base 0, which takes decimal as well as the 0x form that wait
        // prints; the pid is read as decimal.
        if (word == "--pid")
            args.pid = std::strtol(value().c_str(), nullptr, 10);
        else if (word == "--window")
            args.window = static_cast<Window>(std::strtoul(value().c_str(), nullptr, 0));
        else if (word == "--timeout")
            args.timeout = std::strtod(value().c_str(), nullptr);
        else if (word == "--out")
            args.out = value();
        else
            args.words.push_back(word);
    }
    return args;
}

// Returns true when the property exists as CARDINAL with 32-bit items and holds at least one, so
// callers may read values[0] without a further check. The length limit counts 32-bit units, 1 <<
// 20 of them being 4 MiB.
bool readCardinals(Display* display, Window window, Atom property, std::vector<long>& values) {
    Atom type = None;
    int format = 0;
    unsigned long count = 0;
    unsigned long remaining = 0;
    unsigned char* data = nullptr;
    values.clear();
    if (XGetWindowProperty(display, window, property, 0, 1 << 20, False, XA_CARDINAL, &type, &format, &count,
                           &remaining, &data) == Success &&
        data != nullptr && format == 32) {
        // Xlib hands out format 32 items as an array of long, even where long has 64 bits; reading
        // them as 32-bit integers would split the values there.
        const long* items = reinterpret_cast<const long*>(data);
        values.assign(items, items + count);
    }
    // Xlib may have allocated data even when the format did not match, so the release stands
    // outside the check.
    if (data != nullptr) XFree(data);
    return !values.empty();
}

// A viewable window of the process, searched below the root through any
// frames a window manager adds.
Window findWindow(Display* display, Window parent, long pid, Atom pidAtom, int depth) {
    // The ids 0 in here mean "none". The caller starts with the root and depth 0, and the descent
    // stops after depth 3, so four levels below the root are searched.
    Window root = 0;
    Window up = 0;
    Window* children = nullptr;
    unsigned int count = 0;
    if (!XQueryTree(display, parent, &root, &up, &children, &count)) return 0;
    Window found = 0;
    for (unsigned int i = 0; i < count && found == 0; ++i) {
        XWindowAttributes attributes;
        // A window that is not viewable is skipped with its whole subtree; nothing is lost, as a
        // viewable window needs all its ancestors mapped.
        if (!XGetWindowAttributes(display, children[i], &attributes) || attributes.map_state != IsViewable) continue;
        std::vector<long> owner;
        // A match on the window itself comes before its children, so the outermost window carrying
        // the pid on a branch is the one returned. The loop ends at the first find.
        if (readCardinals(display, children[i], pidAtom, owner) && owner[0] == pid)
            found = children[i];
        else if (depth < 3)
            found = findWindow(display, children[i], pid, pidAtom, depth + 1);
    }
    if (children != nullptr) XFree(children);
    return found;
}

// Rows run from top to bottom without padding: pixel (x, y) is at y * width + x. The comparison in
// waitForWindow and the row copy in writePng rely on this.
struct Image {
    int width = 0;
    int height = 0;
    std::vector<std::uint32_t> rgb;  // 0x00RRGGBB
};

// Number of zero bits below the mask's lowest set bit: 0xFF00 gives 8. The test for 0 keeps an
// empty mask from looping forever.
int shiftOf(unsigned long mask) {
    int shift = 0;
    while (mask != 0 && (mask & 1) == 0) {
        mask >>= 1;
        ++shift;
    }
    return shift;
}

// Reads the window in the server's own pixel layout and converts each pixel to 0x00RRGGBB.
// XGetImage reports failure with null, for instance for an unmapped window, once the error handler
// set in main has swallowed the X error.
Image grab(Display* display, Window window) {
    XWindowAttributes attributes;
    if (!XGetWindowAttributes(display, window, &attributes)) fail("no such window");
    XImage* image = XGetImage(display, window, 0, 0, static_cast<unsigned>(attributes.width),
                              static_cast<unsigned>(attributes.height), AllPlanes, ZPixmap);
    if (image == nullptr) fail("cannot read the window's content (is it mapped?)");
    Image result{attributes.width, attributes.height, {}};
    unsigned long masks[3] = {image->red_mask, image->green_mask, image->blue_mask};
    for (int y = 0; y < result.height; ++y)
        for (int x = 0; x < result.width; ++x) {
            unsigned long pixel = XGetPixel(image, x, y);
            std::uint32_t rgb = 0;
            for (unsigned long mask : masks) {
                // Scales a channel of any width to 0..255. With a 5-bit red mask 0xF800 the shift
                // is 11 and maxValue 31, so a value of 16 becomes 16 * 255 / 31 = 131 and 31
                // becomes 255. An empty mask gives 0 rather than a division by zero.
                unsigned long maxValue = mask >> shiftOf(mask);
                unsigned long value = (pixel & mask) >> shiftOf(mask);
                rgb = rgb << 8 | static_cast<std::uint32_t>(maxValue == 0 ? 0 : value * 255 / maxValue);
            }
            result.rgb.push_back(rgb);
        }
    XDestroyImage(image);
    return result;
}

// An image without pixels counts as uniform; the loop then does not run, so front() is not called
// on an empty vector.
bool uniform(const Image& image) {
    for (std::uint32_t pixel : image.rgb)
        if (pixel != image.rgb.front()) return false;
    return true;
}

// One loop with two phases: until window is set it searches for the process's window, afterwards
// it compares successive pictures. A single deadline covers both, and a window that vanishes
// during the second phase ends the command through grab's failure.
void waitForWindow(Display* display, const Arguments& args) {
    if (args.pid <= 0) fail("wait needs --pid");
    Atom pidAtom = XInternAtom(display, "_NET_WM_PID", False);
    auto start = std::chrono::steady_clock::now();
    auto deadline = start + std::chrono::duration<double>(args.timeout);
    Window window = 0;
    std::chrono::steady_clock::time_point seen;
    Image previous;
    for (;;) {
        auto now = std::chrono::steady_clock::now();
        // The state of window tells which phase ran out of time, and so which message fits.
        if (now > deadline)
            fail(window == 0 ? "no mapped window of process " + std::to_string(args.pid) + " appeared"
                             : "the window of process " + std::to_string(args.pid) + " was not painted");
        if (window == 0) {
            window = findWindow(display, DefaultRootWindow(display), args.pid, pidAtom, 0);
            // Last set in the round that finds the window, so uniformSettle counts from the find.
            seen = now;
        } else {
            // Painted: the content holds still between two looks and is not
            // one colour, or has held still for a while.
            Image current = grab(display, window);
            // previous starts empty, so the first picture cannot count as still and at least two
            // are taken. A window with several colours can pass at the second look, about 50 ms
            // after the first; a one-coloured one has to wait until more than 1000 ms have passed
            // since the find.
            bool still = current.rgb == previous.rgb && !current.rgb.empty();
            if (still && (!uniform(current) || now - seen > uniformSettle)) break;
            previous = std::move(current);
        }
        std::this_thread::sleep_for(pollInterval);
    }
    std::printf("0x%lx\n", window);
}

Window needWindow(const Arguments& args) {
    if (args.window == 0) fail("this command needs --window ID");
    return args.window;
}

// index counts from 0 among the positional words. Text that is no number reads as 0, which resize
// then refuses as a size.
int numberArgument(const Arguments& args, std::size_t index, const char* what) {
    if (index >= args.words.size()) fail(std::string("missing ") + what);
    return std::atoi(args.words[index].c_str());
}

void writePng(const Image& image, const std::string& path) {
    if (path.empty()) fail("shot needs --out file.png");
    // RGB24 keeps each pixel in a 32-bit word in the machine's byte order with the top byte
    // unused, the same layout as Image::rgb, so rows can be copied unconverted.
    cairo_surface_t* surface = cairo_image_surface_create(CAIRO_FORMAT_RGB24, image.width, image.height);
    // Cairo requires a flush before its memory is touched directly and the mark_dirty call after
    // it.
    cairo_surface_flush(surface);
    unsigned char* data = cairo_image_surface_get_data(surface);
    // Cairo may pad its rows, so the stride can exceed width * 4 and the copy goes row by row.
    int stride = cairo_image_surface_get_stride(surface);
    for (int y = 0; y < image.height; ++y)
        std::memcpy(data + static_cast<std::size_t>(y) * stride, &image.rgb[static_cast<std::size_t>(y) * image.width],
                    static_cast<std::size_t>(image.width) * 4);
    cairo_surface_mark_dirty(surface);
    cairo_status_t status = cairo_surface_write_to_png(surface, path.c_str());
    // Released before the status check, because fail throws and would skip it.
    cairo_surface_destroy(surface);
    if (status != CAIRO_STATUS_SUCCESS) fail("cannot write " + path + ": " + cairo_status_to_string(status));
}

void resize(Display* display, const Arguments& args) {
    Window window = needWindow(args);
    int width = numberArgument(args, 0, "width");
    int height = numberArgument(args, 1, "height");
    // Checked before the casts to unsigned, which would turn a negative size into a huge one.
    if (width <= 0 || height <= 0) fail("the size must be positive");
    XResizeWindow(display, window, static_cast<unsigned>(width), static_cast<unsigned>(height));
    XFlush(display);
    auto deadline = std::chrono::steady_clock::now() + std::chrono::duration<double>(args.timeout);
    for (;;) {
        XWindowAttributes attributes;
        if (!XGetWindowAttributes(display, window, &attributes)) fail("no such window");
        // The size is asked of the server instead of assumed, since a window manager may delay,
        // alter or refuse the request.
        if (attributes.width == width && attributes.height == height) return;
        if (std::chrono::steady_clock::now() > deadline) fail("the window did not take the new size");
        std::this_thread::sleep_for(pollInterval);
    }
}

// Follows the ICCCM form: a WM_PROTOCOLS message with the protocol's atom first and a timestamp
// second. Success means the message was sent; the program decides what to do with it, and nothing
// here waits for the window to go.
void sendClose(Display* display, const Arguments& args) {
    XEvent event{};
    event.xclient.type = ClientMessage;
    event.xclient.window = needWindow(args);
    event.xclient.message_type = XInternAtom(display, "WM_PROTOCOLS", False);
    event.xclient.format = 32;
    event.xclient.data.l[0] = static_cast<long>(XInternAtom(display, "WM_DELETE_WINDOW", False));
    event.xclient.data.l[1] = CurrentTime;
    if (!XSendEvent(display, event.xclient.window, False, NoEventMask, &event)) fail("cannot send to the window");
}

// Sends the events straight to the window, whatever has the keyboard focus. They carry X's mark
// for sent events, which some programs ignore.
void sendKey(Display* display, const Arguments& args) {
    if (args.words.empty()) fail("key needs a key name");
    KeySym symbol = XStringToKeysym(args.words[0].c_str());
    if (symbol == NoSymbol) fail("unknown key " + args.words[0]);
    XEvent event{};
    event.xkey.type = KeyPress;
    event.xkey.window = needWindow(args);
    event.xkey.root = DefaultRootWindow(display);
    event.xkey.keycode = XKeysymToKeycode(display, symbol);
    event.xkey.same_screen = True;
    event.xkey.time = CurrentTime;
    XSendEvent(display, event.xkey.window, True, KeyPressMask, &event);
    // The same event is reused, so the release carries the keycode of the press.
    event.xkey.type = KeyRelease;
    XSendEvent(display, event.xkey.window, True, KeyReleaseMask, &event);
}

void printIcons(Display* display, const Arguments& args) {
    std::vector<long> data;
    if (!readCardinals(display, needWindow(args), XInternAtom(display, "_NET_WM_ICON", False), data))
        fail("the window has no _NET_WM_ICON");
    std::string sizes;
    // The property is a run of icons, each a width, a height and then width * height pixels. For
    // 16x16 followed by 32x32, at goes from 0 to 258 and then to 1284, the end. The condition asks
    // for two more items so that both sizes can be read.
    for (std::size_t at = 0; at + 2 <= data.size();) {
        long width = data[at];
        long height = data[at + 1];
        sizes += (sizes.empty() ? "" : " ") + std::to_string(width) + "x" + std::to_string(height);
        at += 2 + static_cast<std::size_t>(width * height);
    }
    std::printf("%s\n", sizes.c_str());
}

void printFrame(Display* display, const Arguments& args) {
    std::vector<long> extents;
    if (!readCardinals(display, needWindow(args), XInternAtom(display, "_NET_FRAME_EXTENTS", False), extents) ||
        extents.size() != 4)
        fail("the window has no _NET_FRAME_EXTENTS");
    // The property's own order is left, right, top, bottom, so the values are printed as they
    // come.
    std::printf("%ld %ld %ld %ld\n", extents[0], extents[1], extents[2], extents[3]);
}

void printTitle(Display* display, const Arguments& args) {
    char* name = nullptr;
    if (!XFetchName(display, needWindow(args), &name) || name == nullptr) fail("the window has no WM_NAME");
    std::printf("%s\n", name);
    // Xlib allocated the name, and the caller has to free it.
    XFree(name);
}

// Polls the root window for the property in which an EWMH window manager announces itself. A
// missing property, or one of another type, gives a count of 0 and the wait goes on.
void waitForWindowManager(Display* display, const Arguments& args) {
    Atom check = XInternAtom(display, "_NET_SUPPORTING_WM_CHECK", False);
    auto deadline = std::chrono::steady_clock::now() + std::chrono::duration<double>(args.timeout);
    for (;;) {
        Atom type = None;
        int format = 0;
        unsigned long count = 0;
        unsigned long remaining = 0;
        unsigned char* data = nullptr;
        bool running = XGetWindowProperty(display, DefaultRootWindow(display), check, 0, 1, False, XA_WINDOW, &type,
                                          &format, &count, &remaining, &data) == Success &&
                       count == 1;
        if (data != nullptr) XFree(data);
        if (running) return;
        if (std::chrono::steady_clock::now() > deadline) fail("no window manager started");
        std::this_thread::sleep_for(pollInterval);
    }
}

void run(Display* display, const std::string& command, const Arguments& args) {
    if (command == "wait") {
        waitForWindow(display, args);
    } else if (command == "shot") {
        // needWindow and grab run before writePng, so a missing window is reported ahead of a
        // missing --out.
        writePng(grab(display, needWindow(args)), args.out);
    } else if (command == "pixel") {
        Image image = grab(display, needWindow(args));
        int x = numberArgument(args, 0, "x");
        int y = numberArgument(args, 1, "y");
        // Guards the index below: in a window 3 wide, point (2, 1) is element 5, and x = 3 would
        // already read from the next row.
        if (x < 0 || y < 0 || x >= image.width || y >= image.height) fail("the point is outside the window");
        std::printf("%06X\n", image.rgb[static_cast<std::size_t>(y) * image.width + x]);
    } else if (command == "size") {
        XWindowAttributes attributes;
        if (!XGetWindowAttributes(display, needWindow(args), &attributes)) fail("no such window");
        std::printf("%d %d\n", attributes.width, attributes.height);
    } else if (command == "resize") {
        resize(display, args);
    } else if (command == "close") {
        sendClose(display, args);
    } else if (command == "key") {
        sendKey(display, args);
    } else if (command == "icon") {
        printIcons(display, args);
    } else if (command == "frame") {
        printFrame(display, args);
    } else if (command == "wm") {
        waitForWindowManager(display, args);
    } else if (command == "title") {
        printTitle(display, args);
    }
    // close and key merely queue their events; this waits until the server has handled them before
    // main closes the connection. False keeps events already received in the queue.
    XSync(display, False);
}

}  // namespace

int main(int argc, char** argv) {
    bool known = false;
    // argc is tested first, so argv[1] is not compared when no command was given.
    for (const char* name : commands) known = known || (argc >= 2 && std::strcmp(argv[1], name) == 0);
    if (!known) {
        std::fprintf(stderr, "usage: xprobe wait|shot|pixel|size|resize|close|key|icon|frame|wm|title [options]\n");
        return 2;
    }
    std::string command = argv[1];
    // Declared outside the try block so that the handler can close it; it is still null when
    // parsing or opening failed.
    Display* display = nullptr;
    try {
        Arguments args = parse(argc, argv);
        display = XOpenDisplay(nullptr);
        if (display == nullptr) fail("cannot open the display");
        // Xlib's default handler ends the process on an X error. With this one in place before
        // run, failed calls return to their callers, which report them through fail or move on to
        // the next window.
        XSetErrorHandler(ignoreErrors);
        run(display, command, args);
    } catch (const std::string& failure) {
        std::fprintf(stderr, "xprobe %s: %s\n", command.c_str(), failure.c_str());
        if (display != nullptr) XCloseDisplay(display);
        return 1;
    }
    XCloseDisplay(display);
    return 0;
}
