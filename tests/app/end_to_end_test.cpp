// The real nodvarel, started in a scratch directory under the test's X
// server: reports, the picture on screen, resizing, closing, and the runs
// without a topology file and without a display. xprobe finds, shoots,
// resizes and closes the window from outside, as a user and a window
// manager would.

#include <gtest/gtest.h>

#include <cairo.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "app_test_support.h"
#include "child_process.h"
#include "layout/bundled_map.h"
#include "layout/network_map.h"
#include "tests/support/test_files.h"
#include "topology/load_topology.h"
#include "nodvarel_version.h"

namespace fs = std::filesystem;
using namespace std::chrono_literals;
using apptest::ChildProcess;
using apptest::readFile;
using apptest::readLines;
using apptest::runProgram;

namespace {

const char* const reportNames[] = {"network_kruskal.txt", "network_broadcast1.txt", "network_broadcast2.txt",
                                   "network_broadcast3.txt"};

// A screenshot read back from PNG.
class Picture {
public:
    explicit Picture(const fs::path& png) : surface(cairo_image_surface_create_from_png(png.c_str())) {}
    ~Picture() { cairo_surface_destroy(surface); }
    Picture(const Picture&) = delete;
    Picture& operator=(const Picture&) = delete;

    bool valid() const { return cairo_surface_status(surface) == CAIRO_STATUS_SUCCESS; }
    int width() const { return cairo_image_surface_get_width(surface); }
    int height() const { return cairo_image_surface_get_height(surface); }

    std::uint32_t rgb(int x, int y) const
    {
        if (x < 0 || y < 0 || x >= width() || y >= height())
            return 0xFFFFFFFF;
        cairo_surface_flush(surface);
        const unsigned char* row = cairo_image_surface_get_data(surface) + y * cairo_image_surface_get_stride(surface);
        return reinterpret_cast<const std::uint32_t*>(row)[x] & 0xFFFFFF;
    }

    // True when a pixel within two of (x, y) passes the test.
    bool near(double x, double y, const std::function<bool(std::uint32_t)>& matches) const
    {
        const int cx = static_cast<int>(std::lround(x));
        const int cy = static_cast<int>(std::lround(y));
        for (int dy = -2; dy <= 2; ++dy) {
            for (int dx = -2; dx <= 2; ++dx) {
                if (matches(rgb(cx + dx, cy + dy)))
                    return true;
            }
        }
        return false;
    }

private:
    cairo_surface_t* surface;
};

// Colour tests that allow for smoothed edges: the named channels high, the others low.
bool cyanish(std::uint32_t c) { return (c >> 16) < 100 && ((c >> 8) & 0xFF) > 200 && (c & 0xFF) > 200; }
bool greenish(std::uint32_t c) { return (c >> 16) < 100 && ((c >> 8) & 0xFF) > 200 && (c & 0xFF) < 100; }
bool blueish(std::uint32_t c) { return (c >> 16) < 100 && ((c >> 8) & 0xFF) < 100 && (c & 0xFF) > 200; }
bool reddish(std::uint32_t c) { return (c >> 16) > 200 && ((c >> 8) & 0xFF) < 100 && (c & 0xFF) < 100; }
bool darkish(std::uint32_t c) { return (c >> 16) < 140 && ((c >> 8) & 0xFF) < 140 && (c & 0xFF) < 140; }

const std::function<bool(std::uint32_t)> treeColour[3] = {greenish, blueish, reddish};

struct PanelOrigin {
    int x;
    int y;
};
constexpr PanelOrigin panelOf[4] = {{0, 0}, {600, 0}, {0, 400}, {600, 400}};

// "a - b : w" of a report: the two 0-based ends.
std::pair<int, int> edgeOf(const std::string& line)
{
    std::istringstream in(line);
    int a = 0, b = 0;
    char dash = 0;
    in >> a >> dash >> b;
    return {a - 1, b - 1};
}

class EndToEnd : public ::testing::Test {
protected:
    void SetUp() override
    {
        if (std::getenv("DISPLAY") == nullptr)
            GTEST_SKIP() << "needs an X server (make test runs the tests under xvfb-run)";
    }

    void copyExampleNetwork() { fs::copy_file(fs::path(NODVAREL_SOURCE_DIR) / "examples/network.txt", scratch / "network.txt"); }

    void start(const std::vector<std::string>& arguments = {},
               const std::vector<std::pair<std::string, std::string>>& environment = {})
    {
        std::vector<std::string> argv{NODVAREL_APP};
        argv.insert(argv.end(), arguments.begin(), arguments.end());
        app = std::make_unique<ChildProcess>(argv, scratch.path(), scratch / "stdout.txt", scratch / "stderr.txt", true,
                                             environment);
    }

    std::string xprobe(const std::vector<std::string>& arguments)
    {
        std::vector<std::string> argv{NODVAREL_XPROBE};
        argv.insert(argv.end(), arguments.begin(), arguments.end());
        const apptest::RunResult result = runProgram(argv, 20s);
        EXPECT_EQ(result.exitCode, 0) << "xprobe " << arguments.front();
        std::string output = result.output;
        while (!output.empty() && (output.back() == '\n' || output.back() == ' '))
            output.pop_back();
        return output;
    }

    std::string waitForWindow() { return xprobe({"wait", "--pid", std::to_string(app->pid()), "--timeout", "15"}); }

    // The window's title once it reads expected, or as it reads after 5 s.
    std::string titleOnceItIs(const std::string& window, const std::string& expected)
    {
        std::string title;
        for (int attempt = 0; attempt < 50 && (title = xprobe({"title", "--window", window})) != expected; ++attempt)
            std::this_thread::sleep_for(100ms);
        return title;
    }

    std::unique_ptr<Picture> shot(const std::string& window)
    {
        const fs::path png = scratch / ("shot" + std::to_string(++shots) + ".png");
        xprobe({"shot", "--window", window, "--out", png.string()});
        return std::make_unique<Picture>(png);
    }

    // Takes screenshots until one passes the check (the window paints after
    // it is mapped or resized), at most for a few seconds.
    std::unique_ptr<Picture> shotWhen(const std::string& window, const std::function<bool(const Picture&)>& ready)
    {
        std::unique_ptr<Picture> picture;
        for (int attempt = 0; attempt < 50; ++attempt) {
            picture = shot(window);
            if (picture->valid() && ready(*picture))
                break;
            std::this_thread::sleep_for(100ms);
        }
        return picture;
    }

    // Where a canvas point lies in a picture of the given size.
    static double toX(const Picture& p, double x) { return x * p.width() / 1200.0; }
    static double toY(const Picture& p, double y) { return y * p.height() / 800.0; }

    // The trees of the reports named after base, at their places on the
    // map in the picture, in their colours.
    void expectTreesInTheirColours(const Picture& picture, const NetworkMap& map = bundledNetworkMap(),
                                   const std::string& base = "network")
    {
        auto centre = [&](int node, PanelOrigin panel) {
            return std::pair<double, double>{toX(picture, map.centres[node].x + panel.x),
                                             toY(picture, map.centres[node].y + panel.y)};
        };
        // Some point along the segment shows the colour (labels and crossing lines may cover others).
        auto segmentShows = [&](int a, int b, PanelOrigin panel, const std::function<bool(std::uint32_t)>& colour) {
            const auto [ax, ay] = centre(a, panel);
            const auto [bx, by] = centre(b, panel);
            int hits = 0;
            for (double t : {0.3, 0.4, 0.5, 0.6, 0.7})
                hits += picture.near(ax + t * (bx - ax), ay + t * (by - ay), colour);
            return hits >= 2;
        };

        const std::vector<std::string> kruskal = readLines(scratch / (base + "_kruskal.txt"));
        ASSERT_GE(kruskal.size(), 2u) << "edges and the total";
        for (std::size_t e = 0; e + 1 < kruskal.size(); ++e) {
            const auto [a, b] = edgeOf(kruskal[e]);
            EXPECT_TRUE(segmentShows(a, b, panelOf[0], cyanish)) << "spanning tree edge " << kruskal[e];
        }
        for (int k = 0; k < 3; ++k) {
            const std::vector<std::string> report = readLines(scratch / (base + "_broadcast" + std::to_string(k + 1) + ".txt"));
            ASSERT_GE(report.size(), 3u);
            const int source = std::stoi(report[2].substr(std::string("SourceNode: ").size())) - 1;
            const auto [sx, sy] = centre(source, panelOf[k + 1]);
            EXPECT_TRUE(treeColour[k](picture.rgb(static_cast<int>(sx), static_cast<int>(sy))))
                << "source disc of tree " << k + 1 << " on node " << source + 1;
            for (std::size_t line = 3; line < report.size(); ++line) {
                const auto [a, b] = edgeOf(report[line]);
                EXPECT_TRUE(segmentShows(a, b, panelOf[k + 1], treeColour[k])) << "tree " << k + 1 << " edge " << report[line];
            }
        }
        EXPECT_TRUE(picture.near(toX(picture, 10), toY(picture, 200), darkish)) << "frame of panel 1";
        EXPECT_TRUE(picture.near(toX(picture, 1190), toY(picture, 730), darkish)) << "frame of panel 4";
    }

    std::string closeAndWait(const std::string& window, int& exitCode)
    {
        xprobe({"close", "--window", window});
        exitCode = app->wait(15s);
        return readFile(scratch / "stderr.txt");
    }

    apptest::ScratchDirectory scratch;
    std::unique_ptr<ChildProcess> app;
    int shots = 0;
};

TEST_F(EndToEnd, BundledNetworkShowsItsTreesRepaintsOnResizeAndClosesWithZero)
{
    copyExampleNetwork();
    start();
    const std::string window = waitForWindow();
    ASSERT_FALSE(window.empty());

    for (const char* report : reportNames)
        EXPECT_TRUE(fs::exists(scratch / report)) << report;

    // Painted through: white at the top-left and bottom-right corners, and
    // panel 1's frame. Until a paint has fully reached the screen, part of
    // the window may still be black.
    const auto painted = [](const Picture& p) {
        return p.rgb(p.width() * 4 / 1200, p.height() * 4 / 800) == 0xFFFFFF &&
               p.rgb(p.width() * 1196 / 1200, p.height() * 796 / 800) == 0xFFFFFF &&
               p.near(p.width() * 10 / 1200.0, p.height() * 200 / 800.0, darkish);
    };
    EXPECT_EQ(xprobe({"title", "--window", window}), "nodvarel - multicast distribution trees");
    const std::unique_ptr<Picture> first = shotWhen(window, painted);
    ASSERT_TRUE(first->valid());
    EXPECT_EQ(first->width(), 900);
    EXPECT_EQ(first->height(), 600);
    expectTreesInTheirColours(*first);

    // Larger: the whole client area is painted anew at the new scale,
    // including the part the window did not have before.
    xprobe({"resize", "--window", window, "1200", "800"});
    const auto repainted = [&](const Picture& p) {
        return p.width() == 1200 && p.height() == 800 && painted(p) && p.near(1190, 730, darkish);
    };
    const std::unique_ptr<Picture> resized = shotWhen(window, repainted);
    ASSERT_TRUE(resized->valid());
    ASSERT_EQ(resized->width(), 1200);
    ASSERT_EQ(resized->height(), 800);
    expectTreesInTheirColours(*resized);

    int exitCode = -2;
    const std::string errors = closeAndWait(window, exitCode);
    EXPECT_EQ(exitCode, 0);
    EXPECT_EQ(errors, "");
}

// xdotool, as Debian installs it (tools/install-deps.sh): it sends keys with
// modifiers, as Ctrl+W needs, and resizes a window to any size.
constexpr char xdotool[] = "/usr/bin/xdotool";

// Keys the user types. xdotool's own exit status is left alone: a key that
// closes the window makes its key release name a window that is gone.
void typeKey(const std::string& window, const std::string& key)
{
    runProgram({xdotool, "key", "--window", window, key}, 10s);
}

// The four reports of the bundled network as they are in folder.
std::vector<std::string> reportsIn(const fs::path& folder)
{
    std::vector<std::string> texts;
    for (const char* report : reportNames)
        texts.push_back(readFile(folder / report));
    return texts;
}

// Waits until the three multicast reports differ from before (the
// spanning-tree report at index 0 is not waited for); the reports then.
std::vector<std::string> reportsOnceRedrawn(const fs::path& folder, const std::vector<std::string>& before)
{
    std::vector<std::string> now = reportsIn(folder);
    for (int attempt = 0; attempt < 50; ++attempt) {
        if (now[1] != before[1] && now[2] != before[2] && now[3] != before[3])
            break;
        std::this_thread::sleep_for(100ms);
        now = reportsIn(folder);
    }
    return now;
}

TEST_F(EndToEnd, SpaceDrawsNewGroupsAndASeedMakesThemReproducible)
{
    copyExampleNetwork();
    std::vector<std::string> afterSpace;
    for (int run = 0; run < 2; ++run) {
        SCOPED_TRACE("run " + std::to_string(run + 1) + " with --seed 7");
        start({"--seed", "7"});
        const std::string window = waitForWindow();
        ASSERT_FALSE(window.empty());
        const std::vector<std::string> atStart = reportsIn(scratch.path());
        xprobe({"key", "--window", window, "space"});
        const std::vector<std::string> redrawn = reportsOnceRedrawn(scratch.path(), atStart);
        EXPECT_EQ(redrawn[0], atStart[0]) << "the spanning tree stays";
        for (int k = 1; k <= 3; ++k)
            EXPECT_NE(redrawn[k], atStart[k]) << reportNames[k] << " after Space";
        if (run == 0) {
            afterSpace = redrawn;
            // The window shows what the rewritten reports say.
            const auto showsThem = [&](const Picture& p) {
                const std::string& report = redrawn[1];
                const std::size_t at = report.find("SourceNode: ");
                if (at == std::string::npos)
                    return false;
                const int source = std::stoi(report.substr(at + 12)) - 1;
                const NetworkMap map = bundledNetworkMap();
                return greenish(p.rgb(static_cast<int>(toX(p, map.centres[source].x + panelOf[1].x)),
                                      static_cast<int>(toY(p, map.centres[source].y + panelOf[1].y))));
            };
            const std::unique_ptr<Picture> picture = shotWhen(window, showsThem);
            ASSERT_TRUE(picture->valid());
            expectTreesInTheirColours(*picture);
        } else {
            EXPECT_EQ(redrawn, afterSpace) << "the same seed and one Space draw the same groups";
        }
        typeKey(window, "Escape");
        EXPECT_EQ(app->wait(15s), 0);
    }
}

TEST_F(EndToEnd, EscQAndCtrlWCloseTheWindowWithZero)
{
    copyExampleNetwork();
    for (const char* key : {"Escape", "q", "Q", "ctrl+w"}) {
        SCOPED_TRACE(key);
        start();
        const std::string window = waitForWindow();
        ASSERT_FALSE(window.empty());
        typeKey(window, key);
        EXPECT_EQ(app->wait(15s), 0);
    }
}

// Reports that cannot be written again after Space (their folder has
// gone) are told as at start: on standard error and in the title, and the
// program ends with 1.
TEST_F(EndToEnd, ReportsThatCannotBeRewrittenAreToldAndEndWithOne)
{
    copyExampleNetwork();
    fs::create_directory(scratch / "rep");
    start({"--seed", "5", "--reports", "rep"});
    const std::string window = waitForWindow();
    ASSERT_FALSE(window.empty());
    ASSERT_TRUE(fs::exists(scratch / "rep" / "network_broadcast1.txt"));
    fs::rename(scratch / "rep", scratch / "rep.old");
    std::ofstream(scratch / "rep") << "a file where the folder was\n";
    typeKey(window, "space");
    const std::string lost = "nodvarel - multicast distribution trees - reports could not be written";
    EXPECT_EQ(titleOnceItIs(window, lost), lost);
    typeKey(window, "Escape");
    EXPECT_EQ(app->wait(15s), 1);
    const std::string errors = readFile(scratch / "stderr.txt");
    EXPECT_NE(errors.find("rep/network_broadcast1.txt"), std::string::npos) << errors;
    EXPECT_EQ(readFile(scratch / "rep"), "a file where the folder was\n");
}

TEST_F(EndToEnd, WindowIsNotMadeSmallerThanItsMinimum)
{
    copyExampleNetwork();
    start();
    const std::string window = waitForWindow();
    ASSERT_FALSE(window.empty());
    runProgram({xdotool, "windowsize", window, "200", "120"}, 10s);
    std::string size;
    for (int attempt = 0; attempt < 30; ++attempt) {
        std::this_thread::sleep_for(100ms);
        size = xprobe({"size", "--window", window});
        if (size == "400 300")
            break;
    }
    EXPECT_EQ(size, "400 300");
    // Above the minimum in one direction only: that one is kept.
    xprobe({"resize", "--window", window, "700", "500"});
    runProgram({xdotool, "windowsize", window, "800", "100"}, 10s);
    for (int attempt = 0; attempt < 30; ++attempt) {
        std::this_thread::sleep_for(100ms);
        size = xprobe({"size", "--window", window});
        if (size == "800 300")
            break;
    }
    EXPECT_EQ(size, "800 300");
    int exitCode = -2;
    closeAndWait(window, exitCode);
    EXPECT_EQ(exitCode, 0);
}

TEST_F(EndToEnd, TopologyZooNetworkOnItsOwnMapRepaintsOnResizeAndClosesWithZero)
{
    fs::copy_file(testsupport::zooFolder() / "Kdl.gml", scratch / "Kdl.gml");
    start({"Kdl.gml"});
    const std::string window = waitForWindow();
    ASSERT_FALSE(window.empty());
    EXPECT_EQ(xprobe({"title", "--window", window}), "nodvarel - Kdl.gml (weights: hops)");
    EXPECT_TRUE(fs::exists(scratch / "Kdl_nodes.txt"));

    const NetworkMap map = layoutNetwork(loadTopology((scratch / "Kdl.gml").string()));
    const auto painted = [](const Picture& p) {
        return p.rgb(p.width() * 4 / 1200, p.height() * 4 / 800) == 0xFFFFFF &&
               p.near(p.width() * 10 / 1200.0, p.height() * 200 / 800.0, darkish);
    };
    const std::unique_ptr<Picture> first = shotWhen(window, painted);
    ASSERT_TRUE(first->valid());
    expectTreesInTheirColours(*first, map, "Kdl");

    xprobe({"resize", "--window", window, "1400", "900"});
    const std::unique_ptr<Picture> resized = shotWhen(window, [&](const Picture& p) {
        return p.width() == 1400 && p.height() == 900 && painted(p) && p.near(1400 * 1190 / 1200.0, 900 * 730 / 800.0, darkish);
    });
    ASSERT_EQ(resized->width(), 1400);
    expectTreesInTheirColours(*resized, map, "Kdl");

    int exitCode = -2;
    const std::string errors = closeAndWait(window, exitCode);
    EXPECT_EQ(exitCode, 0);
    EXPECT_NE(errors.find("parallel links"), std::string::npos) << "the reader's warning: " << errors;
}

// The caption's weight rule is the rule the links were weighed by: km only
// for a GML file with links whose nodes all have coordinates.
TEST_F(EndToEnd, CaptionNamesTheWeightRuleThatWasUsed)
{
    const std::string twoNodes = "graph [\n  node [ id 0 Latitude 52.1 Longitude 4.3 ]\n"
                                 "  node [ id 1 Latitude 48.9 Longitude 2.4 ]\n";
    const struct {
        const char* file;
        std::string contents;
        const char* caption;
    } cases[] = {
        {"located.gml", twoNodes + "  edge [ source 0 target 1 ]\n]\n", "nodvarel - located.gml (weights: km)"},
        {"nolinks.gml", twoNodes + "]\n", "nodvarel - nolinks.gml (weights: hops)"},
        {"nowhere.gml", "graph [\n  node [ id 0 ]\n  node [ id 1 ]\n  edge [ source 0 target 1 ]\n]\n",
         "nodvarel - nowhere.gml (weights: hops)"},
    };
    for (const auto& c : cases) {
        scratch.write(c.file, c.contents);
        start({c.file});
        const std::string window = waitForWindow();
        ASSERT_FALSE(window.empty()) << c.file;
        EXPECT_EQ(xprobe({"title", "--window", window}), c.caption);
        int exitCode = -2;
        closeAndWait(window, exitCode);
        EXPECT_EQ(exitCode, 0) << c.file;
    }
}

// Every network of tests/data/topologies in a real window, with --weight hops.
class EndToEndZoo : public EndToEnd, public ::testing::WithParamInterface<std::string> {};

std::vector<std::string> zooNetworks()
{
    std::vector<std::string> names;
    for (const fs::path& file : testsupport::zooTopologies())
        names.push_back(file.stem().string());
    return names;
}

TEST_P(EndToEndZoo, OpensShowsItsSpanningTreeAndClosesWithZero)
{
    const std::string file = GetParam() + ".gml";
    fs::copy_file(testsupport::zooFolder() / file, scratch / file);
    start({"--weight", "hops", file});
    const std::string window = waitForWindow();
    ASSERT_FALSE(window.empty());
    EXPECT_EQ(xprobe({"title", "--window", window}), "nodvarel - " + file + " (weights: hops)");
    const std::unique_ptr<Picture> picture = shotWhen(window, [](const Picture& p) {
        return p.near(p.width() * 10 / 1200.0, p.height() * 200 / 800.0, darkish);
    });
    ASSERT_TRUE(picture->valid());
    int cyan = 0;
    for (int y = 0; y < picture->height() / 2; ++y)
        for (int x = 0; x < picture->width() / 2; ++x)
            cyan += picture->rgb(x, y) == 0x00FFFF;
    EXPECT_GT(cyan, 20) << "the spanning tree in panel 1";
    int exitCode = -2;
    closeAndWait(window, exitCode);
    EXPECT_EQ(exitCode, 0);
}

INSTANTIATE_TEST_SUITE_P(Networks, EndToEndZoo, ::testing::ValuesIn(zooNetworks()),
                         [](const auto& info) { return info.param; });

// A topology that cannot be loaded: the window opens without any map, each
// panel saying what could not be read and why, in the words of standard
// error; no report is written. The exit code once the window is closed:
// 1, except for a start without a topology in a folder without network.txt.
struct LoadFailure {
    const char* name;
    std::vector<std::string> arguments;
    const char* fileName;   // written into the scratch directory first, unless null
    const char* contents;
    const char* told;       // the whole line on standard error
    const char* caption;
    int exitCode;
};

const LoadFailure loadFailures[] = {
    {"MissingMatrixFile", {"nothere.txt"}, nullptr, nullptr,
     "nodvarel: nothere.txt: Graph file can not be opened for reading: No such file or directory\n",
     "nodvarel - nothere.txt (not read)", 1},
    {"GmlFileThatCannotBeRead", {"broken.gml"}, "broken.gml",
     "graph [\n  node [ id 0 label \"A\" ]\n  edge [ source 0 target 7 ]\n]\n",
     "nodvarel: broken.gml: line 3, column 26: edge target 7 is not the id of any node\n",
     "nodvarel - broken.gml (not read)", 1},
    {"NoTopologyInAFolderWithoutNetworkTxt", {}, nullptr, nullptr,
     "nodvarel: network.txt: Graph file can not be opened for reading: No such file or directory\n",
     "nodvarel - network.txt (not read)", 0},
};

void PrintTo(const LoadFailure& failure, std::ostream* out) { *out << failure.name; }

class EndToEndLoadFailure : public EndToEnd, public ::testing::WithParamInterface<LoadFailure> {};

TEST_P(EndToEndLoadFailure, WindowSaysWhatCouldNotBeReadAndShowsNoMap)
{
    const LoadFailure& failure = GetParam();
    if (failure.fileName != nullptr)
        scratch.write(failure.fileName, failure.contents);
    start(failure.arguments);
    const std::string window = waitForWindow();
    ASSERT_FALSE(window.empty()) << "the window opens all the same";
    EXPECT_EQ(xprobe({"title", "--window", window}), failure.caption);

    // Dark text where each panel's first line stands (canvas x 30 to 330, y
    // 30 to 46), none of the map's grey anywhere.
    const auto textPixels = [](const Picture& p, PanelOrigin panel) {
        int dark = 0;
        for (int y = static_cast<int>(toY(p, panel.y + 30)); y < toY(p, panel.y + 46); ++y)
            for (int x = static_cast<int>(toX(p, panel.x + 30)); x < toX(p, panel.x + 330); ++x)
                dark += darkish(p.rgb(x, y));
        return dark;
    };
    const std::unique_ptr<Picture> picture = shotWhen(window, [&](const Picture& p) { return textPixels(p, panelOf[3]) > 0; });
    ASSERT_TRUE(picture->valid());
    for (const PanelOrigin& panel : panelOf)
        EXPECT_GT(textPixels(*picture, panel), 200) << "the text in the panel at " << panel.x << ", " << panel.y;
    int grey = 0;
    for (int y = 0; y < picture->height(); ++y)
        for (int x = 0; x < picture->width(); ++x)
            grey += picture->rgb(x, y) == 0xDCDCDC || picture->rgb(x, y) == 0xC8C8C8;
    EXPECT_LT(grey, 100) << "no links or node circles of any map (the bundled map's are thousands of pixels); "
                            "a few edge pixels of the text may be that grey";

    // Ctrl+S saves nothing and the title says why.
    typeKey(window, "ctrl+s");
    const std::string notice = "nodvarel - the picture is not saved: the topology was not read";
    EXPECT_EQ(titleOnceItIs(window, notice), notice);

    int exitCode = -2;
    const std::string errors = closeAndWait(window, exitCode);
    EXPECT_EQ(exitCode, failure.exitCode);
    EXPECT_EQ(errors, failure.told);
    for (const fs::directory_entry& entry : fs::directory_iterator(scratch.path()))
        EXPECT_EQ(entry.path().string().find("_kruskal"), std::string::npos) << entry.path();
}

INSTANTIATE_TEST_SUITE_P(Cases, EndToEndLoadFailure, ::testing::ValuesIn(loadFailures),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(EndToEnd, ExampleIsCopiedIntoTheUserDataFolderAndShownFromThere)
{
    const fs::path data = scratch / "data home";
    start({"--example"}, {{"XDG_DATA_HOME", data.string()}});
    const std::string window = waitForWindow();
    ASSERT_FALSE(window.empty());

    const fs::path folder = data / "nodvarel";
    EXPECT_EQ(readFile(folder / "network.txt"), readFile(fs::path(NODVAREL_SOURCE_DIR) / "examples/network.txt"));
    for (const char* report : reportNames) {
        EXPECT_TRUE(fs::exists(folder / report)) << report;
        EXPECT_FALSE(fs::exists(scratch / report)) << report << " in the working directory";
    }
    int exitCode = -2;
    EXPECT_EQ(closeAndWait(window, exitCode), "");
    EXPECT_EQ(exitCode, 0);
}

TEST_F(EndToEnd, ExampleKeepsANetworkTheUserEditedInTheDataFolderAndSaysSo)
{
    const fs::path folder = scratch / "data home" / "nodvarel";
    fs::create_directories(folder);
    // The example with the weight of link 1-2 changed from 1100 to 1200,
    // in both of its cells (the first two 1100s of the matrix).
    std::string edited = readFile(fs::path(NODVAREL_SOURCE_DIR) / "examples/network.txt");
    for (int cell = 0; cell < 2; ++cell) {
        const std::size_t at = edited.find("1100");
        ASSERT_NE(at, std::string::npos);
        edited.replace(at, 4, "1200");
    }
    scratch.write("data home/nodvarel/network.txt", edited);

    start({"--example"}, {{"XDG_DATA_HOME", (scratch / "data home").string()}});
    const std::string window = waitForWindow();
    ASSERT_FALSE(window.empty());
    EXPECT_EQ(readFile(folder / "network.txt"), edited) << "the edited copy stays";
    EXPECT_EQ(readLines(folder / "network_kruskal.txt").back(), "Total Cost : 9500") << "and is the one shown";
    int exitCode = -2;
    const std::string errors = closeAndWait(window, exitCode);
    EXPECT_EQ(exitCode, 0);
    EXPECT_EQ(errors, "nodvarel: --example: " + (folder / "network.txt").string() +
                          " differs from the example and is kept as you edited it; delete it to have the example again\n");
}

// Started without a display: what the command line asks for that needs no window.
class EndToEndWithoutDisplay : public ::testing::Test {
protected:
    struct Run {
        int exitCode;
        std::string out;
        std::string err;
    };

    Run run(const std::vector<std::string>& arguments)
    {
        std::vector<std::string> argv{NODVAREL_APP};
        argv.insert(argv.end(), arguments.begin(), arguments.end());
        ChildProcess app(argv, scratch.path(), scratch / "stdout.txt", scratch / "stderr.txt", false);
        const int exitCode = app.wait(15s);
        return {exitCode, readFile(scratch / "stdout.txt"), readFile(scratch / "stderr.txt")};
    }

    apptest::ScratchDirectory scratch;
};

TEST_F(EndToEndWithoutDisplay, HelpAndVersionAreShownAndEndWithZero)
{
    const Run help = run({"--help"});
    EXPECT_EQ(help.exitCode, 0);
    EXPECT_EQ(help.out.rfind("Usage: nodvarel [--weight W] [--reports DIR] [--seed N] [TOPOLOGY]", 0), 0u) << help.out;

    const Run version = run({"--version"});
    EXPECT_EQ(version.exitCode, 0);
    EXPECT_EQ(version.out, std::string("nodvarel ") + NODVAREL_VERSION + "\n");
    EXPECT_EQ(version.err, "");
}

TEST_F(EndToEndWithoutDisplay, WrongCommandLineIsRefusedWithTwoAndNoReport)
{
    fs::copy_file(fs::path(NODVAREL_SOURCE_DIR) / "examples/network.txt", scratch / "network.txt");
    for (const std::vector<std::string>& arguments :
         std::vector<std::vector<std::string>>{{"--colour"}, {"--weight"}, {"a.txt", "b.txt"}, {"--example", "a.gml"}}) {
        const Run refused = run(arguments);
        EXPECT_EQ(refused.exitCode, 2) << arguments.front();
        EXPECT_EQ(refused.err.rfind("nodvarel: ", 0), 0u) << refused.err;
        EXPECT_NE(refused.err.find("--help"), std::string::npos) << refused.err;
    }
    for (const char* report : reportNames)
        EXPECT_FALSE(fs::exists(scratch / report)) << report;
}

TEST_F(EndToEndWithoutDisplay, TopologyNamedOnTheCommandLineIsReadWhateverItsName)
{
    // Blanks in the names: the layer hands WinMain one Windows command
    // line, which nodvarel splits again by the same rules.
    fs::create_directory(scratch / "my networks");
    const fs::path file = scratch / "my networks" / "two words.txt";
    fs::copy_file(fs::path(NODVAREL_SOURCE_DIR) / "examples/network.txt", file);

    const Run shown = run({(fs::path("my networks") / "two words.txt").string()});
    EXPECT_EQ(shown.exitCode, 1) << "no display: the reports are written, the window cannot open";
    EXPECT_EQ(readLines(scratch / "my networks" / "two words_kruskal.txt").back(), "Total Cost : 9400");

    // Quotes and backslashes, even a backslash before a quote and at the end.
    const std::pair<std::string, std::string> names[] = {
        {"say \"hi\".txt", "say \"hi\""}, {"back\\slash\\\"quote.txt", "back\\slash\\\"quote"}, {"end with\\", "end with\\"}};
    for (const auto& [name, base] : names) {
        fs::copy_file(file, scratch / name);
        const Run odd = run({name});
        EXPECT_EQ(odd.exitCode, 1) << name << ": " << odd.err;
        EXPECT_TRUE(fs::exists(scratch / (base + "_kruskal.txt"))) << name << ": " << odd.err;
    }
}

TEST_F(EndToEndWithoutDisplay, FailedRunsAndGroupsAcrossPartsAreToldOnStandardError)
{
    // Five nodes: no group of 6 to 11 can be drawn, and every run says so.
    apptest::writeTopology(scratch / "network.txt", 5, {{0, 1, 2}, {1, 2, 2}, {2, 3, 2}, {3, 4, 2}});
    const Run small = run({});
    for (int i = 1; i <= 3; ++i) {
        const std::string told = "nodvarel: network.txt: run " + std::to_string(i) + ": a group of ";
        EXPECT_NE(small.err.find(told), std::string::npos) << small.err;
    }
    EXPECT_NE(small.err.find(" nodes cannot be drawn from 5\n"), std::string::npos) << small.err;

    // Twenty isolated pairs: every group spans several parts.
    std::vector<apptest::Link> pairs;
    for (int n = 0; n < 40; n += 2)
        pairs.push_back({n, n + 1, 1});
    apptest::writeTopology(scratch / "network.txt", 40, pairs);
    const Run forest = run({});
    for (int i = 1; i <= 3; ++i) {
        const std::string told = "nodvarel: network.txt: run " + std::to_string(i) + ": the group of ";
        EXPECT_NE(forest.err.find(told), std::string::npos) << forest.err;
    }
    EXPECT_NE(forest.err.find(" parts of the network\n"), std::string::npos) << forest.err;
}

TEST(EndToEndWithoutDisplayBundled, ReportsAreWrittenAndTheExitCodeIsOne)
{
    apptest::ScratchDirectory scratch;
    fs::copy_file(fs::path(NODVAREL_SOURCE_DIR) / "examples/network.txt", scratch / "network.txt");
    ChildProcess app({NODVAREL_APP}, scratch.path(), scratch / "stdout.txt", scratch / "stderr.txt", false);

    EXPECT_EQ(app.wait(15s), 1);
    for (const char* report : reportNames)
        EXPECT_TRUE(fs::exists(scratch / report)) << report;
    const std::string errors = readFile(scratch / "stderr.txt");
    EXPECT_EQ(errors.rfind("nodvarel: cannot open the main window: ", 0), 0u) << errors;
    EXPECT_GT(errors.size(), std::string("nodvarel: cannot open the main window: \n").size()) << "with a reason";
}

// The pointer as the user moves it: xdotool moves the real pointer (relative
// to the window) and presses the buttons where it is; the wheel is buttons 4
// and 5. The end-to-end tests run alone on the server, and each test that
// moves the pointer leaves it beyond every window the tests open (at the
// top-left corner, up to 1400 by 900, and the layer's own at 1420, 920).
class EndToEndPointer : public EndToEnd {
protected:
    void TearDown() override
    {
        if (std::getenv("DISPLAY") != nullptr)
            runProgram({xdotool, "mousemove", "1410", "1190"}, 10s);
    }

    void pointAt(const std::string& window, double x, double y)
    {
        runProgram({xdotool, "mousemove", "--window", window, std::to_string(static_cast<int>(std::lround(x))),
                    std::to_string(static_cast<int>(std::lround(y)))},
                   10s);
    }
    void press(const std::string& what, int button) { runProgram({xdotool, what, std::to_string(button)}, 10s); }

    static bool samePicture(const Picture& a, const Picture& b)
    {
        if (!a.valid() || !b.valid() || a.width() != b.width() || a.height() != b.height())
            return false;
        for (int y = 0; y < a.height(); ++y)
            for (int x = 0; x < a.width(); ++x)
                if (a.rgb(x, y) != b.rgb(x, y))
                    return false;
        return true;
    }
    static int differing(const Picture& a, const Picture& b)
    {
        int count = 0;
        for (int y = 0; y < std::min(a.height(), b.height()); ++y)
            for (int x = 0; x < std::min(a.width(), b.width()); ++x)
                count += a.rgb(x, y) != b.rgb(x, y);
        return count;
    }
    // Pixels of the colour in the box from (x0, y0) to (x1, y1).
    static int countIn(const Picture& p, int x0, int y0, int x1, int y1, std::uint32_t colour)
    {
        int count = 0;
        for (int y = y0; y <= y1; ++y)
            for (int x = x0; x <= x1; ++x)
                count += p.rgb(x, y) == colour;
        return count;
    }
};

constexpr std::uint32_t tooltipYellow = 0xFFFFE1;
constexpr std::uint32_t hoverOrange = 0xFF8C00;

TEST_F(EndToEndPointer, HoverRingsTheNodeEverywhereAndShowsItsTooltipBesideThePointer)
{
    copyExampleNetwork();
    start();
    const std::string window = waitForWindow();
    ASSERT_FALSE(window.empty());
    const auto painted = [](const Picture& p) {
        return p.rgb(p.width() * 4 / 1200, p.height() * 4 / 800) == 0xFFFFFF &&
               p.near(p.width() * 10 / 1200.0, p.height() * 200 / 800.0, darkish);
    };
    const std::unique_ptr<Picture> first = shotWhen(window, painted);
    ASSERT_TRUE(first->valid());

    // Node 7 of the bundled map, in the spanning tree's panel.
    const NetworkMap map = bundledNetworkMap();
    const double x = toX(*first, map.centres[6].x), y = toY(*first, map.centres[6].y);
    pointAt(window, x, y);
    const auto tooltipShown = [&](const Picture& p) {
        return countIn(p, int(x) + 8, int(y) + 8, int(x) + 80, int(y) + 60, tooltipYellow) > 500;
    };
    const std::unique_ptr<Picture> hovered = shotWhen(window, tooltipShown);
    EXPECT_TRUE(tooltipShown(*hovered)) << "the tooltip's box right below the pointer";
    for (const PanelOrigin panel : panelOf) {
        const int cx = int(toX(*hovered, map.centres[6].x + panel.x)), cy = int(toY(*hovered, map.centres[6].y + panel.y));
        EXPECT_GT(countIn(*hovered, cx - 30, cy - 30, cx + 30, cy + 30, hoverOrange), 20)
            << "ring around node 7 in the panel at " << panel.x << ", " << panel.y;
    }
    EXPECT_EQ(countIn(*first, 0, 0, first->width() - 1, first->height() - 1, hoverOrange), 0);

    // Off every node (under the panel's title): no ring, no box, the first picture.
    pointAt(window, toX(*first, 60), toY(*first, 380));
    const std::unique_ptr<Picture> left = shotWhen(window, [&](const Picture& p) { return samePicture(p, *first); });
    EXPECT_TRUE(samePicture(*left, *first)) << differing(*left, *first) << " pixels differ";

    // Back on the node, then out of the window: gone again.
    pointAt(window, x, y);
    shotWhen(window, tooltipShown);
    runProgram({xdotool, "mousemove", "1410", "1190"}, 10s);
    const std::unique_ptr<Picture> outside = shotWhen(window, [&](const Picture& p) { return samePicture(p, *first); });
    EXPECT_TRUE(samePicture(*outside, *first)) << differing(*outside, *first) << " pixels differ";

    int exitCode = -2;
    closeAndWait(window, exitCode);
    EXPECT_EQ(exitCode, 0);
}

TEST_F(EndToEndPointer, WheelZoomsDragPansAndZeroGivesTheFirstPictureBack)
{
    fs::copy_file(testsupport::zooFolder() / "Kdl.gml", scratch / "Kdl.gml");
    start({"Kdl.gml"});
    const std::string window = waitForWindow();
    ASSERT_FALSE(window.empty());
    const auto painted = [](const Picture& p) {
        return p.rgb(p.width() * 4 / 1200, p.height() * 4 / 800) == 0xFFFFFF &&
               p.near(p.width() * 10 / 1200.0, p.height() * 200 / 800.0, darkish);
    };
    const std::unique_ptr<Picture> first = shotWhen(window, painted);
    ASSERT_TRUE(first->valid());

    // A point inside the map of the spanning tree's panel that is on no node.
    const NetworkMap map = layoutNetwork(loadTopology((scratch / "Kdl.gml").string()));
    double px = 0, py = 0;
    bool found = false;
    for (double y = 150; y < 300 && !found; y += 7) {
        for (double x = 200; x < 400 && !found; x += 7) {
            found = std::none_of(map.centres.begin(), map.centres.end(),
                                 [&](const MapPoint& c) { return std::hypot(c.x - x, c.y - y) < 15; });
            px = x;
            py = y;
        }
    }
    ASSERT_TRUE(found);
    pointAt(window, toX(*first, px), toY(*first, py));
    press("click", 4);
    press("click", 4);
    press("click", 4);
    const std::unique_ptr<Picture> zoomed =
        shotWhen(window, [&](const Picture& p) { return differing(p, *first) > 20000; });
    EXPECT_GT(differing(*zoomed, *first), 20000) << "the wheel zooms in";
    // Under the pointer the map stays where it was: the map point there is
    // still on no node's circle, so the pixel keeps the background's white.
    EXPECT_EQ(zoomed->rgb(int(toX(*first, px)), int(toY(*first, py))), first->rgb(int(toX(*first, px)), int(toY(*first, py))));

    // A drag with the left button pans.
    std::this_thread::sleep_for(300ms);  // the texts placed for the resting view
    const std::unique_ptr<Picture> rested = shot(window);
    press("mousedown", 1);
    pointAt(window, toX(*first, px) + 60, toY(*first, py) + 25);
    press("mouseup", 1);
    const std::unique_ptr<Picture> panned =
        shotWhen(window, [&](const Picture& p) { return differing(p, *rested) > 20000; });
    EXPECT_GT(differing(*panned, *rested), 20000) << "the drag pans";

    pointAt(window, toX(*first, px), toY(*first, py));
    typeKey(window, "0");
    const std::unique_ptr<Picture> back = shotWhen(window, [&](const Picture& p) { return samePicture(p, *first); });
    EXPECT_TRUE(samePicture(*back, *first)) << differing(*back, *first) << " pixels differ after 0";

    // + zooms in as a notch does, - back out to the whole map.
    typeKey(window, "plus");
    const std::unique_ptr<Picture> plus =
        shotWhen(window, [&](const Picture& p) { return differing(p, *first) > 20000; });
    EXPECT_GT(differing(*plus, *first), 20000) << "+ zooms in";
    typeKey(window, "minus");
    const std::unique_ptr<Picture> minus = shotWhen(window, [&](const Picture& p) { return samePicture(p, *first); });
    EXPECT_TRUE(samePicture(*minus, *first)) << differing(*minus, *first) << " pixels differ after + and -";

    int exitCode = -2;
    closeAndWait(window, exitCode);
    EXPECT_EQ(exitCode, 0);
}

// The window's group requests: a click on a node of a multicast panel, T
// over one. The pointer and the button come from xdotool, at client points.

// The report once it differs from before, waited for a few seconds.
std::string reportOnceChanged(const fs::path& report, const std::string& before)
{
    std::string now = readFile(report);
    for (int attempt = 0; attempt < 50 && now == before; ++attempt) {
        std::this_thread::sleep_for(100ms);
        now = readFile(report);
    }
    return now;
}

// Where the centre of a bundled node lies in panel p of a client area of 900 by 600.
std::pair<int, int> bundledNodeAt(int node, int panel)
{
    const NetworkMap map = bundledNetworkMap();
    return {static_cast<int>(std::lround((map.centres[node].x + panelOf[panel].x) * 900 / 1200.0)),
            static_cast<int>(std::lround((map.centres[node].y + panelOf[panel].y) * 600 / 800.0))};
}

void clickAt(const std::string& window, std::pair<int, int> at)
{
    runProgram({xdotool, "mousemove", "--window", window, std::to_string(at.first), std::to_string(at.second),
                "click", "1"},
               10s);
}

// The pointer on an empty corner of the window, over no node: nothing
// under it is highlighted.
void pointerAway(const std::string& window)
{
    runProgram({xdotool, "mousemove", "--window", window, "5", "5"}, 10s);
}

// Whether two pictures of one size differ in the client rectangle [x0, x1) x [y0, y1).
bool differIn(const Picture& a, const Picture& b, int x0, int y0, int x1, int y1)
{
    for (int y = y0; y < y1; ++y) {
        for (int x = x0; x < x1; ++x) {
            if (a.rgb(x, y) != b.rgb(x, y))
                return true;
        }
    }
    return false;
}

// The bundled network with --seed 7, for the tests of the group requests.
class EndToEndGroups : public EndToEnd {
protected:
    std::string openBundledNetwork()
    {
        copyExampleNetwork();
        start({"--seed", "7"});
        return waitForWindow();
    }

    void expectEscEndsWithZero(const std::string& window)
    {
        typeKey(window, "Escape");
        EXPECT_EQ(app->wait(15s), 0);
    }
};

TEST_F(EndToEndGroups, ClickAddsAndRemovesAMemberInThatPanelsReport)
{
    const std::string window = openBundledNetwork();
    ASSERT_FALSE(window.empty());
    ASSERT_EQ(xprobe({"size", "--window", window}), "900 600");
    const std::vector<std::string> atStart = reportsIn(scratch.path());
    const std::vector<std::string> group = readLines(scratch / reportNames[1]);
    ASSERT_GE(group.size(), 3u);
    // The first node that is no member of tree 1.
    std::istringstream members(group[1]);
    std::vector<int> drawn;
    for (int m = 0; members >> m;)
        drawn.push_back(m - 1);
    int outsider = 0;
    while (std::count(drawn.begin(), drawn.end(), outsider) != 0)
        ++outsider;
    pointerAway(window);
    const std::unique_ptr<Picture> before = shotWhen(window, [](const Picture& p) { return p.width() == 900; });

    clickAt(window, bundledNodeAt(outsider, 1));
    const std::string joined = reportOnceChanged(scratch / reportNames[1], atStart[1]);
    pointerAway(window);
    const std::vector<std::string> lines = readLines(scratch / reportNames[1]);
    ASSERT_GE(lines.size(), 3u) << joined;
    EXPECT_EQ(lines[0], std::to_string(drawn.size() + 1) + "  nodes are selected for multicast group:");
    EXPECT_EQ(lines[1], group[1] + std::to_string(outsider + 1) + " ") << "the node joins last";
    const std::unique_ptr<Picture> added =
        shotWhen(window, [&](const Picture& p) { return differIn(p, *before, 450, 0, 900, 300); });
    EXPECT_TRUE(differIn(*added, *before, 450, 0, 900, 300)) << "panel 2 shows the new group";
    EXPECT_FALSE(differIn(*added, *before, 0, 0, 450, 300)) << "the spanning tree's panel stays";

    clickAt(window, bundledNodeAt(outsider, 1));
    EXPECT_EQ(reportOnceChanged(scratch / reportNames[1], joined), atStart[1]) << "the node leaves again";
    pointerAway(window);
    const std::unique_ptr<Picture> removed =
        shotWhen(window, [&](const Picture& p) { return !differIn(p, *before, 0, 0, 900, 600); });
    EXPECT_FALSE(differIn(*removed, *before, 0, 0, 900, 600)) << "the first picture again, pixel for pixel";

    // A click beside every node changes nothing; nor does one in the spanning tree's panel.
    clickAt(window, {455, 5});
    clickAt(window, bundledNodeAt(outsider, 0));
    std::this_thread::sleep_for(300ms);
    EXPECT_EQ(reportsIn(scratch.path()), atStart);
    expectEscEndsWithZero(window);
}

TEST_F(EndToEndGroups, TChangesThePanelsTreeAndItsReport)
{
    const std::string window = openBundledNetwork();
    ASSERT_FALSE(window.empty());
    const std::vector<std::string> atStart = reportsIn(scratch.path());
    pointerAway(window);
    const std::unique_ptr<Picture> before = shotWhen(window, [](const Picture& p) { return p.width() == 900; });

    // T with the pointer over panel 2: its shortest-path tree, which for
    // this group takes another link than the shared tree.
    runProgram({xdotool, "mousemove", "--window", window, "650", "150"}, 10s);
    typeKey(window, "t");
    const std::string spt = reportOnceChanged(scratch / reportNames[1], atStart[1]);
    EXPECT_NE(spt, atStart[1]);
    EXPECT_NE(spt.find("9 - 14 : 500\n"), std::string::npos) << spt;
    EXPECT_EQ(spt.find("13 - 14 : 300\n"), std::string::npos) << spt;
    const std::unique_ptr<Picture> after =
        shotWhen(window, [&](const Picture& p) { return differIn(p, *before, 450, 0, 900, 300); });
    EXPECT_TRUE(differIn(*after, *before, 450, 0, 900, 300)) << "panel 2 shows another tree";
    EXPECT_FALSE(differIn(*after, *before, 0, 0, 450, 600)) << "the panels on the left stay";
    EXPECT_FALSE(differIn(*after, *before, 450, 300, 900, 600)) << "panel 4 stays";

    // Three more: the 2-approximation, the exact tree, the shared tree again.
    std::string last = spt;
    for (int press = 0; press < 3; ++press) {
        typeKey(window, "t");
        std::string now = reportOnceChanged(scratch / reportNames[1], last);
        if (now == last)  // two kinds of tree may be the same tree, and the same report
            std::this_thread::sleep_for(300ms);
        last = readFile(scratch / reportNames[1]);
    }
    EXPECT_EQ(last, atStart[1]) << "the shared tree's report again";
    EXPECT_EQ(reportsIn(scratch.path())[2], atStart[2]) << "the other panels' reports stay";
    EXPECT_EQ(reportsIn(scratch.path())[3], atStart[3]);

    // T over the spanning tree's panel does nothing.
    runProgram({xdotool, "mousemove", "--window", window, "200", "150"}, 10s);
    typeKey(window, "t");
    std::this_thread::sleep_for(300ms);
    EXPECT_EQ(reportsIn(scratch.path()), atStart);
    expectEscEndsWithZero(window);
}

TEST_F(EndToEndGroups, CtrlSSavesTheWindowsPictureAndTheTitleSaysWhere)
{
    const std::string window = openBundledNetwork();
    ASSERT_FALSE(window.empty());
    const std::string caption = xprobe({"title", "--window", window});
    pointerAway(window);
    const std::unique_ptr<Picture> onScreen = shotWhen(window, [](const Picture& p) { return p.width() == 900; });
    typeKey(window, "ctrl+s");
    const fs::path saved = scratch / "network_window.png";
    for (int attempt = 0; attempt < 50 && !fs::exists(saved); ++attempt)
        std::this_thread::sleep_for(100ms);
    ASSERT_TRUE(fs::exists(saved));
    EXPECT_EQ(xprobe({"title", "--window", window}),
              "nodvarel - picture saved as " + fs::canonical(saved).string());
    const Picture picture(saved);
    ASSERT_TRUE(picture.valid()) << "a PNG that decodes";
    ASSERT_EQ(picture.width(), 900);
    ASSERT_EQ(picture.height(), 600);
    EXPECT_FALSE(differIn(picture, *onScreen, 0, 0, 900, 600)) << "the window's picture, pixel for pixel";
    // The notice goes after a few seconds, and the caption is as before.
    std::string now;
    for (int attempt = 0; attempt < 100 && (now = xprobe({"title", "--window", window})) != caption; ++attempt)
        std::this_thread::sleep_for(100ms);
    EXPECT_EQ(now, caption);
    expectEscEndsWithZero(window);
}

}  // namespace
