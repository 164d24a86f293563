/*
 * Runs a program as a child process with its output sent to files. The constructor forks and
 * starts it, wait() polls for its end and kills it after the timeout, and the destructor kills and
 * reaps a child whose end wait() has not seen. The flag ended ties these together: once it is set,
 * the process number may belong to another process and must not be signalled.
 */
#include "child_process.h"

#include <csignal>
#include <cstdlib>
#include <fcntl.h>
#include <stdexcept>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>

#include "app_test_support.h"

namespace apptest {

ChildProcess::ChildProcess(const std::vector<std::string>& argv, const std::filesystem::path& workingDirectory,
                           const std::filesystem::path& stdoutFile, const std::filesystem::path& stderrFile,
                           bool display, const std::vector<std::pair<std::string, std::string>>& environment)
{
    std::vector<char*> arguments;
    for (const std::string& argument : argv)
        arguments.push_back(const_cast<char*>(argument.c_str()));
    // execv finds the end of the list by this null pointer.
    arguments.push_back(nullptr);
    const std::string directory = workingDirectory.string();
    const std::string out = stdoutFile.string();
    const std::string err = stderrFile.string();

    processId = fork();
    if (processId < 0)
        throw std::runtime_error("fork failed");
    if (processId == 0) {
        const int outFd = open(out.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
        const int errFd = open(err.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
        // The parent sees a failed setup as exit code 126, and a program that could not be started
        // as 127.
        if (outFd < 0 || errFd < 0 || dup2(outFd, 1) < 0 || dup2(errFd, 2) < 0 || chdir(directory.c_str()) != 0)
            _exit(126);
        if (!display)
            unsetenv("DISPLAY");
        // Set after DISPLAY is removed, so a DISPLAY given here still reaches the program.
        for (const auto& [name, value] : environment)
            setenv(name.c_str(), value.c_str(), 1);
        execv(arguments[0], arguments.data());
        // Reached when execv fails. _exit skips the exit handlers and buffered output copied from
        // the parent.
        _exit(127);
    }
}

ChildProcess::~ChildProcess()
{
    if (!ended && processId > 0) {
        kill(processId, SIGKILL);
        waitpid(processId, nullptr, 0);
    }
}

int ChildProcess::wait(std::chrono::milliseconds timeout)
{
    const auto deadline = std::chrono::steady_clock::now() + timeout;
    for (;;) {
        int status = 0;
        // WNOHANG returns at once while the child runs. Polling comes before the deadline check,
        // so even a timeout of 0 notices a child that has ended.
        const pid_t done = waitpid(processId, &status, WNOHANG);
        if (done == processId) {
            ended = true;
            return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
        }
        if (std::chrono::steady_clock::now() >= deadline) {
            kill(processId, SIGKILL);
            waitpid(processId, nullptr, 0);
            ended = true;
            return -1;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
}

RunResult runProgram(const std::vector<std::string>& argv, std::chrono::milliseconds timeout)
{
    ScratchDirectory scratch;
    ChildProcess child(argv, scratch.path(), scratch / "stdout", scratch / "stderr");
    const int exitCode = child.wait(timeout);
    // The files are read before scratch goes out of scope.
    return {exitCode, readFile(scratch / "stdout")};
}

}  // namespace apptest
