// The checks the Wine stage applies to the Windows program's window,
// tried on the Linux snapshot tool's pictures: the same trees pass, a
// changed group, a missing stroke, a colour in the wrong panel, a missing
// frame and a title drawn as a dash do not; the window of a load failure
// holds frames and text but no map. The groups are replayed into the tool with
// replay_rand, as the Wine stage replays the Windows run's groups.

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "picture_comparison.h"
#include "tests/support/test_files.h"
#include "window_picture.h"

namespace {

namespace fs = std::filesystem;

// The size of the Windows program's client area under Wine without a window manager.
constexpr const char* pictureSize = "892x573";

// Size draws (k - 6) and member draws (node - 1) of three groups, as
// replay_rand hands them out.
const std::string threeGroups = "1 4 9 5 1 3 10 2 "         // 7 nodes: 5 10 6 2 4 11 3
                                "2 0 12 7 6 5 2 9 1 "       // 8 nodes: 1 13 8 7 6 3 10 2
                                "0 4 1 13 10 7 5";          // 6 nodes: 5 2 14 11 8 6
// The same, with node 14 added to the first group.
const std::string firstGroupLarger = "2 4 9 5 1 3 10 2 13 "
                                     "2 0 12 7 6 5 2 9 1 "
                                     "0 4 1 13 10 7 5";

class WindowPictureChecks : public ::testing::Test {
protected:
    testsupport::ScratchDirectory scratch;

    void SetUp() override
    {
        fs::copy_file(fs::path(NODVAREL_SOURCE_DIR) / "examples/network.txt", scratch / "network.txt");
    }

    // The snapshot tool's exit status with the given draws replayed.
    int snapshot(const std::string& draws, const std::string& out)
    {
        std::string asanOptions = "verify_asan_link_order=0";
        if (const char* inherited = std::getenv("ASAN_OPTIONS"))
            asanOptions = std::string(inherited) + ":" + asanOptions;
        const std::string command = "ASAN_OPTIONS='" + asanOptions + "' LD_PRELOAD='" NODVAREL_REPLAY_RAND
                                    "' NODVAREL_REPLAY_DRAWS='" + draws + "' '" NODVAREL_SNAPSHOT "' --file '" +
                                    scratch.file("network.txt") + "' --size " + pictureSize + " --out '" +
                                    scratch.file(out) + "' >'" + scratch.file("snapshot.log") + "' 2>&1";
        return std::system(command.c_str());
    }

    WindowPicture picture(const std::string& draws, const std::string& name)
    {
        EXPECT_EQ(snapshot(draws, name), 0) << testsupport::readFile(scratch / "snapshot.log");
        return loadPicture(scratch.file(name));
    }
};

// A copy of picture moved right and down by dx, dy, white where nothing came in.
WindowPicture shifted(const WindowPicture& picture, int dx, int dy)
{
    WindowPicture moved = picture;
    for (int y = 0; y < picture.height; ++y)
        for (int x = 0; x < picture.width; ++x) {
            const int fromX = x - dx;
            const int fromY = y - dy;
            const bool inside = fromX >= 0 && fromY >= 0 && fromX < picture.width && fromY < picture.height;
            moved.pixels[static_cast<std::size_t>(y) * picture.width + x] =
                inside ? picture.at(fromX, fromY) : 0xffffffu;
        }
    return moved;
}

// The box [left, right) x [top, bottom) filled with one colour.
void fill(WindowPicture& picture, int left, int top, int right, int bottom, std::uint32_t colour)
{
    for (int y = top; y < bottom; ++y)
        for (int x = left; x < right; ++x)
            picture.pixels[static_cast<std::size_t>(y) * picture.width + x] = colour;
}

std::string joined(const std::vector<std::string>& problems)
{
    std::string text;
    for (const std::string& problem : problems)
        text += problem + "\n";
    return text;
}

bool mentions(const std::vector<std::string>& problems, const std::string& word)
{
    return joined(problems).find(word) != std::string::npos;
}

TEST_F(WindowPictureChecks, TheSnapshotShowsFourPanelsAndMatchesItselfAndSmallShifts)
{
    const WindowPicture reference = picture(threeGroups, "reference.png");
    EXPECT_EQ(joined(fourPanelProblems(reference)), "");
    EXPECT_EQ(joined(differencesFrom(reference, reference)), "");
    // Another renderer may place strokes a pixel off.
    EXPECT_EQ(joined(differencesFrom(shifted(reference, 1, 1), reference)), "");
    EXPECT_EQ(joined(differencesFrom(reference, shifted(reference, -1, 0))), "");
}

TEST_F(WindowPictureChecks, APictureMovedByAFewPixelsDiffers)
{
    const WindowPicture reference = picture(threeGroups, "reference.png");
    const std::vector<std::string> problems = differencesFrom(shifted(reference, 6, 0), reference);
    EXPECT_TRUE(mentions(problems, "vertical frame lines")) << joined(problems);
    for (const char* colour : {"cyan", "green", "blue", "red"})
        EXPECT_TRUE(mentions(problems, colour)) << colour << "\n" << joined(problems);
}

TEST_F(WindowPictureChecks, ALargerGroupChangesOnlyItsOwnTree)
{
    const WindowPicture reference = picture(threeGroups, "reference.png");
    const WindowPicture other = picture(firstGroupLarger, "other.png");
    EXPECT_EQ(joined(fourPanelProblems(other)), "");
    for (const auto& problems : {differencesFrom(other, reference), differencesFrom(reference, other)}) {
        EXPECT_TRUE(mentions(problems, "green")) << joined(problems);
        EXPECT_FALSE(mentions(problems, "cyan")) << joined(problems);
        EXPECT_FALSE(mentions(problems, "blue")) << joined(problems);
        EXPECT_FALSE(mentions(problems, "red")) << joined(problems);
        EXPECT_FALSE(mentions(problems, "frame")) << joined(problems);
    }
    // The extra stroke is in the larger group's picture: the reference's
    // strokes all have a counterpart there, so only one direction differs.
    EXPECT_TRUE(mentions(differencesFrom(other, reference), "of the picture")) << joined(differencesFrom(other, reference));
}

TEST_F(WindowPictureChecks, AMissingStrokeIsFound)
{
    const WindowPicture reference = picture(threeGroups, "reference.png");
    WindowPicture damaged = reference;
    // The red of the bottom right panel's left third painted over in white:
    // part of the tree gone, the frame kept.
    for (int y = damaged.height / 2; y < damaged.height; ++y)
        for (int x = damaged.width / 2; x < damaged.width / 2 + damaged.width / 6; ++x) {
            std::uint32_t& pixel = damaged.pixels[static_cast<std::size_t>(y) * damaged.width + x];
            if ((pixel >> 16 & 0xff) > 128 && (pixel >> 8 & 0xff) < 128 && (pixel & 0xff) < 128)
                pixel = 0xffffffu;
        }
    ASSERT_NE(damaged.pixels, reference.pixels);
    const std::vector<std::string> problems = differencesFrom(damaged, reference);
    EXPECT_TRUE(mentions(problems, "red: ")) << joined(problems);
    EXPECT_TRUE(mentions(problems, "of the reference")) << joined(problems);
    EXPECT_FALSE(mentions(problems, "of the picture")) << joined(problems);
    EXPECT_FALSE(mentions(problems, "frame")) << joined(problems);
    EXPECT_FALSE(mentions(problems, "green")) << joined(problems);
}

TEST_F(WindowPictureChecks, ATreeColourInAnotherPanelIsFound)
{
    WindowPicture damaged = picture(threeGroups, "reference.png");
    fill(damaged, 100, damaged.height - 100, 120, damaged.height - 80, 0x00ff00u);
    const std::vector<std::string> problems = fourPanelProblems(damaged);
    ASSERT_EQ(problems.size(), 1u) << joined(problems);
    EXPECT_TRUE(mentions(problems, "bottom left panel: 400 green pixels")) << joined(problems);
}

TEST_F(WindowPictureChecks, AMissingFrameIsFound)
{
    WindowPicture damaged = picture(threeGroups, "reference.png");
    // Everything dark in the top right panel's upper half becomes white.
    for (int y = 0; y < damaged.height / 4; ++y)
        for (int x = damaged.width / 2; x < damaged.width; ++x) {
            std::uint32_t& pixel = damaged.pixels[static_cast<std::size_t>(y) * damaged.width + x];
            if ((pixel >> 16 & 0xff) < 140 && (pixel >> 8 & 0xff) < 140 && (pixel & 0xff) < 140)
                pixel = 0xffffffu;
        }
    const std::vector<std::string> problems = fourPanelProblems(damaged);
    EXPECT_TRUE(mentions(problems, "top right panel: expected a frame of two horizontal lines, found 1"))
        << joined(problems);
}

TEST_F(WindowPictureChecks, ATitleDrawnAsADashIsFound)
{
    WindowPicture damaged = picture(threeGroups, "reference.png");
    // The bottom right title (canvas 810, 760 on) white, then a dash of one row.
    const int left = 805 * damaged.width / 1200, top = 755 * damaged.height / 800;
    fill(damaged, left, top, 1000 * damaged.width / 1200, 785 * damaged.height / 800, 0xffffffu);
    fill(damaged, left + 10, top + 6, left + 40, top + 7, 0x202020u);
    const std::vector<std::string> problems = fourPanelProblems(damaged);
    ASSERT_EQ(problems.size(), 1u) << joined(problems);
    EXPECT_TRUE(mentions(problems, "bottom right panel: the title is 30 by 1 pixels")) << joined(problems);
}

TEST_F(WindowPictureChecks, ALoadFailureShowsFramesAndTextAndNoMap)
{
    // Four frames, each with a line of text at its top left, on white.
    WindowPicture failure{892, 573, std::vector<std::uint32_t>(892u * 573u, 0xffffffu)};
    for (int panel = 0; panel < 4; ++panel) {
        const int x = panel % 2 == 1 ? 446 : 0, y = panel >= 2 ? 286 : 0;
        fill(failure, x + 7, y + 7, x + 438, y + 9, 0);
        fill(failure, x + 7, y + 278, x + 438, y + 280, 0);
        fill(failure, x + 7, y + 7, x + 9, y + 280, 0);
        fill(failure, x + 436, y + 7, x + 438, y + 280, 0);
        fill(failure, x + 25, y + 24, x + 200, y + 32, 0x101010u);
    }
    EXPECT_EQ(joined(loadFailureProblems(failure)), "");

    WindowPicture withMap = failure;
    fill(withMap, 100, 150, 400, 152, 0xdcdcdcu);  // a grey link
    EXPECT_TRUE(mentions(loadFailureProblems(withMap), "600 pixels of a tree's colour or of the map's grey"))
        << joined(loadFailureProblems(withMap));

    const std::vector<std::string> trees = loadFailureProblems(picture(threeGroups, "reference.png"));
    EXPECT_TRUE(mentions(trees, "top left panel: the failure's text is missing")) << joined(trees);
    EXPECT_TRUE(mentions(trees, "a window without a topology shows no map")) << joined(trees);
}

TEST_F(WindowPictureChecks, DifferentSizesAreTold)
{
    const WindowPicture reference = picture(threeGroups, "reference.png");
    WindowPicture smaller = reference;
    smaller.width -= 1;
    smaller.pixels.resize(static_cast<std::size_t>(smaller.width) * smaller.height);
    EXPECT_EQ(joined(differencesFrom(smaller, reference)), "the picture is 891x573, the reference 892x573\n");
}

TEST_F(WindowPictureChecks, ReplayedDrawsAreTheGroupsOfTheReports)
{
    ASSERT_EQ(snapshot(threeGroups, "reference.png"), 0) << testsupport::readFile(scratch / "snapshot.log");
    const std::vector<std::string> first = testsupport::readLines(scratch / "network_broadcast1.txt");
    const std::vector<std::string> third = testsupport::readLines(scratch / "network_broadcast3.txt");
    ASSERT_GE(first.size(), 2u);
    ASSERT_GE(third.size(), 2u);
    EXPECT_EQ(first[0], "7  nodes are selected for multicast group:");
    EXPECT_EQ(first[1], "5 10 6 2 4 11 3 ");
    EXPECT_EQ(third[0], "6  nodes are selected for multicast group:");
    EXPECT_EQ(third[1], "5 2 14 11 8 6 ");
}

TEST_F(WindowPictureChecks, AProgramThatDrawsMoreThanReplayedDoesNotFinish)
{
    // The first group's eight draws, then nothing for the second.
    EXPECT_NE(snapshot("1 4 9 5 1 3 10 2", "short.png"), 0);
    EXPECT_NE(testsupport::readFile(scratch / "snapshot.log").find("replay_rand: draw 9 asked for"),
              std::string::npos)
        << testsupport::readFile(scratch / "snapshot.log");
    EXPECT_FALSE(fs::exists(scratch / "short.png"));
}

}  // namespace
