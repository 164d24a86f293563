// A full paint of the four panels into an image surface, next to a paint
// that only fills a surface of the same size.

#include <benchmark/benchmark.h>

#include <cairo.h>

#include <filesystem>
#include <stdexcept>
#include <string>

#include "app/computation_phase.h"
#include "bench/comparison.h"
#include "display/main_window.h"
#include "platform/offscreen.h"
#include "tests/app/app_test_support.h"

namespace {

// The result records of the bundled network with seed 1, as the window
// would draw them; computed once.
void fillResultRecords()
{
    static const bool filled = [] {
        apptest::ScratchDirectory directory;
        std::filesystem::copy_file(NODVAREL_EXAMPLE_FILE, directory / "network.txt");
        apptest::resetResultRecords();
        if (runComputationPhase((directory / "network.txt").string(), 1u) != nullptr)
            throw std::runtime_error("the bundled network does not load");
        if (!registerMainWindowClass(nullptr))
            throw std::runtime_error("cannot register the main window class");
        return true;
    }();
    (void)filled;
}

void fourPanelPaint(benchmark::State& state, int width, int height)
{
    fillResultRecords();
    HWND window = offscreen::createWindow(mainWindowClassName, width, height);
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
        benchmark::RegisterBenchmark(("paint/" + name).c_str(), fourPanelPaint, size.width, size.height)
            ->Unit(benchmark::kMillisecond);
        benchmark::RegisterBenchmark(("fill/" + name).c_str(), surfaceFill, size.width, size.height)
            ->Unit(benchmark::kMillisecond);
        comparisons.push_back({"paint/" + name, "fill/" + name, 0.0, size.cpuMillisecondsTarget});
    }
}
