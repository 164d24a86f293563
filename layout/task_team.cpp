#include "layout/task_team.h"

#include <algorithm>
#include <chrono>

namespace {

// How long a helper watches for the next run before it sleeps.
constexpr std::chrono::microseconds watchTime{50};

// Waits until value differs from seen: a while looking, yielding now and
// then, then asleep.
template <typename T>
T awaitChange(const std::atomic<T>& value, T seen)
{
    const auto until = std::chrono::steady_clock::now() + watchTime;
    for (int look = 0;; ++look) {
        const T now = value.load(std::memory_order_acquire);
        if (now != seen)
            return now;
        if (look % 64 == 63) {
            if (std::chrono::steady_clock::now() > until)
                break;
            std::this_thread::yield();
        }
    }
    for (;;) {
        value.wait(seen, std::memory_order_acquire);
        const T now = value.load(std::memory_order_acquire);
        if (now != seen)
            return now;
    }
}

}  // namespace

TaskTeam::TaskTeam(int threads)
{
    const int wanted = threads > 0 ? threads : int(std::thread::hardware_concurrency());
    const int count = std::clamp(wanted, 1, mostThreads);
    for (int worker = 1; worker < count; ++worker)
        helpers.emplace_back([this, worker] { help(worker); });
}

TaskTeam::~TaskTeam()
{
    stopping.store(true, std::memory_order_release);
    calls.fetch_add(1, std::memory_order_release);
    calls.notify_all();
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
    if (count > mostTasksAtOnce) {
        for (int first = 0; first < count; first += mostTasksAtOnce)
            run(std::min(mostTasksAtOnce, count - first),
                [&](int number, int worker) { task(first + number, worker); });
        return;
    }
    current = &task;
    remaining.store(count, std::memory_order_relaxed);
    const std::uint32_t round = ++rounds;
    ticket.store(std::uint64_t(round) << 32 | std::uint64_t(count) << 16, std::memory_order_release);
    calls.fetch_add(1, std::memory_order_release);
    calls.notify_all();
    work(round, 0);
    for (int left = remaining.load(std::memory_order_acquire); left != 0;
         left = remaining.load(std::memory_order_acquire))
        awaitChange(remaining, left);
}

void TaskTeam::work(std::uint32_t round, int worker)
{
    for (;;) {
        std::uint64_t now = ticket.load(std::memory_order_acquire);
        int number = -1;
        while (std::uint32_t(now >> 32) == round) {
            const int next = int(now & 0xffffu);
            if (next >= int((now >> 16) & 0xffffu))
                break;
            if (ticket.compare_exchange_weak(now, now + 1, std::memory_order_acq_rel)) {
                number = next;
                break;
            }
        }
        if (number < 0)
            return;
        (*current)(number, worker);
        if (remaining.fetch_sub(1, std::memory_order_acq_rel) == 1)
            remaining.notify_all();
    }
}

// A helper may start after the first runs, or after the team's end: it
// counts from no call at all, so that it looks at once.
void TaskTeam::help(int worker)
{
    std::uint32_t seen = 0;
    for (;;) {
        seen = awaitChange(calls, seen);
        if (stopping.load(std::memory_order_acquire))
            return;
        work(std::uint32_t(ticket.load(std::memory_order_acquire) >> 32), worker);
    }
}
