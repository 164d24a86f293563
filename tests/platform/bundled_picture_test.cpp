// The main window's picture of the bundled network, painted by the layer at
// the sizes a window is shown at: panel frames and legend boxes are solid
// black lines on whole pixels, while slanted lines keep their soft edges.

#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>

#include "app/computation_phase.h"
#include "app/run_result.h"
#include "display/main_window.h"
#include "platform/offscreen.h"
#include "tests/app/app_test_support.h"

namespace {

constexpr std::uint32_t black = 0x000000;
constexpr std::uint32_t white = 0xFFFFFF;

struct Span {
    int first, last;  // device pixels, inclusive
};

struct Sides {
    Span left, right, top, bottom;
};

struct PictureCase {
    const char* name;
    int width, height;
    Sides topLeftFrame;       // panel 1, Rectangle(10, 10, 590, 390) with a 2-unit pen
    Sides bottomRightFrame;   // panel 4, Rectangle(610, 410, 1190, 790)
    Span legendLeft, legendTop;  // panel 4, Rectangle(1130, 670, 1190, 790) with a 1-unit pen
};

// The canvas is 1200 by 800 units. A unit pen is round(scale) pixels wide,
// at least one; a point falls in the pixel floor(unit * scale + 1/2), and a
// box ends one pixel before its right and bottom edge.
const PictureCase pictureCases[] = {
    {"At900x600", 900, 600,
     {{8, 9}, {442, 443}, {8, 9}, {292, 293}},
     {{458, 459}, {892, 893}, {308, 309}, {592, 593}},
     {848, 848}, {503, 503}},
    {"At600x400", 600, 400,
     {{5, 5}, {294, 294}, {5, 5}, {194, 194}},
     {{305, 305}, {594, 594}, {205, 205}, {394, 394}},
     {565, 565}, {335, 335}},
    {"At1920x1080", 1920, 1080,
     {{15, 17}, {942, 944}, {13, 15}, {525, 527}},
     {{975, 977}, {1902, 1904}, {553, 555}, {1065, 1067}},
     {1808, 1809}, {905, 905}},
};

class BundledPicture : public ::testing::TestWithParam<PictureCase> {
protected:
    static void SetUpTestSuite() {
        apptest::ScratchDirectory directory;
        std::filesystem::copy_file(NODVAREL_EXAMPLE_FILE, directory / "network.txt");
        const RunResult run = runComputationPhase((directory / "network.txt").string(), 1u);
        ASSERT_EQ(run.report.failure, "");
        shown = std::make_unique<MainWindowState>(windowInputOf(run));
        ASSERT_TRUE(registerMainWindowClass(nullptr));
    }

    void SetUp() override {
        window = offscreen::createWindow(mainWindowClassName, GetParam().width, GetParam().height,
                                         offscreen::SurfaceKind::Image, nullptr, shown.get());
        ASSERT_NE(window, nullptr);
        offscreen::paint(window);
        const std::filesystem::path pictures = std::filesystem::temp_directory_path() / "nodvarel-gdi-tests";
        std::filesystem::create_directories(pictures);
        offscreen::savePng(window, (pictures / ("BundledPicture." + std::string(GetParam().name) + ".png")).c_str());
    }

    void TearDown() override {
        if (window != nullptr) offscreen::destroyWindow(window);
    }

    // The pixels from two before the span to two after it, along a row (or
    // a column) through fixed: where they are not black inside the span and
    // white outside it, as "position:colour" items.
    std::string crossing(Span span, int fixed, bool row) const {
        std::string wrong;
        for (int i = span.first - 2; i <= span.last + 2; ++i) {
            const std::uint32_t pixel = row ? offscreen::pixel(window, i, fixed) : offscreen::pixel(window, fixed, i);
            const bool inside = i >= span.first && i <= span.last;
            if (pixel != (inside ? black : white)) wrong += " " + std::to_string(i) + ":" + std::to_string(pixel);
        }
        return wrong;
    }

    void expectSolidFrame(const Sides& frame, const char* which) const {
        // Near the top-left corner, where nothing else is drawn.
        const int besideX = frame.left.last + 4;
        const int besideY = frame.top.last + 4;
        EXPECT_EQ(crossing(frame.left, besideY, true), "") << which << ", left side";
        EXPECT_EQ(crossing(frame.right, besideY, true), "") << which << ", right side";
        EXPECT_EQ(crossing(frame.top, besideX, false), "") << which << ", top side";
        EXPECT_EQ(crossing(frame.bottom, besideX, false), "") << which << ", bottom side";
        for (int x = frame.left.first; x <= frame.left.last; ++x) {
            for (int y = frame.top.first; y <= frame.top.last; ++y)
                EXPECT_EQ(offscreen::pixel(window, x, y), black) << which << ", top-left corner " << x << ", " << y;
        }
    }

    HWND window = nullptr;
    // What every window of the suite shows: the bundled network run with seed 1.
    static inline std::unique_ptr<MainWindowState> shown;
};

TEST_P(BundledPicture, FramesAreSolidBlackLines) {
    expectSolidFrame(GetParam().topLeftFrame, "panel 1");
    expectSolidFrame(GetParam().bottomRightFrame, "panel 4");
}

TEST_P(BundledPicture, LegendBoxesAreSolidBlackLines) {
    const PictureCase& c = GetParam();
    // The box shares its right and bottom sides with the frame.
    const int middleY = (c.legendTop.last + c.bottomRightFrame.bottom.first) / 2;
    const int middleX = c.legendLeft.last + 3;  // left of the member list
    EXPECT_EQ(crossing(c.legendLeft, middleY, true), "") << "left side";
    EXPECT_EQ(crossing(c.legendTop, middleX, false), "") << "top side";
}

TEST_P(BundledPicture, SlantedTreeEdgesKeepSoftEdges) {
    // Panel 1: the spanning tree in cyan (0, 255, 255) over white; a pixel it
    // covers in part keeps some of the white's red (and, through Cairo's
    // rounding, a green and blue just under 255).
    const Sides& frame = GetParam().topLeftFrame;
    int soft = 0, solid = 0;
    for (int y = frame.top.last + 1; y < frame.bottom.first; ++y) {
        for (int x = frame.left.last + 1; x < frame.right.first; ++x) {
            const std::uint32_t pixel = offscreen::pixel(window, x, y);
            const std::uint32_t red = pixel >> 16, green = (pixel >> 8) & 0xFF, blue = pixel & 0xFF;
            if (green != blue || green < 0xF0) continue;
            soft += red > 0 && red < 0xE0;
            solid += pixel == 0x00FFFF;
        }
    }
    EXPECT_GT(solid, 0);
    EXPECT_GT(soft, solid / 4) << "antialiased edges along the slanted edges";
}

INSTANTIATE_TEST_SUITE_P(Sizes, BundledPicture, ::testing::ValuesIn(pictureCases),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
