// Thousands of paints of the main window leave the live pen, brush and font
// count and the process memory where they started.

#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "app/computation_phase.h"
#include "app/run_result.h"
#include "display/main_window.h"
#include "platform/offscreen.h"
#include "tests/app/app_test_support.h"

namespace {

long residentBytes()
{
    std::ifstream statm("/proc/self/statm");
    long total = 0;
    long resident = 0;
    statm >> total >> resident;
    return resident * sysconf(_SC_PAGESIZE);
}

#if defined(__SANITIZE_ADDRESS__)
constexpr bool memoryIsMeasurable = false;  // ASan holds freed blocks in quarantine
#else
constexpr bool memoryIsMeasurable = true;
#endif

// The bundled network, drawn from the constant tables, and a Topology Zoo
// network, drawn from its computed map.
class PaintResources : public ::testing::TestWithParam<const char*> {
protected:
    static void SetUpTestSuite() { ASSERT_TRUE(registerMainWindowClass(nullptr)); }
};

TEST_P(PaintResources, ThousandsOfPaintsLeaveObjectsAndMemoryWhereTheyStarted)
{
    const std::filesystem::path source = GetParam();
    ASSERT_TRUE(std::filesystem::exists(source)) << source << " is missing";
    apptest::ScratchDirectory directory;
    const std::filesystem::path topology = directory / source.filename().string();
    std::filesystem::copy_file(source, topology);
    const RunResult run = runComputationPhase(topology.string(), 1u);
    ASSERT_EQ(run.report.failure, "");

    MainWindowState shown(windowInputOf(run));
    HWND window = offscreen::createWindow(mainWindowClassName, mainWindowWidth, mainWindowHeight,
                                          offscreen::SurfaceKind::Image, nullptr, &shown);
    ASSERT_NE(window, nullptr);
    const int objectsAtStart = offscreen::liveObjectCount();

    // Warm-up: font faces, glyph caches and the allocator's pools settle.
    for (int i = 0; i < 100; ++i)
        offscreen::paint(window);
    const long memoryAtStart = residentBytes();

    constexpr int paintCount = 2000;
    int paintsLeavingObjects = 0;
    for (int i = 0; i < paintCount; ++i) {
        offscreen::paint(window);
        if (offscreen::liveObjectCount() != objectsAtStart)
            ++paintsLeavingObjects;
    }
    const long growth = residentBytes() - memoryAtStart;
    RecordProperty("residentGrowthBytes", std::to_string(growth));
    offscreen::destroyWindow(window);

    EXPECT_EQ(paintsLeavingObjects, 0);
    EXPECT_EQ(offscreen::liveObjectCount(), objectsAtStart);
    // A pen, brush or font of a few dozen bytes left behind per paint would
    // already add more than this over 2000 paints.
    if (memoryIsMeasurable) {
        EXPECT_LT(growth, 512 * 1024) << "resident memory grew by " << growth << " bytes";
    }
}

INSTANTIATE_TEST_SUITE_P(Networks, PaintResources, ::testing::Values(NODVAREL_EXAMPLE_FILE, NODVAREL_ZOO_FILE),
                         [](const auto& info) { return info.index == 0 ? "Bundled" : "Geant2012"; });

}  // namespace
