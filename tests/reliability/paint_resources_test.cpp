// Thousands of paints of the main window leave the live pen, brush and font
// count and the process memory where they started.

#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "app/computation_phase.h"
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

TEST(PaintResources, ThousandsOfPaintsLeaveObjectsAndMemoryWhereTheyStarted)
{
    apptest::ScratchDirectory directory;
    std::filesystem::copy_file(NODVAREL_EXAMPLE_FILE, directory / "network.txt");
    apptest::resetResultRecords();
    ASSERT_EQ(runComputationPhase((directory / "network.txt").string(), 1u), nullptr);
    ASSERT_TRUE(registerMainWindowClass(nullptr));

    HWND window = offscreen::createWindow(mainWindowClassName, mainWindowWidth, mainWindowHeight);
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

}  // namespace
