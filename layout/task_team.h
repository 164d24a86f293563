#pragma once

#include <atomic>
#include <cstdint>
#include <functional>
#include <memory>
#include <thread>
#include <vector>

#include "layout/sleepers.h"

class TaskTeam;

// One run of a task of a series (TaskTeam::runSeries). A task may run more
// than once, on more than one thread at a time (at most three runs a step):
// when the system puts aside the thread that runs it, another with nothing
// left to do runs it again. So a run reads what it starts from (read) into
// a copy of its own, works on that copy, and publishes its result
// (publish): the first run to publish writes, the others drop theirs. A
// task whose result depends only on what it read gives the same result
// however many times it runs.
class TaskRun {
public:
    // The step of the series (0, 1, ...) and the task's number in it.
    int step() const { return index; }
    int number() const { return task; }
    // Below TaskTeam::workers(): no two runs on one worker at a time.
    int worker() const { return thread; }

    // Calls reading() unless the task's step is over or another run of it
    // has already published; then false, and the run should end.
    template <typename Read>
    bool read(Read&& reading);
    // Calls writing() for the first run to get here (then true), once the
    // runs that read have their copies.
    template <typename Write>
    bool publish(Write&& writing);

private:
    friend class TaskTeam;
    TaskRun(TaskTeam& team, std::uint32_t id, int index, int task, int thread, bool again, std::int64_t started)
        : team(team), id(id), index(index), task(task), thread(thread), again(again), started(started)
    {
    }

    TaskTeam& team;
    std::uint32_t id;  // the step's number in the team's count of steps
    int index;
    int task;
    int thread;
    bool again;  // run again for a run held up
    std::int64_t started;  // ns
};

// A few threads that run numbered tasks together: run(count, task) calls
// task(number, worker) once for every number below count, spread over the
// team (the calling thread among them), and returns when all are done.
// worker, below workers(), tells which thread runs the task, so that each
// can keep its own scratch space. What the tasks compute must not depend on
// which thread runs them, nor on their order: then the result is the same
// with any number of threads.
//
// The helpers take tasks by an atomic ticket, and between runs they watch
// for the next one for a moment (a few tens of microseconds; a millisecond
// within a series) before they sleep: a layout runs many short rounds one
// after the other, and waking a sleeping thread costs about as much as one
// of them.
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

    // Runs steps one after the other, each of nextStep(step) tasks (step 0,
    // 1, 2 ... until nextStep returns 0; at most mostSeriesTasks a step),
    // task(run) for each; as with run, what a task computes must not depend
    // on the thread that runs it, nor on the order. No step waits for
    // the calling thread, which the system may have put aside: the thread
    // that publishes a step's last task calls nextStep for the next, once no
    // run reads, so that nextStep may change what the runs read. What they
    // use outside TaskRun::read must stay as it is for the whole series. A
    // run that has taken twice as long as the series' runs take on average
    // (its thread put aside, most likely) runs again on a worker with
    // nothing else to do. Returns once no run is under way.
    void runSeries(const std::function<int(int step)>& nextStep, const std::function<void(TaskRun& run)>& task);
    static constexpr int mostSeriesTasks = 4096;

private:
    friend class TaskRun;

    // A task's place in the series' steps.
    struct TaskSlot {
        std::atomic<std::uint32_t> published{0};  // the last step it was published in
        std::atomic<std::uint32_t> step{0};       // the last step it was started in
        std::atomic<int> runs{0};                 // its runs in that step
        std::atomic<std::int64_t> since{0};       // when its last run started, in ns
    };

    void help(int worker);
    // Works on the open series until its end.
    void runSteps(int worker);
    // A task of the series' step id, given out but not yet published and
    // held up, to run again; -1 if none.
    int heldUp(std::uint32_t id, int given) const;
    // How long a run takes before it is held up, in ns; 0 while too few
    // runs have been timed.
    std::int64_t heldUpLimit() const;
    void execute(std::uint32_t id, int task, int worker, bool again);
    void endRun();
    bool startReading(std::uint32_t id, int task);
    void endReading() { reading.fetch_sub(1, std::memory_order_release); }
    bool claim(std::uint32_t id, int task);
    void published(const TaskRun& run);
    void openStep(int index);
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

    // The series: its step's number (high 32 bits), task count and next
    // task, as the runs' ticket; what is left of the step; the runs reading.
    std::atomic<std::uint64_t> seriesTicket{0};
    std::atomic<int> seriesLeft{0};
    std::atomic<int> reading{0};
    std::atomic<std::uint32_t> steps{0};
    std::uint32_t firstStep = 0;  // the series' step 0
    std::atomic<bool> seriesDone{true};  // no series open
    std::atomic<int> executing{0};  // runs under way, or about to start
    std::atomic<std::int64_t> runNanos{0};
    std::atomic<std::int64_t> runsTimed{0};
    const std::function<int(int)>* nextStepOf = nullptr;
    const std::function<void(TaskRun&)>* seriesTask = nullptr;
    std::unique_ptr<TaskSlot[]> slots = std::make_unique<TaskSlot[]>(mostSeriesTasks);

    Sleepers sleepers;  // for calls, remaining, executing and seriesTicket
    std::vector<std::thread> helpers;
};

template <typename Read>
bool TaskRun::read(Read&& reading)
{
    if (!team.startReading(id, task))
        return false;
    reading();
    team.endReading();
    return true;
}

template <typename Write>
bool TaskRun::publish(Write&& writing)
{
    if (!team.claim(id, task))
        return false;
    writing();
    team.published(*this);
    return true;
}
