// The window's group requests on Kdl (754 nodes) at 1920 by 1080 in an
// offscreen window, each next to a plain repaint of the same window in the
// same run: Space (three new groups, their shared trees, the four reports
// written to a scratch folder, and the repaint; and the same without the
// repaint, whose picture differs with the groups), a click that adds or
// removes a member of panel 2's group, and T to the exact Steiner tree of
// that group; each through the window procedure as nodvarel's window gets
// it (the message, then the repaint it asked for).

#include <benchmark/benchmark.h>

#include <algorithm>
#include <filesystem>
#include <memory>
#include <optional>
#include <stdexcept>
#include <string>

#include "app/computation_phase.h"
#include "app/run_result.h"
#include "app/shown_groups.h"
#include "bench/comparison.h"
#include "bench/offscreen_main_window.h"
#include "display/main_window.h"
#include "platform/offscreen.h"
#include "tests/app/app_test_support.h"

namespace {

using bench::windowHeight;
using bench::windowWidth;

// Kdl's run (seed 1) in a scratch folder, and a window value with the
// requests nodvarel's window is given, over that run.
struct KdlRun {
    apptest::ScratchDirectory directory;
    RunResult run;
    std::unique_ptr<MainWindowState> state;

    KdlRun()
    {
        const std::filesystem::path file = directory / "Kdl.gml";
        std::filesystem::copy_file(std::filesystem::path(NODVAREL_ZOO_DIR) / "Kdl.gml", file);
        run = computationPhase(file.string(), "", 1u);
        if (!run.report.failure.empty())
            throw std::runtime_error("Kdl.gml does not load");
        GroupRequests requests;
        requests.toggleMember = [this](int tree, int node) -> std::optional<WindowInput> {
            if (!toggleGroupMember(run, tree, node))
                return std::nullopt;
            return windowInputOf(run);
        };
        requests.cycleTree = [this](int tree) -> std::optional<WindowInput> {
            if (!cycleTreeKind(run, tree))
                return std::nullopt;
            return windowInputOf(run);
        };
        state = std::make_unique<MainWindowState>(
            windowInputOf(run),
            [this] {
                drawNewGroups(run);
                return windowInputOf(run);
            },
            std::move(requests));
    }
};

// A fresh Kdl run in an offscreen window (the run first, the window over it).
struct KdlRunFirst {
    KdlRun kdl;
};
struct KdlWindow : KdlRunFirst, bench::OffscreenMainWindow {
    KdlWindow() : OffscreenMainWindow(kdl.state.get()) {}
};

void repaint(benchmark::State& state)
{
    const KdlWindow kdl;
    for (auto _ : state)
        offscreen::paint(kdl.window);
}

void space(benchmark::State& state)
{
    const KdlWindow kdl;
    for (auto _ : state)
        kdl.sendAndUpdate(WM_CHAR, ' ');
}

// Space's own work without the repaint: the new groups, their trees and
// reports, and the window's new value.
void spaceWithoutRepaint(benchmark::State& state)
{
    KdlRun kdl;
    for (auto _ : state)
        benchmark::DoNotOptimize(kdl.state->showNext());
}

// A client point over panel 2's circle of the first node outside its group.
POINT outsiderOfPanel2(const KdlRun& kdl)
{
    const std::vector<int>& group = kdl.run.multicast[0].group;
    int node = 0;
    while (std::find(group.begin(), group.end(), node) != group.end())
        ++node;
    const MapPoint at = kdl.state->shown().map.centres.at(static_cast<std::size_t>(node));
    return {static_cast<LONG>((600 + at.x) * windowWidth / 1200.0), static_cast<LONG>(at.y * windowHeight / 800.0)};
}

// The node joins, the next iteration it leaves again.
void click(benchmark::State& state)
{
    const KdlWindow kdl;
    const POINT at = outsiderOfPanel2(kdl.kdl);
    for (auto _ : state) {
        kdl.send(WM_LBUTTONDOWN, MK_LBUTTON, at.x, at.y);
        kdl.sendAndUpdate(WM_LBUTTONUP, 0, at.x, at.y);
    }
    if (kdl.kdl.run.report.reportsWritten.empty())
        state.SkipWithError("the click wrote no report");
}

// T from the 2-approximation to the exact tree of panel 2's group; the
// other presses of the cycle are not timed.
void exactTree(benchmark::State& state)
{
    const KdlWindow kdl;
    const int x = windowWidth * 3 / 4, y = windowHeight / 4;
    kdl.send(WM_MOUSEMOVE, 0, x, y);
    for (auto _ : state) {
        state.PauseTiming();
        kdl.sendAndUpdate(WM_CHAR, 't', x, y);  // shortest-path tree
        kdl.sendAndUpdate(WM_CHAR, 't', x, y);  // 2-approximation
        state.ResumeTiming();
        kdl.sendAndUpdate(WM_CHAR, 't', x, y);
        state.PauseTiming();
        if (kdl.kdl.state->shown().multicastTrees[0].kind != ShownTreeKind::Steiner)
            state.SkipWithError("panel 2 does not show the exact tree");
        kdl.sendAndUpdate(WM_CHAR, 't', x, y);  // the shared tree again
        state.ResumeTiming();
    }
}

}  // namespace

void registerGroupExplorerBenchmarks(std::vector<Comparison>& comparisons)
{
    const std::string size = "kdl/" + std::to_string(windowWidth) + "x" + std::to_string(windowHeight);
    benchmark::RegisterBenchmark(("groups/repaint/" + size).c_str(), repaint)->Unit(benchmark::kMillisecond);
    benchmark::RegisterBenchmark(("groups/space/" + size).c_str(), space)->Unit(benchmark::kMillisecond);
    benchmark::RegisterBenchmark(("groups/space-without-repaint/" + size).c_str(), spaceWithoutRepaint)
        ->Unit(benchmark::kMillisecond);
    benchmark::RegisterBenchmark(("groups/click/" + size).c_str(), click)->Unit(benchmark::kMillisecond);
    benchmark::RegisterBenchmark(("groups/exact-tree/" + size).c_str(), exactTree)->Unit(benchmark::kMillisecond);
    comparisons.push_back({"groups/space/" + size, "groups/repaint/" + size, 2.0, 0.0});
    comparisons.push_back({"groups/space-without-repaint/" + size, "groups/repaint/" + size, 0.0, 0.0});
    comparisons.push_back({"groups/click/" + size, "groups/repaint/" + size, 0.0, 0.0});
    comparisons.push_back({"groups/exact-tree/" + size, "groups/repaint/" + size, 0.0, 0.0});
}
