// A full paint of the four panels into an image surface, next to a paint
// that only fills a surface of the same size: the bundled network, and a
// random geometric network of 100 000 nodes on its computed map.

#include <benchmark/benchmark.h>

#include <cairo.h>

#include <filesystem>
#include <memory>
#include <stdexcept>
#include <string>

#include "app/computation_phase.h"
#include "app/run_result.h"
#include "bench/bench_support.h"
#include "bench/comparison.h"
#include "display/main_window.h"
#include "platform/offscreen.h"
#include "tests/app/app_test_support.h"

namespace {

// What the window shows of one topology (seed 1); computed again only when
// another topology is asked for.
std::string shown;
std::unique_ptr<MainWindowState> shownState;

void showRecordsOf(const std::string& topology)
{
    if (shown == topology)
        return;
    static apptest::ScratchDirectory directory;
    const std::filesystem::path file = directory / topology;
    if (topology == "network.txt")
        std::filesystem::copy_file(NODVAREL_EXAMPLE_FILE, file, std::filesystem::copy_options::overwrite_existing);
    else if (!std::filesystem::exists(file))
        bench::writeGeometricWan(file, 100000);
    const RunResult run = runComputationPhase(file.string(), 1u);
    if (!run.report.failure.empty())
        throw std::runtime_error(topology + " does not load");
    static const bool registered = registerMainWindowClass(nullptr);
    if (!registered)
        throw std::runtime_error("cannot register the main window class");
    shownState = std::make_unique<MainWindowState>(windowInputOf(run));
    shown = topology;
}

// As the window paints: without a journal.
void fourPanelPaint(benchmark::State& state, const std::string& topology, int width, int height)
{
    showRecordsOf(topology);
    HWND window = offscreen::createWindow(mainWindowClassName, width, height, offscreen::SurfaceKind::Image, nullptr,
                                          shownState.get());
    offscreen::keepJournal(window, false);
    for (auto _ : state)
        offscreen::paint(window);
    offscreen::destroyWindow(window);
}

void surfaceFill(benchmark::State& state, int width, int height)
{
    cairo_surface_t* surface = cairo_image_surface_create(CAIRO_FORMAT_RGB24, width, height);
    cairo_t* cr = cairo_create(surface);
    for (auto _ : state) {
        cairo_set_source_rgb(cr, 1.0, 1.0, 1.0);
        cairo_paint(cr);
        cairo_surface_flush(surface);
    }
    cairo_destroy(cr);
    cairo_surface_destroy(surface);
}

}  // namespace

void registerPaintBenchmarks(std::vector<Comparison>& comparisons)
{
    struct Size {
        int width;
        int height;
        double cpuMillisecondsTarget;
    };
    for (const Size size : {Size{900, 600, 0.0}, Size{1920, 1080, 3.0}}) {
        const std::string name = std::to_string(size.width) + "x" + std::to_string(size.height);
        benchmark::RegisterBenchmark(("paint/" + name).c_str(), fourPanelPaint, std::string("network.txt"),
                                     size.width, size.height)
            ->Unit(benchmark::kMillisecond);
        benchmark::RegisterBenchmark(("fill/" + name).c_str(), surfaceFill, size.width, size.height)
            ->Unit(benchmark::kMillisecond);
        comparisons.push_back({"paint/" + name, "fill/" + name, 0.0, size.cpuMillisecondsTarget});
    }
    // The random geometric WAN of 100 000 nodes (three nearest neighbours,
    // no coordinates: the computed layout), at the window's first size.
    benchmark::RegisterBenchmark("paint/wan-100000/900x600", fourPanelPaint, std::string("wan-100000.edges"), 900, 600)
        ->Unit(benchmark::kMillisecond);
    comparisons.push_back({"paint/wan-100000/900x600", "fill/900x600", 0.0, 300.0});
}
