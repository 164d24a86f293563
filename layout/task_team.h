#pragma once

#include <atomic>
#include <cstdint>
#include <functional>
#include <thread>
#include <vector>

// A few threads that run numbered tasks together: run(count, task) calls
// task(number, worker) once for every number below count, spread over the
// team (the calling thread among them), and returns when all are done.
// worker, below workers(), tells which thread runs the task, so that each
// can keep its own scratch space. What the tasks compute must not depend on
// which thread runs them, nor on their order: then the result is the same
// with any number of threads.
//
// The helpers take tasks by an atomic ticket, and between runs they watch
// for the next one for a moment (a few tens of microseconds, yielding)
// before they sleep: a layout runs many short rounds one after the other,
// and waking a sleeping thread costs about as much as one of them.
class TaskTeam {
public:
    // threads 0: as many as the machine runs at once, at most mostThreads.
    explicit TaskTeam(int threads = 0);
    ~TaskTeam();
    TaskTeam(const TaskTeam&) = delete;
    TaskTeam& operator=(const TaskTeam&) = delete;

    static constexpr int mostThreads = 16;
    // A run of more tasks goes as several of at most this many.
    static constexpr int mostTasksAtOnce = 0xffff;

    int workers() const { return int(helpers.size()) + 1; }
    void run(int count, const std::function<void(int task, int worker)>& task);

private:
    void help(int worker);
    // Runs tasks of run number round while there are any.
    void work(std::uint32_t round, int worker);

    // The run's number (high 32 bits), its task count and its next task
    // (16 bits each), read and claimed together.
    std::atomic<std::uint64_t> ticket{0};
    std::atomic<int> remaining{0};
    // Counts runs and the end, for the helpers to watch or sleep on.
    std::atomic<std::uint32_t> calls{0};
    std::atomic<bool> stopping{false};
    const std::function<void(int, int)>* current = nullptr;
    std::uint32_t rounds = 0;
    std::vector<std::thread> helpers;
};
