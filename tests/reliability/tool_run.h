#pragma once

#include <filesystem>
#include <string>
#include <utility>
#include <vector>

// The programs run in a child process with the conditions of a hostile
// machine: a file size limit, another user, no display.
namespace reliability {

struct ToolStart {
    std::vector<std::string> argv;
    std::filesystem::path workingDirectory;
    std::vector<std::pair<std::string, std::string>> environment;  // set in the child
    bool display = false;          // keep DISPLAY (else it is removed)
    bool fileSizeLimit = false;    // RLIMIT_FSIZE 0, SIGXFSZ at its default: every write to a file fails or ends the process
    bool asNobody = false;         // run as the user and group nobody (the caller must be root)
};

struct ToolRun {
    int exitCode = -1;  // 128 + the signal when one ended it; -1 when it had to be killed after a minute
    std::string out;
    std::string err;
};

ToolRun runTool(const ToolStart& start);

// Starts the program and returns its process id; waitTool collects it.
int startTool(const ToolStart& start);
int waitTool(int pid);

}  // namespace reliability
