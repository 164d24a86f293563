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
// for the next one for a moment (a few tens of microseconds) before they
// sleep: a layout runs many short rounds one after the other,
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

    // From the next run on only workers 0 to count - 1 take tasks (1 to
    // workers(); at first all): the others sleep until they are taken on
    // again, and cost the runs nothing.
    void takeOn(int count);
    int takingPart() const { return taking.load(std::memory_order_relaxed); }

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
    // How many workers take tasks; helpers past it sleep on it.
    std::atomic<int> taking{1};
    const std::function<void(int, int)>* current = nullptr;
    std::uint32_t rounds = 0;
    std::vector<std::thread> helpers;
};

// Runs a series of like rounds (tasks of about one size) on as many of the
// team's workers as go fastest: on a busy machine a round waits for its
// slowest thread, and a helper that the system has put aside for a few
// milliseconds holds up the whole round, so that fewer threads may finish
// sooner than all. The choice is among the levels 1, 2, 4, 8 ... workers
// and all of them, starting from all; every probeEvery rounds the next
// level down or up (in turn) runs two rounds, the second timed (the first
// wakes the helpers taken on or puts the others aside), and the series
// moves there where its time a task is below the level's own: by a fifth
// to go down, by a twentieth to go up.
// A level's time a task is a running mean of its timed rounds (a probed
// level's follows its probes more closely); the series' first round and
// every round after a change of level are not timed. Every level gives the
// same result, as TaskTeam's tasks must.
class TaskPacer {
public:
    explicit TaskPacer(TaskTeam& team);
    ~TaskPacer();
    TaskPacer(const TaskPacer&) = delete;
    TaskPacer& operator=(const TaskPacer&) = delete;

    static constexpr long probeEvery = 32;

    void run(int count, const std::function<void(int task, int worker)>& task);
    // The workers the rounds take now.
    int workersNow() const;

private:
    static double blend(double mean, double measured);
    double timedRound(int count, const std::function<void(int task, int worker)>& task);

    TaskTeam& team;
    std::vector<int> levels;   // workers at each level, rising
    std::vector<double> cost;  // seconds a task at each level, a running mean (< 0: none yet)
    int level;                 // where the rounds run
    long rounds = 0;
    bool probeDown = true;
    int probing = -1;  // the level being probed, or none
};
