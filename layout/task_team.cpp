#include "layout/task_team.h"

#include <algorithm>

TaskTeam::TaskTeam(int threads)
{
    const int wanted = threads > 0 ? threads : int(std::thread::hardware_concurrency());
    const int count = std::clamp(wanted, 1, mostThreads);
    for (int worker = 1; worker < count; ++worker)
        helpers.emplace_back([this, worker] { help(worker); });
}

TaskTeam::~TaskTeam()
{
    {
        const std::lock_guard<std::mutex> guard(lock);
        stopping = true;
    }
    started.notify_all();
    for (std::thread& helper : helpers)
        helper.join();
}

void TaskTeam::run(int count, const std::function<void(int task, int worker)>& task)
{
    if (count <= 0)
        return;
    if (helpers.empty() || count == 1) {
        for (int number = 0; number < count; ++number)
            task(number, 0);
        return;
    }
    {
        const std::lock_guard<std::mutex> guard(lock);
        current = &task;
        taskCount = count;
        nextTask = 0;
        ++round;
    }
    started.notify_all();
    work(0);
    std::unique_lock<std::mutex> guard(lock);
    finished.wait(guard, [this] { return nextTask >= taskCount && busy == 0; });
    current = nullptr;
}

// Takes tasks while there are any; busy counts those running.
void TaskTeam::work(int worker)
{
    std::unique_lock<std::mutex> guard(lock);
    while (nextTask < taskCount) {
        const int number = nextTask++;
        ++busy;
        const std::function<void(int, int)>& task = *current;
        guard.unlock();
        task(number, worker);
        guard.lock();
        --busy;
    }
    if (busy == 0)
        finished.notify_all();
}

void TaskTeam::help(int worker)
{
    std::uint64_t seen = 0;
    std::unique_lock<std::mutex> guard(lock);
    for (;;) {
        started.wait(guard, [&] { return stopping || round != seen; });
        if (stopping)
            return;
        seen = round;
        guard.unlock();
        work(worker);
        guard.lock();
    }
}
