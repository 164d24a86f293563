#pragma once

#include <condition_variable>
#include <cstdint>
#include <functional>
#include <mutex>
#include <thread>
#include <vector>

// A few threads that run numbered tasks together: run(count, task) calls
// task(number, worker) once for every number below count, spread over the
// team (the calling thread among them), and returns when all are done.
// worker, below workers(), tells which thread runs the task, so that each
// can keep its own scratch space. What the tasks compute must not depend on
// which thread runs them, nor on their order: then the result is the same
// with any number of threads.
class TaskTeam {
public:
    // threads 0: as many as the machine runs at once, at most mostThreads.
    explicit TaskTeam(int threads = 0);
    ~TaskTeam();
    TaskTeam(const TaskTeam&) = delete;
    TaskTeam& operator=(const TaskTeam&) = delete;

    static constexpr int mostThreads = 16;

    int workers() const { return int(helpers.size()) + 1; }
    void run(int count, const std::function<void(int task, int worker)>& task);

private:
    void help(int worker);
    void work(int worker);

    std::mutex lock;
    std::condition_variable started;
    std::condition_variable finished;
    const std::function<void(int, int)>* current = nullptr;
    int taskCount = 0;
    int nextTask = 0;
    int busy = 0;
    std::uint64_t round = 0;
    bool stopping = false;
    std::vector<std::thread> helpers;
};
