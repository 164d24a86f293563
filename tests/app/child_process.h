#pragma once

#include <chrono>
#include <filesystem>
#include <string>
#include <utility>
#include <vector>

#include <sys/types.h>

namespace apptest {

// A program started in a directory of its own, for end-to-end tests.
class ChildProcess {
public:
    // Starts argv[0] with the given arguments in workingDirectory; its
    // standard output and error go to the files stdoutFile and stderrFile.
    // Without display, DISPLAY is removed from its environment; environment
    // sets further variables there.
    ChildProcess(const std::vector<std::string>& argv, const std::filesystem::path& workingDirectory,
                 const std::filesystem::path& stdoutFile, const std::filesystem::path& stderrFile,
                 bool display = true, const std::vector<std::pair<std::string, std::string>>& environment = {});
    // Kills the process if it still runs.
    ~ChildProcess();
    ChildProcess(const ChildProcess&) = delete;
    ChildProcess& operator=(const ChildProcess&) = delete;

    pid_t pid() const { return processId; }
    // The exit code, or -1 when it did not end within the timeout (it is
    // then killed) or ended through a signal.
    int wait(std::chrono::milliseconds timeout);

private:
    pid_t processId = -1;
    bool ended = false;
};

// Runs a program to its end (at most timeout) and returns its exit code and
// its standard output.
struct RunResult {
    int exitCode;
    std::string output;
};
RunResult runProgram(const std::vector<std::string>& argv, std::chrono::milliseconds timeout);

}  // namespace apptest
