/*
 * Runs a program as a child process under the conditions a ToolStart asks for and turns its ending
 * into one exit code. runTool forks, lets the child become the program and collects both output
 * streams until they close, killing it after a minute. startTool returns the pid at once, with the
 * output sent to /dev/null; the caller then hands that pid to waitTool, which waits for the end
 * and reaps the child.
 */
#include "tool_run.h"

#include <cerrno>
#include <chrono>
#include <csignal>
#include <cstdlib>
#include <stdexcept>

#include <fcntl.h>
#include <grp.h>
#include <poll.h>
#include <pwd.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

namespace reliability {

namespace {

constexpr uid_t nobodyId = 65534;

// Runs in the forked child and does not return: execv replaces the process, or it exits with 126
// when the folder or user cannot be set and 127 when the program cannot be started.
[[noreturn]] void becomeTool(const ToolStart& start, int outPipe, int errPipe)
{
    ::dup2(outPipe, STDOUT_FILENO);
    ::dup2(errPipe, STDERR_FILENO);
    if (!start.display)
        ::unsetenv("DISPLAY");
    for (const auto& [name, value] : start.environment)
        ::setenv(name.c_str(), value.c_str(), 1);
    if (!start.workingDirectory.empty() && ::chdir(start.workingDirectory.c_str()) != 0)
        std::_Exit(126);
    if (start.fileSizeLimit) {
        // SIGXFSZ keeps its default, which ends a process, as after `ulimit -f` in a shell.
        const rlimit none{0, 0};
        ::setrlimit(RLIMIT_FSIZE, &none);
    }
    if (start.asNobody) {
        const passwd* nobody = ::getpwnam("nobody");
        const uid_t uid = nobody != nullptr ? nobody->pw_uid : nobodyId;
        const gid_t gid = nobody != nullptr ? nobody->pw_gid : nobodyId;
        // Groups and gid go first, since after setuid the process lacks the privilege to change
        // them.
        if (::setgroups(0, nullptr) != 0 || ::setgid(gid) != 0 || ::setuid(uid) != 0)
            std::_Exit(126);
    }
    std::vector<char*> argv;
    for (const std::string& argument : start.argv)
        argv.push_back(const_cast<char*>(argument.c_str()));
    argv.push_back(nullptr);
    ::execv(argv[0], argv.data());
    std::_Exit(127);
}

// A signal becomes 128 plus its number, as in a shell: SIGTERM (15) gives 143.
int exitCodeOf(int status)
{
    if (WIFEXITED(status))
        return WEXITSTATUS(status);
    if (WIFSIGNALED(status))
        return 128 + WTERMSIG(status);
    return -1;
}

}  // namespace

ToolRun runTool(const ToolStart& start)
{
    int out[2];
    int err[2];
    if (::pipe(out) != 0 || ::pipe(err) != 0)
        throw std::runtime_error("no pipe");
    const pid_t pid = ::fork();
    if (pid < 0)
        throw std::runtime_error("no fork");
    if (pid == 0) {
        ::close(out[0]);
        ::close(err[0]);
        becomeTool(start, out[1], err[1]);
    }
    ::close(out[1]);
    ::close(err[1]);

    ToolRun run;
    // Both pipes are watched together, since a tool blocked on a full one would never close the
    // other.
    pollfd fds[2] = {{out[0], POLLIN, 0}, {err[0], POLLIN, 0}};
    std::string* texts[2] = {&run.out, &run.err};
    int open = 2;
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::minutes(1);
    bool killed = false;
    while (open > 0) {
        if (std::chrono::steady_clock::now() > deadline && !killed) {
            ::kill(pid, SIGKILL);
            killed = true;
        }
        if (::poll(fds, 2, 1000) < 0 && errno != EINTR)
            break;
        for (int i = 0; i < 2; ++i) {
            if (fds[i].fd < 0 || (fds[i].revents & (POLLIN | POLLHUP | POLLERR)) == 0)
                continue;
            char buffer[4096];
            const ssize_t got = ::read(fds[i].fd, buffer, sizeof buffer);
            if (got > 0) {
                texts[i]->append(buffer, static_cast<std::size_t>(got));
            } else {
                ::close(fds[i].fd);
                // poll skips a negative descriptor, so the other stream is read on alone.
                fds[i].fd = -1;
                --open;
            }
        }
    }
    int status = 0;
    ::waitpid(pid, &status, 0);
    // A run killed at the deadline gives -1, not the 137 of its SIGKILL.
    run.exitCode = killed ? -1 : exitCodeOf(status);
    return run;
}

int startTool(const ToolStart& start)
{
    const int devNull = ::open("/dev/null", O_WRONLY);
    const pid_t pid = ::fork();
    if (pid == 0)
        becomeTool(start, devNull, devNull);
    ::close(devNull);
    return pid;
}

int waitTool(int pid)
{
    int status = 0;
    ::waitpid(pid, &status, 0);
    return exitCodeOf(status);
}

}  // namespace reliability
