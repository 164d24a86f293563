// Replays every seed and every crash the fuzzer has found through the fuzz
// target's own entry: each must end in a normal run or a loading message.
// The main window then paints whatever the records hold, as it would after
// that start, and must leave no drawing object behind.

#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "display/main_window.h"
#include "platform/offscreen.h"
#include "tests/app/app_test_support.h"
#include "tests/fuzz/topology_input.h"

namespace {

std::vector<std::filesystem::path> fuzzInputs()
{
    std::vector<std::filesystem::path> files;
    for (const char* folder : {"corpus", "regressions"}) {
        for (const auto& entry : std::filesystem::directory_iterator(std::filesystem::path(NODVAREL_FUZZ_DIR) / folder)) {
            if (entry.is_regular_file() && entry.path().filename() != "README.md")
                files.push_back(entry.path());
        }
    }
    std::sort(files.begin(), files.end());
    return files;
}

class FuzzInputReplay : public testing::TestWithParam<std::filesystem::path> {};

TEST_P(FuzzInputReplay, EndsInANormalRunOrALoadingMessage)
{
    std::ifstream in(GetParam(), std::ios::binary);
    ASSERT_TRUE(in) << GetParam();
    const std::vector<char> bytes{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};

    apptest::ScratchDirectory directory;
    const RunResult run = runTopologyInput((directory / "network.txt").string(),
                                           reinterpret_cast<const std::uint8_t*>(bytes.data()), bytes.size());
    const std::string& failure = run.report.failure;
    EXPECT_TRUE(isExpectedOutcome(failure)) << failure;
    // A run to the end has written the spanning-tree report beside the file.
    if (failure.empty()) {
        EXPECT_TRUE(std::filesystem::exists(directory / "network_kruskal.txt"));
    }

    ASSERT_TRUE(registerMainWindowClass(nullptr));
    const int objectsBefore = offscreen::liveObjectCount();
    MainWindowState shown(windowInputOf(run, failure));
    HWND window = offscreen::createWindow(mainWindowClassName, mainWindowWidth, mainWindowHeight,
                                          offscreen::SurfaceKind::Image, nullptr, &shown);
    ASSERT_NE(window, nullptr);
    offscreen::paint(window);
    offscreen::destroyWindow(window);
    EXPECT_EQ(offscreen::liveObjectCount(), objectsBefore);
}

std::string caseName(const testing::TestParamInfo<std::filesystem::path>& info)
{
    std::string name = info.param.parent_path().filename().string() + "_" + info.param.stem().string();
    std::replace_if(name.begin(), name.end(), [](char c) { return !std::isalnum(static_cast<unsigned char>(c)); }, '_');
    return name;
}

INSTANTIATE_TEST_SUITE_P(Files, FuzzInputReplay, testing::ValuesIn(fuzzInputs()), caseName);

}  // namespace
