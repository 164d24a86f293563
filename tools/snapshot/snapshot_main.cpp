// nodvarel-snapshot: the main window's picture, without a window.
//
// Runs the application's computation phase on a topology file, paints the
// main window procedure into an offscreen window of the chosen size and
// saves the result as PNG or SVG. It needs no display.

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <optional>
#include <string>

#include "app/computation_phase.h"
#include "app/example_folder.h"
#include "app/run_result.h"
#include "display/main_window.h"
#include "display/picture_map.h"
#include "nodvarel_version.h"
#include "platform/offscreen.h"
#include "topology/replacing_file.h"

namespace {

// The defaults and limits named in this text are written by hand, so a change to the members of
// Options or to the exit codes has to be repeated here.
const char usage[] =
    "Usage: nodvarel-snapshot [--file TOPOLOGY] [--weight W] [--seed N] [--size WxH] [--out FILE]\n"
    "                         [--reports DIR] [--map FILE.json]\n"
    "\n"
    "Computes the spanning tree and the three multicast trees of a topology file,\n"
    "exactly as nodvarel does at start, and saves the picture of its main window\n"
    "as a PNG or SVG file, without opening a window.\n"
    "\n"
    "  --file TOPOLOGY  topology file to read (default: network.txt): .gml, .edges\n"
    "                   or a weight matrix, as for nodvarel. The reports are\n"
    "                   written beside it, as nodvarel writes them.\n"
    "  --reports DIR    write the reports into the folder DIR instead. When the\n"
    "                   folder cannot be written, they go to nodvarel's per-user\n"
    "                   folder ($XDG_DATA_HOME/nodvarel or ~/.local/share/nodvarel)\n"
    "                   and the tool says so.\n"
    "  --weight W       link weights of a GML file or an edge list: km, hops or\n"
    "                   an edge attribute, as for nodvarel.\n"
    "  --seed N         seed the random groups with N instead of the clock, so\n"
    "                   that the same N draws the same three groups again.\n"
    "  --size WxH       picture size in pixels (default: 900x600, the client area\n"
    "                   of the 900 by 600 main window when it has no frame).\n"
    "  --out FILE       picture to write, FILE.png or FILE.svg\n"
    "                   (default: nodvarel-snapshot.png).\n"
    "  --map FILE.json  also write what the picture shows, in its pixels: per\n"
    "                   panel its title, frame, nodes (number, name, centre,\n"
    "                   radius), every text with its kind and box, its tree,\n"
    "                   members, source and tree kind.\n"
    "  --help           show this text.\n"
    "  --version        show the version.\n"
    "\n"
    "Every file is replaced whole or not at all. Exit code 0 when the picture\n"
    "and the reports were written, 1 when the topology cannot be loaded or the\n"
    "picture or a report cannot be written, 2 for a wrong command line.\n";

// The command line after checking. An empty map means that none is written, and a seed without a
// value is told apart from the valid seed 0. The kind is not an option of its own: parseOptions
// derives it from the ending of out.
struct Options {
    std::string file = topologyFileName;
    std::string weight;
    std::optional<unsigned> seed;
    int width = mainWindowWidth;
    int height = mainWindowHeight;
    std::string out = "nodvarel-snapshot.png";
    std::string reports;
    std::string map;
    offscreen::SurfaceKind kind = offscreen::SurfaceKind::Image;
};

// The limit for each side, not for the area. The message for --size spells the number out, so both
// change together.
constexpr int largestSide = 16384;

// Exit code 2 is kept for a wrong command line, apart from the 1 of a run that failed.
[[noreturn]] void commandLineError(const std::string& message)
{
    std::fprintf(stderr, "nodvarel-snapshot: %s\nTry 'nodvarel-snapshot --help'.\n", message.c_str());
    std::exit(2);
}

// std::exit does not run the destructors of the callers' local objects. main calls this only
// before a picture or map file is opened; the functions that write those return a text instead.
[[noreturn]] void failure(const std::string& message)
{
    std::fprintf(stderr, "nodvarel-snapshot: %s\n", message.c_str());
    std::exit(1);
}

// The text must be longer than the suffix, so a bare ".png" is refused as a file without a name.
// Case counts: "a.PNG" does not end with ".png".
bool endsWith(const std::string& text, const char* suffix)
{
    const std::size_t length = std::strlen(suffix);
    return text.size() > length && text.compare(text.size() - length, length, suffix) == 0;
}

// Accepts plain decimal digits only, and gives no value for anything else, an empty text included.
std::optional<unsigned long> parseNumber(const char* text)
{
    // strtoul itself would skip leading white space and take a sign, turning "-1" into a huge
    // number, so the first character must be a digit.
    if (*text < '0' || *text > '9')
        return std::nullopt;
    char* end = nullptr;
    errno = 0;
    const unsigned long value = std::strtoul(text, &end, 10);
    // errno catches a number too large for unsigned long; the end check catches trailing
    // characters, as in "12a", where the conversion stops at the a.
    if (errno != 0 || *end != '\0')
        return std::nullopt;
    return value;
}

// Reads the arguments from left to right and ends the program at the first mistake, so a --help
// after a wrong option is not reached. When an option is repeated, its last value counts.
Options parseOptions(int argc, char** argv)
{
    Options options;
    for (int i = 1; i < argc; ++i) {
        const std::string option = argv[i];
        if (option == "--help" || option == "-h") {
            std::fputs(usage, stdout);
            std::exit(0);
        }
        if (option == "--version") {
            std::printf("nodvarel-snapshot %s\n", NODVAREL_VERSION);
            std::exit(0);
        }
        // Unknown names are refused before a value is looked for, so a misspelt last option is not
        // reported as lacking one. It also leaves --out as the only option for the final else
        // below; a new option needs both this list and a branch.
        if (option != "--file" && option != "--weight" && option != "--seed" && option != "--size" &&
            option != "--out" && option != "--reports" && option != "--map")
            commandLineError("unknown option '" + option + "'");
        if (i + 1 == argc)
            commandLineError(option + " needs a value");
        // The next argument is taken as the value whatever it looks like, even when it begins with
        // dashes, and the loop then skips it.
        const char* value = argv[++i];

        if (option == "--file") {
            options.file = value;
        } else if (option == "--weight") {
            if (*value == '\0')
                commandLineError("--weight needs a value: km, hops or the name of an edge attribute");
            options.weight = value;
        } else if (option == "--seed") {
            const auto seed = parseNumber(value);
            // unsigned long can be wider than unsigned, so the range is checked before the cast,
            // which would otherwise cut a larger number down silently.
            if (!seed || *seed > 0xFFFFFFFFul)
                commandLineError(std::string("--seed needs a number from 0 to 4294967295, not '") + value + "'");
            options.seed = static_cast<unsigned>(*seed);
        } else if (option == "--size") {
            const std::string size = value;
            const std::size_t by = size.find('x');
            // "900x600" splits at index 3 into "900" and "600". Without an x the height has no
            // value and the size is refused; in "900x600x2" the second part is "600x2", which
            // parseNumber refuses.
            const auto width = parseNumber(size.substr(0, by).c_str());
            const auto height = by == std::string::npos ? std::nullopt : parseNumber(size.substr(by + 1).c_str());
            if (!width || !height || *width < 1 || *height < 1 || *width > largestSide || *height > largestSide)
                commandLineError("--size needs WIDTHxHEIGHT in pixels, each 1 to 16384, not '" + size + "'");
            options.width = static_cast<int>(*width);
            options.height = static_cast<int>(*height);
        } else if (option == "--reports") {
            if (*value == '\0')
                commandLineError("--reports needs a folder");
            options.reports = value;
        } else if (option == "--map") {
            if (!endsWith(value, ".json"))
                commandLineError(std::string("--map must name a .json file, not '") + value + "'");
            options.map = value;
        } else {
            options.out = value;
        }
    }
    // Judged after the loop, so that only the final name counts, be it the default or the last
    // --out given.
    if (endsWith(options.out, ".svg"))
        options.kind = offscreen::SurfaceKind::Svg;
    else if (!endsWith(options.out, ".png"))
        commandLineError("--out must name a .png or .svg file, not '" + options.out + "'");
    return options;
}

// Paints the window procedure into an offscreen window and writes the
// picture through the replacing writer. Returns an empty text, or why the
// picture could not be written.
std::string writePicture(const Options& options, MainWindowState& shown)
{
    const bool svg = options.kind == offscreen::SurfaceKind::Svg;
    try {
        ReplacingFile picture(options.out);
        // An SVG window is given the file's stream when it is created, while a PNG is encoded into
        // the stream after painting. The ReplacingFile is therefore declared first and outlives
        // the window.
        HWND window = svg ? offscreen::createSvgWindow(mainWindowClassName, options.width, options.height,
                                                       picture.stream(), &shown)
                          : offscreen::createWindow(mainWindowClassName, options.width, options.height,
                                                   offscreen::SurfaceKind::Image, nullptr, &shown);
        if (window == nullptr)
            return "cannot create a " + std::to_string(options.width) + "x" + std::to_string(options.height) +
                   " picture";
        offscreen::keepJournal(window, false);
        offscreen::paint(window);
        // For SVG there is nothing to save here, and the short circuit keeps savePng from being
        // called.
        const bool pngSaved = svg || offscreen::savePng(window, picture.stream());
        offscreen::destroyWindow(window);  // finishes an SVG document
        // A failed write is told with the system's reason by commit; a PNG
        // that could not be made for another reason replaces nothing.
        if (!pngSaved && picture.stream())
            return options.out + ": cannot be written: the PNG could not be encoded";
        // Must follow destroyWindow, since an SVG document is complete only then. The returns
        // above leave without a commit.
        picture.commit();
    } catch (const WriteFailure& failure) {
        return failure.what();
    }
    return {};
}

// Writes what the picture shows through the replacing writer. Returns an
// empty text, or why it could not be written.
std::string writeMap(const Options& options, const WindowInput& input)
{
    try {
        ReplacingFile file(options.map);
        // The map gets the same width and height as the picture, so its pixel positions fit that
        // picture.
        file.stream() << pictureMapJson(input, options.width, options.height);
        file.commit();
    } catch (const WriteFailure& failure) {
        return failure.what();
    }
    return {};
}

}  // namespace

int main(int argc, char** argv)
{
    const Options options = parseOptions(argc, argv);

    // Comes before writePicture, which creates its window by this class's name.
    if (!registerMainWindowClass(nullptr))
        failure("cannot register the window class");
    // The reports are dealt with in this step, before any painting, so a picture that fails later
    // does not undo them.
    const RunResult run = computationPhase(options.file, options.weight, options.seed,
                                           {options.reports, reportsFallbackFolder().string()});
    const PhaseReport& report = run.report;
    // Printed before the failure check, because failure ends the program and the notes would be
    // lost.
    for (const std::string& note : report.notes)
        std::fprintf(stderr, "nodvarel-snapshot: %s: %s\n", options.file.c_str(), note.c_str());
    if (!report.failure.empty())
        failure(options.file + ": " + report.failure);
    // Holds the one input that both the picture and the map are made from, so the two show the
    // same run.
    MainWindowState shown(windowInputOf(run));

    std::string pictureFailure = writePicture(options, shown);
    // The map is tried only once the picture is written. Its failure goes into the same text and
    // so leads to exit code 1 as well.
    if (pictureFailure.empty() && !options.map.empty())
        pictureFailure = writeMap(options, shown.shown());
    if (!pictureFailure.empty())
        std::fprintf(stderr, "nodvarel-snapshot: %s\n", pictureFailure.c_str());

    // What is said about the reports is what happened to them; the notes
    // above have named each that failed, and a folder that could not be written.
    const std::string topology = describedTopology(options.file, report);
    const std::string folder = reportFolderOf(report);
    // True only when at least one report was written and none failed; a run without any report
    // counts as failed.
    const bool reportsWritten = report.reportFailures.empty() && !report.reportsWritten.empty();
    if (pictureFailure.empty() && reportsWritten)
        std::printf("nodvarel-snapshot: wrote %s (%dx%d); the reports of %s are in %s\n", options.out.c_str(),
                    options.width, options.height, topology.c_str(), folder.c_str());
    else if (pictureFailure.empty())
        std::printf("nodvarel-snapshot: wrote %s (%dx%d)\n", options.out.c_str(), options.width, options.height);
    // Partial results go to stderr. With three reports written and one failed, the picture's line
    // still goes to stdout and "3 of 4 reports were written" follows here. The last branch names
    // the folder when the line on stdout was left out because of the picture.
    if (report.reportsWritten.empty())
        std::fprintf(stderr, "nodvarel-snapshot: %s: no report was written\n", topology.c_str());
    else if (!reportsWritten)
        std::fprintf(stderr, "nodvarel-snapshot: %s: %zu of %zu reports were written, in %s\n", topology.c_str(),
                     report.reportsWritten.size(), report.reportsWritten.size() + report.reportFailures.size(),
                     folder.c_str());
    else if (!pictureFailure.empty())
        std::fprintf(stderr, "nodvarel-snapshot: the reports of %s are in %s\n", topology.c_str(), folder.c_str());
    return pictureFailure.empty() && reportsWritten ? 0 : 1;
}
