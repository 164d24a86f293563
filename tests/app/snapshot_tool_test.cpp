// nodvarel-snapshot as a user runs it: without a display, in a scratch
// directory, on the bundled network.

#include <gtest/gtest.h>

#include <cairo.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "app_test_support.h"
#include "child_process.h"
#include "nodvarel_version.h"

namespace fs = std::filesystem;
using namespace std::chrono_literals;
using apptest::ChildProcess;
using apptest::readFile;

namespace {

// Runs the snapshot program as a child process and checks what its user would see: the exit code,
// both output streams and the files left behind. The fixture copies the example network into a
// scratch directory, and snapshot() starts the program there, waits for it and returns a ToolRun.
// Relative names in the arguments therefore mean files in that directory, which is where the tests
// look for pictures and reports. The exit codes expected are 0 for success, 1 for a topology that
// cannot be loaded and 2 for a refused command line.
struct ToolRun {
    int exitCode;
    std::string out;
    std::string err;
};

class SnapshotTool : public ::testing::Test {
protected:
    void SetUp() override
    {
        // Tests that pass no --file rely on this copy, as the tool then reads network.txt from its
        // working directory. Reports land beside the topology by default, so a copy also keeps
        // them out of the source tree.
        fs::copy_file(fs::path(NODVAREL_SOURCE_DIR) / "examples/network.txt", scratch / "network.txt");
    }

    ToolRun snapshot(std::vector<std::string> arguments)
    {
        // The program's path has to come first in the child's argument list. The vector is a copy,
        // so the caller's arguments stay as they were.
        arguments.insert(arguments.begin(), NODVAREL_SNAPSHOT);
        ChildProcess tool(arguments, scratch.path(), scratch / "stdout.txt", scratch / "stderr.txt", false);
        // The output files are read only after the child has ended, when they are complete.
        const int exitCode = tool.wait(30s);
        return {exitCode, readFile(scratch / "stdout.txt"), readFile(scratch / "stderr.txt")};
    }

    apptest::ScratchDirectory scratch;
};

TEST_F(SnapshotTool, WritesThePictureWithoutADisplayAndSaysWhere)
{
    const ToolRun run = snapshot({"--seed", "1", "--out", "trees.png"});

    ASSERT_EQ(run.exitCode, 0) << run.err;
    // The whole of stdout is compared, so an additional line fails too.
    EXPECT_EQ(run.out, "nodvarel-snapshot: wrote trees.png (900x600); the reports of network.txt are in .\n");
    // On failure cairo returns a surface in an error state, not null, so the status tells whether
    // the file was a readable PNG.
    cairo_surface_t* png = cairo_image_surface_create_from_png((scratch / "trees.png").c_str());
    ASSERT_EQ(cairo_surface_status(png), CAIRO_STATUS_SUCCESS);
    EXPECT_EQ(cairo_image_surface_get_width(png), 900) << "the main window's client size by default";
    EXPECT_EQ(cairo_image_surface_get_height(png), 600);
    cairo_surface_destroy(png);
    EXPECT_TRUE(fs::exists(scratch / "network_kruskal.txt")) << "the reports land beside the topology file";
}

// The reports go into the folder asked for, and the tool says that folder.
TEST_F(SnapshotTool, ReportsGoIntoTheFolderAskedFor)
{
    // The name is relative and the message repeats it as given, "out", not as a full path.
    fs::create_directory(scratch / "out");
    const ToolRun run = snapshot({"--seed", "1", "--reports", "out", "--out", "trees.png"});
    ASSERT_EQ(run.exitCode, 0) << run.err;
    EXPECT_EQ(run.out, "nodvarel-snapshot: wrote trees.png (900x600); the reports of network.txt are in out\n");
    for (const char* report : {"network_kruskal.txt", "network_broadcast1.txt", "network_broadcast2.txt",
                               "network_broadcast3.txt"}) {
        EXPECT_TRUE(fs::exists(scratch / "out" / report)) << report;
        EXPECT_FALSE(fs::exists(scratch / report)) << report;
    }
}

TEST_F(SnapshotTool, SameSeedDrawsTheSameGroupsAndPicture)
{
    // Both rounds write the same file names, so each round's contents are kept here before the
    // next one replaces them.
    std::string reports[2], pictures[2];
    for (int i = 0; i < 2; ++i) {
        ASSERT_EQ(snapshot({"--seed", "42", "--size", "600x400", "--out", "same.png"}).exitCode, 0);
        for (const char* name : {"network_broadcast1.txt", "network_broadcast2.txt", "network_broadcast3.txt"})
            reports[i] += readFile(scratch / name);
        pictures[i] = readFile(scratch / "same.png");
    }
    // Two empty strings would be equal as well; the comparison means something only when there is
    // text.
    EXPECT_FALSE(reports[0].empty());
    EXPECT_EQ(reports[0], reports[1]);
    EXPECT_EQ(pictures[0], pictures[1]);
}

TEST_F(SnapshotTool, WritesSvg)
{
    // 1200x800 differs from the default 900x600, so the size found in the file must come from
    // --size.
    const ToolRun run = snapshot({"--file", (scratch / "network.txt").string(), "--size", "1200x800", "--out", "trees.svg"});

    ASSERT_EQ(run.exitCode, 0) << run.err;
    const std::string svg = readFile(scratch / "trees.svg");
    EXPECT_NE(svg.find("<svg"), std::string::npos);
    // Sized in pixels, as the window it stands for, not in points.
    EXPECT_NE(svg.find("width=\"1200px\" height=\"800px\""), std::string::npos);
}

TEST_F(SnapshotTool, TopologyThatCannotBeLoadedIsAnError)
{
    const ToolRun run = snapshot({"--file", "missing.txt", "--out", "none.png"});

    EXPECT_EQ(run.exitCode, 1);
    EXPECT_NE(run.err.find("missing.txt"), std::string::npos) << run.err;
    EXPECT_NE(run.err.find("Graph file can not be opened for reading"), std::string::npos) << run.err;
    EXPECT_FALSE(fs::exists(scratch / "none.png"));
}

// The readers name the file in their messages, the tool in front of them: once is enough.
TEST_F(SnapshotTool, LoadFailuresNameTheFileOnce)
{
    // Only a node with id 0 exists, so the edge's target 7 has nothing to refer to.
    std::ofstream(scratch / "broken.gml") << "graph [\n  node [ id 0 ]\n  edge [ source 0 target 7 ]\n]\n";
    std::ofstream(scratch / "short.txt") << "3\n0 1 x\n";
    fs::create_directory(scratch / "folder.txt");
    // The file name must be the second argument of each case: the loop takes arguments[1] as the
    // name to look for.
    const struct {
        std::vector<std::string> arguments;
        std::string text;  // what the message still says after the file name
    } cases[] = {
        {{"--file", "broken.gml"}, "edge"},
        {{"--file", "network.txt", "--weight", "km"}, "--weight applies to GML files and edge lists"},
        {{"--file", "short.txt"}, "Graph can not be read to matrix from file: line 2, column 5: "},
        {{"--file", "folder.txt"}, "Graph file can not be opened for reading: it is a directory"},
        {{"--file", "missing.txt"}, "Graph file can not be opened for reading: "},
    };
    for (const auto& c : cases) {
        std::vector<std::string> command = c.arguments;
        command.insert(command.end(), {"--out", "none.png"});
        const ToolRun run = snapshot(command);
        EXPECT_EQ(run.exitCode, 1) << c.arguments[1];
        const std::string once = "nodvarel-snapshot: " + c.arguments[1] + ": ";
        EXPECT_EQ(run.err.compare(0, once.size(), once), 0) << run.err;
        // The search starts behind the expected prefix, so a second mention anywhere in the rest
        // of the message is found.
        EXPECT_EQ(run.err.find(c.arguments[1], once.size()), std::string::npos) << run.err;
        EXPECT_NE(run.err.find(c.text, once.size()), std::string::npos) << run.err;
    }
}

TEST_F(SnapshotTool, WrongCommandLinesAreRefused)
{
    // Each entry breaks the command line in one way, such as a size with no height, a zero width,
    // a negative seed, an unsupported suffix, an unknown option or a missing value.
    const std::vector<std::vector<std::string>> wrong = {
        {"--size", "900"},        {"--size", "0x600"},  {"--size", "x600"}, {"--size", "99999x10"},
        {"--seed", "-1"},         {"--seed", "one"},    {"--out", "t.jpg"}, {"--out"},
        {"--colour", "blue"},     {"--weight"},         {"--weight", ""},
    };
    for (const auto& arguments : wrong) {
        const ToolRun run = snapshot(arguments);
        // An entry may hold the option alone, as "--out" does, so its second element is printed
        // only if there is one.
        EXPECT_EQ(run.exitCode, 2) << arguments.front() << " " << (arguments.size() > 1 ? arguments[1] : "");
        EXPECT_NE(run.err.find("--help"), std::string::npos) << run.err;
    }
    // The runs share one directory, so a single look at the end covers them together.
    EXPECT_FALSE(fs::exists(scratch / "nodvarel-snapshot.png"));
}

TEST_F(SnapshotTool, VersionIsTheProjectVersion)
{
    const ToolRun run = snapshot({"--version"});

    EXPECT_EQ(run.exitCode, 0);
    EXPECT_EQ(run.out, std::string("nodvarel-snapshot ") + NODVAREL_VERSION + "\n");
}

TEST_F(SnapshotTool, HelpExplainsEveryOption)
{
    const ToolRun run = snapshot({"--help"});

    EXPECT_EQ(run.exitCode, 0);
    // Besides the options, the list holds the default size, the second picture format and the
    // default topology's name.
    for (const char* option : {"--file", "--weight", "--seed", "--size", "--out", "--reports", "--version", "900x600",
                               ".svg", "network.txt"})
        EXPECT_NE(run.out.find(option), std::string::npos) << option;
}

}  // namespace
