// Every output of every program on a full file system, in a read-only
// folder and under SIGINT/SIGTERM: the older file stays byte for byte, no
// temporary file is left, the message names the file and the system's
// reason, and the exit code tells.

#include <gtest/gtest.h>

#include <cerrno>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <chrono>
#include <set>
#include <string>
#include <thread>
#include <vector>

#include <grp.h>
#include <sys/mount.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include "tests/support/test_files.h"
#include "tool_run.h"
#include "topology/replacing_file.h"

namespace fs = std::filesystem;
using reliability::runTool;
using reliability::ToolRun;
using reliability::ToolStart;
using testsupport::readFile;
using testsupport::ScratchDirectory;

namespace {

const fs::path abilene = fs::path(NODVAREL_TOPOLOGIES) / "Abilene.gml";

std::set<std::string> namesIn(const fs::path& folder)
{
    std::set<std::string> names;
    for (const auto& entry : fs::directory_iterator(folder))
        names.insert(entry.path().filename().string());
    return names;
}

std::string older(const std::string& name) { return "older " + name + "\n"; }

// A folder whose file system is full: a small tmpfs mounted for the test
// and filled up. Without tmpfs, or where none can be mounted (the test does
// not run as root), the runs get a file size limit of 0 instead, so that
// every write of the program to a file fails all the same.
class FullFolder {
public:
    FullFolder(fs::path where, bool tmpfs) : folder(std::move(where))
    {
        fs::create_directories(folder);
        mounted = tmpfs && ::mount("tmpfs", folder.c_str(), "tmpfs", 0, "size=256k,mode=0777") == 0;
        if (tmpfs && !mounted)
            std::fprintf(stderr, "no tmpfs (%s): the programs run with a file size limit of 0 instead\n",
                         std::strerror(errno));
    }
    ~FullFolder()
    {
        if (mounted)
            ::umount2(folder.c_str(), MNT_DETACH);
    }
    FullFolder(const FullFolder&) = delete;
    FullFolder& operator=(const FullFolder&) = delete;

    // Takes the space that is left, once the older files are in place.
    void fill() const
    {
        if (!mounted)
            return;
        std::FILE* filler = std::fopen((folder / "filler").c_str(), "wb");
        ASSERT_NE(filler, nullptr);
        const std::vector<char> block(4096, 'x');
        while (std::fwrite(block.data(), 1, block.size(), filler) == block.size() && std::fflush(filler) == 0) {
        }
        std::fclose(filler);
    }

    const fs::path& path() const { return folder; }
    bool limited() const { return !mounted; }
    // The system's reason the programs must give.
    std::string reason() const { return std::strerror(mounted ? ENOSPC : EFBIG); }

private:
    fs::path folder;
    bool mounted = false;
};

struct FullDiskCase {
    const char* name;
    // The command line; F stands for the full folder, O for one with room.
    std::vector<std::string> arguments;
    std::vector<std::string> outputs;  // the files in F it writes, each there before with older contents
    int exitCode;
};

std::string expand(const std::string& argument, const fs::path& full, const fs::path& roomy)
{
    if (argument.rfind("F/", 0) == 0)
        return (full / argument.substr(2)).string();
    if (argument.rfind("O/", 0) == 0)
        return (roomy / argument.substr(2)).string();
    if (argument == "F")
        return full.string();
    return argument;
}

const std::vector<std::string> abileneReports = {"Abilene_kruskal.txt", "Abilene_broadcast1.txt",
                                                 "Abilene_broadcast2.txt", "Abilene_broadcast3.txt",
                                                 "Abilene_nodes.txt"};

const FullDiskCase fullDiskCases[] = {
    // Without a display nodvarel ends with 1 once the reports are written.
    {"nodvarel reports", {NODVAREL_APP, "--reports", "F", "O/Abilene.gml"}, abileneReports, 1},
    {"snapshot reports", {NODVAREL_SNAPSHOT, "--file", "O/Abilene.gml", "--reports", "F", "--out", "O/p.png"},
     abileneReports, 1},
    {"snapshot PNG", {NODVAREL_SNAPSHOT, "--file", "O/Abilene.gml", "--out", "F/p.png"}, {"p.png"}, 1},
    {"snapshot SVG", {NODVAREL_SNAPSHOT, "--file", "O/Abilene.gml", "--out", "F/p.svg"}, {"p.svg"}, 1},
    {"study CSV", {NODVAREL_STUDY_TOOL, "--file", "O/Abilene.gml", "--sizes", "6", "--groups", "3", "--out", "F/s.csv"},
     {"s.csv"}, 1},
    {"study PNG plot",
     {NODVAREL_STUDY_TOOL, "--file", "O/Abilene.gml", "--sizes", "6", "--groups", "3", "--out", "/dev/null", "--plot",
      "F/s.png"},
     {"s.png"}, 1},
    {"study SVG plot",
     {NODVAREL_STUDY_TOOL, "--file", "O/Abilene.gml", "--sizes", "6", "--groups", "3", "--out", "/dev/null", "--plot",
      "F/s.svg"},
     {"s.svg"}, 1},
};

}  // namespace

TEST(OutputSafety, EveryOutputOfEveryProgramOnAFullFileSystemLeavesTheOlderFile)
{
    for (const bool tmpfs : {true, false}) {
        for (const FullDiskCase& c : fullDiskCases) {
            SCOPED_TRACE(std::string(c.name) + (tmpfs ? " on a full tmpfs" : " under a file size limit"));
            ScratchDirectory scratch;
            const fs::path roomy = scratch / "roomy";
            fs::create_directory(roomy);
            fs::copy_file(abilene, roomy / "Abilene.gml");
            const FullFolder full(scratch / "full", tmpfs);
            for (const std::string& output : c.outputs)
                scratch.write("full/" + output, older(output));
            full.fill();
            const std::set<std::string> before = namesIn(full.path());

            ToolStart start;
            for (const std::string& argument : c.arguments)
                start.argv.push_back(expand(argument, full.path(), roomy));
            start.workingDirectory = roomy;
            start.fileSizeLimit = full.limited();
            const ToolRun run = runTool(start);

            EXPECT_EQ(run.exitCode, c.exitCode) << run.err;
            for (const std::string& output : c.outputs) {
                EXPECT_EQ(readFile(full.path() / output, std::ios::binary), older(output)) << output;
                EXPECT_NE(run.err.find((full.path() / output).string()), std::string::npos) << output << "\n" << run.err;
            }
            EXPECT_NE(run.err.find(full.reason()), std::string::npos) << run.err;
            EXPECT_EQ(run.err.find("libpng"), std::string::npos) << run.err;
            EXPECT_EQ(namesIn(full.path()), before) << "no temporary file is left";
        }
    }
}

// The snapshot tool tells where the reports went, and only what is true.
TEST(OutputSafety, SnapshotToolClaimsNoReportsItDidNotWrite)
{
    ScratchDirectory scratch;
    const FullFolder full(scratch / "full", true);
    full.fill();
    ToolStart start;
    start.argv = {NODVAREL_SNAPSHOT, "--file", abilene.string(), "--reports", full.path().string(), "--out",
                  (scratch / "p.png").string()};
    start.workingDirectory = scratch.path();
    start.fileSizeLimit = full.limited();
    const ToolRun run = runTool(start);
    EXPECT_EQ(run.exitCode, 1);
    EXPECT_EQ(run.out.find("reports of"), std::string::npos) << run.out;
    EXPECT_NE(run.err.find("no report was written"), std::string::npos) << run.err;
}

namespace {

// The writer in a child process that a signal ends while it writes: the
// exit code the child ended with (128 + signal for an exit, -signal when
// the signal itself ended it).
int childEndedBy(const fs::path& file, int signal, bool afterCommit)
{
    const pid_t pid = ::fork();
    if (pid == 0) {
        {
            ReplacingFile out(file.string());
            out.write("new contents, half written");
            out.stream().flush();
            if (afterCommit)
                out.commit();
            else
                std::raise(signal);
        }
        std::raise(signal);
        std::_Exit(0);
    }
    int status = 0;
    ::waitpid(pid, &status, 0);
    return WIFEXITED(status) ? WEXITSTATUS(status) : -WTERMSIG(status);
}

}  // namespace

TEST(OutputSafety, SignalWhileWritingRemovesTheTemporaryFile)
{
    struct Case {
        int signal;
        bool afterCommit;
        int ending;
        const char* contents;
    };
    const Case cases[] = {
        {SIGINT, false, 130, "older report.txt\n"},
        {SIGTERM, false, 143, "older report.txt\n"},
        // Once the file is complete the signals are the process's own again.
        {SIGTERM, true, -SIGTERM, "new contents, half written"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.signal) + (c.afterCommit ? " after commit" : " while writing"));
        ScratchDirectory scratch;
        scratch.write("report.txt", older("report.txt"));
        EXPECT_EQ(childEndedBy(scratch / "report.txt", c.signal, c.afterCommit), c.ending);
        EXPECT_EQ(readFile(scratch / "report.txt"), c.contents);
        EXPECT_EQ(namesIn(scratch.path()), std::set<std::string>{"report.txt"});
    }
}

// The snapshot tool stopped at moments spread over its run, writing its
// reports or not: no temporary file is left, and a report is the older one
// or a whole new one.
TEST(OutputSafety, SnapshotToolStoppedAnywhereLeavesNoTemporaryFile)
{
    ScratchDirectory scratch;
    std::string links;
    for (int i = 1; i < 60000; ++i)
        links += std::to_string(i) + ' ' + std::to_string(i + 1) + ' ' + std::to_string(i % 13 + 1) + '\n';
    scratch.write("path.edges", links);
    for (int step = 0; step < 8; ++step) {
        SCOPED_TRACE("stopped after " + std::to_string(step * 50) + " ms");
        scratch.write("path_kruskal.txt", older("path_kruskal.txt"));
        ToolStart start;
        start.argv = {NODVAREL_SNAPSHOT, "--file", "path.edges", "--size", "40x40", "--out", "p.png"};
        start.workingDirectory = scratch.path();
        const int pid = reliability::startTool(start);
        std::this_thread::sleep_for(std::chrono::milliseconds(step * 50));
        ::kill(pid, step % 2 == 0 ? SIGTERM : SIGINT);
        const int ending = reliability::waitTool(pid);
        EXPECT_TRUE(ending == 0 || ending == 130 || ending == 143) << ending;
        for (const std::string& name : namesIn(scratch.path()))
            EXPECT_EQ(name.find(".partial"), std::string::npos) << name;
        const std::string kruskal = readFile(scratch / "path_kruskal.txt");
        EXPECT_TRUE(kruskal == older("path_kruskal.txt") || kruskal.find("\nTotal Cost : ") != std::string::npos)
            << kruskal.substr(0, 100);
    }
}

// What a killed process left is never taken for a result, and is removed
// by the next writer of that file; a live process's temporary file is kept.
TEST(OutputSafety, TemporaryFilesOfEndedProcessesAreRemoved)
{
    ScratchDirectory scratch;
    scratch.write("net_kruskal.txt", "older\n");
    const std::string dead = ".net_kruskal.txt.999999999.0.partial";
    const std::string live = ".net_kruskal.txt." + std::to_string(::getppid()) + ".0.partial";
    const std::string other = ".net_broadcast1.txt.999999999.0.partial";
    for (const std::string& name : {dead, live, other})
        scratch.write(name, "1 - 2 : 3\n");
    replaceFile(scratch.file("net_kruskal.txt"), "Total Cost : 0\n");
    EXPECT_EQ(readFile(scratch / "net_kruskal.txt"), "Total Cost : 0\n");
    EXPECT_EQ(namesIn(scratch.path()), (std::set<std::string>{"net_kruskal.txt", live, other}));
}

TEST(OutputSafety, WhatCannotBeWrittenNamesTheFileAndTheReason)
{
    ScratchDirectory scratch;
    fs::create_directory(scratch / "taken");
    struct Case {
        std::string file;
        std::string reason;
    };
    const Case cases[] = {
        {scratch.file("no/such/folder/r.txt"), std::strerror(ENOENT)},
        {scratch.file("taken"), "it is a directory"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.file);
        try {
            replaceFile(c.file, "text\n");
            ADD_FAILURE() << "written";
        } catch (const WriteFailure& failure) {
            EXPECT_EQ(failure.fileName(), c.file);
            EXPECT_EQ(failure.reason(), c.reason);
            EXPECT_EQ(std::string(failure.what()), c.file + ": cannot be written: " + c.reason);
        }
    }
    EXPECT_EQ(namesIn(scratch.path()), std::set<std::string>{"taken"});
}

// A symbolic link, a device and a pipe are written in place.
TEST(OutputSafety, LinksDevicesAndPipesAreWrittenInPlace)
{
    ScratchDirectory scratch;
    scratch.write("target.txt", "older\n");
    fs::create_symlink("target.txt", scratch / "link.txt");
    replaceFile(scratch.file("link.txt"), "through the link\n");
    EXPECT_TRUE(fs::is_symlink(scratch / "link.txt"));
    EXPECT_EQ(readFile(scratch / "target.txt"), "through the link\n");

    replaceFile("/dev/null", "gone\n");
    EXPECT_TRUE(fs::is_character_file("/dev/null"));

    ASSERT_EQ(::mkfifo((scratch / "pipe").c_str(), 0600), 0);
    std::string received;
    std::thread reader([&] { received = readFile(scratch / "pipe", std::ios::binary); });
    replaceFile(scratch.file("pipe"), "through the pipe\n");
    reader.join();
    EXPECT_EQ(received, "through the pipe\n");
    EXPECT_TRUE(fs::is_fifo(scratch / "pipe"));
    EXPECT_EQ(namesIn(scratch.path()), (std::set<std::string>{"link.txt", "pipe", "target.txt"}));
}

namespace {

// A folder that the program cannot write. As root the program runs as
// nobody in a folder of root's, or, where nobody cannot reach the programs
// (a build below a private home folder), the folder is a read-only bind
// mount, for which root is not exempt; otherwise the folder is made
// read-only (mode 0555).
enum class ReadOnlyKind { AsNobody, ReadOnlyMount, Mode0555 };

// Whether the user nobody can run the programs and reach the scratch folder.
bool nobodyCanRun(const fs::path& scratch)
{
    const pid_t pid = ::fork();
    if (pid == 0) {
        const bool dropped = ::setgroups(0, nullptr) == 0 && ::setgid(65534) == 0 && ::setuid(65534) == 0;
        const bool reached = dropped && ::access(NODVAREL_APP, X_OK) == 0 && ::access(NODVAREL_SNAPSHOT, X_OK) == 0 &&
                             ::access(scratch.c_str(), X_OK) == 0;
        std::_Exit(reached ? 0 : 1);
    }
    int status = 0;
    ::waitpid(pid, &status, 0);
    return WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

struct ReadOnlyPlaces {
    ScratchDirectory scratch;
    fs::path readOnly = scratch / "read-only";
    fs::path dataHome = scratch / "data home";
    ReadOnlyKind kind = ReadOnlyKind::Mode0555;

    ReadOnlyPlaces()
    {
        fs::permissions(scratch.path(), fs::perms(0755));
        fs::create_directory(readOnly);
        fs::copy_file(fs::path(NODVAREL_SOURCE_DIR) / "examples/network.txt", readOnly / "network.txt");
        fs::permissions(readOnly / "network.txt", fs::perms(0644));
        fs::create_directory(dataHome);
        fs::permissions(dataHome, fs::perms(0777));
        if (::geteuid() != 0) {
            fs::permissions(readOnly, fs::perms(0555));
        } else if (nobodyCanRun(scratch.path())) {
            kind = ReadOnlyKind::AsNobody;
        } else if (::mount(readOnly.c_str(), readOnly.c_str(), nullptr, MS_BIND, nullptr) == 0) {
            kind = ReadOnlyKind::ReadOnlyMount;
            ::mount(nullptr, readOnly.c_str(), nullptr, MS_REMOUNT | MS_BIND | MS_RDONLY, nullptr);
        }
    }
    ~ReadOnlyPlaces()
    {
        if (kind == ReadOnlyKind::ReadOnlyMount)
            ::umount2(readOnly.c_str(), MNT_DETACH);
        fs::permissions(readOnly, fs::perms(0755));
    }
    ReadOnlyPlaces(const ReadOnlyPlaces&) = delete;
    ReadOnlyPlaces& operator=(const ReadOnlyPlaces&) = delete;

    const char* how() const
    {
        switch (kind) {
        case ReadOnlyKind::AsNobody: return "the programs run as nobody";
        case ReadOnlyKind::ReadOnlyMount: return "a read-only bind mount";
        case ReadOnlyKind::Mode0555: return "mode 0555";
        }
        return "";
    }
    std::string reason() const { return std::strerror(kind == ReadOnlyKind::ReadOnlyMount ? EROFS : EACCES); }

    ToolRun run(std::vector<std::string> argv, const fs::path& home) const
    {
        ToolStart start;
        start.argv = std::move(argv);
        start.workingDirectory = scratch.path();
        start.environment = {{"XDG_DATA_HOME", home.string()}};
        start.asNobody = kind == ReadOnlyKind::AsNobody;
        return runTool(start);
    }
};

const char* const bundledReports[] = {"network_kruskal.txt", "network_broadcast1.txt", "network_broadcast2.txt",
                                      "network_broadcast3.txt"};

}  // namespace

TEST(OutputSafety, ReportsOfAReadOnlyFolderGoToTheUserFolderAndTheToolsSaySo)
{
    const ReadOnlyPlaces places;
    std::fprintf(stderr, "read-only folder: %s\n", places.how());
    const std::string topology = (places.readOnly / "network.txt").string();
    const fs::path userFolder = places.dataHome / "nodvarel";
    const std::string moved = "the reports cannot be written in " + places.readOnly.string() + " (" +
                              places.reason() + "); they are written in " + userFolder.string() + " instead";

    const ToolRun snapshot =
        places.run({NODVAREL_SNAPSHOT, "--file", topology, "--out", (places.dataHome / "p.png").string()},
                   places.dataHome);
    EXPECT_EQ(snapshot.exitCode, 0) << snapshot.err;
    EXPECT_NE(snapshot.err.find(moved), std::string::npos) << snapshot.err;
    EXPECT_NE(snapshot.out.find("the reports of " + topology + " are in " + userFolder.string() + "\n"),
              std::string::npos)
        << snapshot.out;
    for (const char* report : bundledReports)
        EXPECT_TRUE(fs::exists(userFolder / report)) << report;
    fs::remove_all(userFolder);

    // Without a display nodvarel ends with 1 once the reports are written.
    const ToolRun nodvarel = places.run({NODVAREL_APP, topology}, places.dataHome);
    EXPECT_EQ(nodvarel.exitCode, 1) << nodvarel.err;
    EXPECT_NE(nodvarel.err.find(moved), std::string::npos) << nodvarel.err;
    for (const char* report : bundledReports)
        EXPECT_TRUE(fs::exists(userFolder / report)) << report;
    EXPECT_EQ(namesIn(places.readOnly), std::set<std::string>{"network.txt"});

    // With no folder to take them the snapshot tool fails.
    const ToolRun nowhere =
        places.run({NODVAREL_SNAPSHOT, "--file", topology, "--out", (places.dataHome / "q.png").string()},
                   places.readOnly / "data");
    EXPECT_EQ(nowhere.exitCode, 1) << nowhere.err;
    EXPECT_NE(nowhere.err.find("no report was written"), std::string::npos) << nowhere.err;
    EXPECT_EQ(nowhere.out.find("reports of"), std::string::npos) << nowhere.out;
    EXPECT_EQ(namesIn(places.readOnly), std::set<std::string>{"network.txt"});
}

namespace {

std::string probe(const std::vector<std::string>& arguments)
{
    ToolStart start;
    start.argv = {NODVAREL_XPROBE};
    start.argv.insert(start.argv.end(), arguments.begin(), arguments.end());
    start.display = true;
    std::string out = runTool(start).out;
    while (!out.empty() && out.back() == '\n')
        out.pop_back();
    return out;
}

}  // namespace

// nodvarel opens its window whatever became of the reports, and its title says it.
TEST(OutputSafety, NodvarelsTitleAndExitCodeSayWhatBecameOfTheReports)
{
    if (std::getenv("DISPLAY") == nullptr)
        GTEST_SKIP() << "needs an X server (make test runs the tests under xvfb-run)";
    ScratchDirectory scratch;
    fs::copy_file(fs::path(NODVAREL_SOURCE_DIR) / "examples/network.txt", scratch / "network.txt");
    const FullFolder full(scratch / "full", true);
    full.fill();
    const std::string caption = "nodvarel - multicast distribution trees";
    struct Case {
        std::string reports;
        bool fileSizeLimit;
        std::string title;
        int exitCode;  // once the window is closed
    };
    const Case cases[] = {
        {full.path().string(), full.limited(), caption + " - reports could not be written", 1},
        // A folder that is not there cannot be written.
        {scratch.file("missing"), false, caption + " - reports in " + scratch.file("data/nodvarel"), 0},
        {scratch.file("."), false, caption, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.reports);
        ToolStart start;
        start.argv = {NODVAREL_APP, "--reports", c.reports, "network.txt"};
        start.workingDirectory = scratch.path();
        start.environment = {{"XDG_DATA_HOME", scratch.file("data")}};
        start.display = true;
        start.fileSizeLimit = c.fileSizeLimit;
        const int pid = reliability::startTool(start);
        const std::string window = probe({"wait", "--pid", std::to_string(pid), "--timeout", "15"});
        ASSERT_FALSE(window.empty());
        EXPECT_EQ(probe({"title", "--window", window}), c.title);
        probe({"close", "--window", window});
        EXPECT_EQ(reliability::waitTool(pid), c.exitCode);
    }
}
