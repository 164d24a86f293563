// The window as an explorer, on Kdl (754 nodes) at 1920 by 1080 in an
// offscreen window, each step next to a plain repaint of the same window in
// the same run: a hover move (the WM_MOUSEMOVE onto another node and the
// repaint it causes), a wheel zoom step and a drag step of a pan (the
// message and its repaint). Each kind of step adds its own benchmark
// function and registers it in registerExplorerBenchmarks.

#include <benchmark/benchmark.h>

#include <filesystem>
#include <memory>
#include <stdexcept>
#include <string>

#include "app/computation_phase.h"
#include "app/run_result.h"
#include "bench/comparison.h"
#include "bench/offscreen_main_window.h"
#include "display/main_window.h"
#include "platform/offscreen.h"
#include "tests/app/app_test_support.h"

namespace {

// WM_MOUSEWHEEL's wParam: the delta in its high word, no keys held.
WPARAM wheelNotch(int delta) { return static_cast<WPARAM>(static_cast<WORD>(delta)) << 16; }

// The window's timer that places the map's texts once the view rests.
constexpr WPARAM labelTimerId = 2;

using bench::windowHeight;
using bench::windowWidth;

// Kdl's window value (seed 1), made once.
MainWindowState& kdlState()
{
    static std::unique_ptr<MainWindowState> state = [] {
        static apptest::ScratchDirectory directory;
        const std::filesystem::path file = directory / "Kdl.gml";
        std::filesystem::copy_file(std::filesystem::path(NODVAREL_ZOO_DIR) / "Kdl.gml", file,
                                   std::filesystem::copy_options::overwrite_existing);
        const RunResult run = runComputationPhase(file.string(), 1u);
        if (!run.report.failure.empty())
            throw std::runtime_error("Kdl.gml does not load");
        return std::make_unique<MainWindowState>(windowInputOf(run));
    }();
    return *state;
}

// A fresh offscreen window on Kdl's value.
struct KdlWindow : bench::OffscreenMainWindow {
    KdlWindow() : OffscreenMainWindow(&kdlState()) {}
};

// Client points of two nodes of Kdl in the top left panel, in the whole view.
struct NodePoints {
    int ax, ay, bx, by;
};
NodePoints twoNodes()
{
    const NetworkMap& map = kdlState().shown().map;
    const auto pixel = [](MapPoint at, int& x, int& y) {
        x = static_cast<int>(at.x * windowWidth / 1200.0);
        y = static_cast<int>(at.y * windowHeight / 800.0);
    };
    NodePoints points{};
    pixel(map.centres.at(0), points.ax, points.ay);
    pixel(map.centres.at(map.centres.size() / 2), points.bx, points.by);
    return points;
}

void repaint(benchmark::State& state)
{
    const KdlWindow kdl;
    for (auto _ : state)
        offscreen::paint(kdl.window);
}

// Back and forth between two nodes: every move rings another node.
void hoverMove(benchmark::State& state)
{
    const KdlWindow kdl;
    const NodePoints points = twoNodes();
    kdl.send(WM_MOUSEMOVE, 0, points.ax, points.ay);
    if (kdlState().viewing().hoveredNode() < 0) {
        state.SkipWithError("the pointer finds no node");
        return;
    }
    bool first = false;
    for (auto _ : state) {
        kdl.send(WM_MOUSEMOVE, 0, first ? points.ax : points.bx, first ? points.ay : points.by);
        kdl.update();
        first = !first;
    }
    kdl.send(WM_MOUSELEAVE, 0, 0, 0);
}

// One notch in, one notch out, about the middle of the top left panel;
// with placedAtRest, each step also followed by the view's rest: the map's
// texts placed for the new view (the label timer's WM_TIMER) and the
// repaint that follows.
void zoomSteps(benchmark::State& state, bool placedAtRest)
{
    const KdlWindow kdl;
    const int x = windowWidth / 4, y = windowHeight / 4;
    kdl.send(WM_MOUSEMOVE, 0, x, y);
    kdl.send(WM_MOUSEWHEEL, wheelNotch(WHEEL_DELTA), x, y);  // zoomed in, so that out stays zoomed
    kdl.update();
    bool in = true;
    for (auto _ : state) {
        kdl.send(WM_MOUSEWHEEL, wheelNotch(in ? WHEEL_DELTA : -WHEEL_DELTA), x, y);
        kdl.update();
        if (placedAtRest) {
            kdl.send(WM_TIMER, labelTimerId, 0, 0);
            kdl.update();
        }
        in = !in;
    }
    SendMessageA(kdl.window, WM_CHAR, '0', 0);
}

void wheelZoom(benchmark::State& state) { zoomSteps(state, false); }
void wheelZoomPlaced(benchmark::State& state) { zoomSteps(state, true); }

// Zoomed in four notches, the left button held: a step of 8 pixels right,
// then back.
void panDrag(benchmark::State& state)
{
    const KdlWindow kdl;
    const int x = windowWidth / 4, y = windowHeight / 4;
    kdl.send(WM_MOUSEMOVE, 0, x, y);
    for (int notch = 0; notch < 4; ++notch)
        kdl.send(WM_MOUSEWHEEL, wheelNotch(WHEEL_DELTA), x, y);
    kdl.send(WM_LBUTTONDOWN, MK_LBUTTON, x, y);
    kdl.send(WM_MOUSEMOVE, MK_LBUTTON, x + 2 * dragThreshold, y);  // a drag from here on
    kdl.update();
    bool right = false;
    for (auto _ : state) {
        kdl.send(WM_MOUSEMOVE, MK_LBUTTON, right ? x + 16 : x + 8, y);
        kdl.update();
        right = !right;
    }
    kdl.send(WM_LBUTTONUP, 0, x + 8, y);
    SendMessageA(kdl.window, WM_CHAR, '0', 0);
}

}  // namespace

void registerExplorerBenchmarks(std::vector<Comparison>& comparisons)
{
    const std::string size = "Kdl/" + std::to_string(windowWidth) + "x" + std::to_string(windowHeight);
    const std::string baseline = "explorer/repaint/" + size;
    benchmark::RegisterBenchmark(baseline.c_str(), repaint)->Unit(benchmark::kMillisecond);
    const struct {
        const char* name;
        void (*step)(benchmark::State&);
    } steps[] = {{"explorer/hover/", hoverMove}, {"explorer/zoom/", wheelZoom}, {"explorer/pan/", panDrag}};
    for (const auto& step : steps) {
        const std::string name = step.name + size;
        benchmark::RegisterBenchmark(name.c_str(), step.step)->Unit(benchmark::kMillisecond);
        comparisons.push_back({name, baseline, 1.2, 0.0});
    }
    const std::string placed = "explorer/zoom-placed/" + size;
    benchmark::RegisterBenchmark(placed.c_str(), wheelZoomPlaced)->Unit(benchmark::kMillisecond);
    comparisons.push_back({placed, baseline, 0.0, 0.0});
}
