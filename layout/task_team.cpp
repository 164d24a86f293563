#include "layout/task_team.h"

#include <algorithm>
#include <chrono>

namespace {

// How long a helper watches for the next run before it sleeps.
constexpr std::chrono::microseconds watchTime{50};

// A hint to the processor that this thread only waits.
inline void waitingHint()
{
#if (defined(__GNUC__) || defined(__clang__)) && (defined(__x86_64__) || defined(__i386__))
    __builtin_ia32_pause();
#endif
}

// Waits until value differs from seen: a while looking, then asleep. It
// never yields while looking: on a busy machine that would hand the rest of
// the time slice to another program, where a sleeper that is woken comes
// back at once.
template <typename T>
T awaitChange(const std::atomic<T>& value, T seen)
{
    const auto until = std::chrono::steady_clock::now() + watchTime;
    for (int look = 0;; ++look) {
        const T now = value.load(std::memory_order_acquire);
        if (now != seen)
            return now;
        if (look % 64 == 63 && std::chrono::steady_clock::now() > until)
            break;
        waitingHint();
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

// A running mean that follows the last eight measurements or so: a round
// that waited for a helper put aside counts, but does not decide alone.
double TaskPacer::blend(double mean, double measured) { return mean < 0.0 ? measured : mean + (measured - mean) / 8.0; }

void TaskPacer::run(int count, const std::function<void(int task, int worker)>& task)
{
    using Clock = std::chrono::steady_clock;
    if (count <= 0)
        return;
    if (team.workers() == 1) {
        team.run(count, task);
        return;
    }
    const bool probe = rounds % probeEvery == 2;
    const auto start = Clock::now();
    const auto taskSeconds = [&](int tasks) {
        return std::chrono::duration<double>(Clock::now() - start).count() / tasks;
    };
    if (!alone && probe && count > 1) {
        // One task alone; the team's rest of this round is not timed, as
        // its helpers may have gone to sleep meanwhile.
        task(0, 0);
        aloneCost = blend(aloneCost, taskSeconds(1));
        team.run(count - 1, [&](int number, int worker) { task(number + 1, worker); });
    } else if (!alone || teamRoundsLeft > 0) {
        team.run(count, task);
        // In a probe from alone the first round wakes the helpers: the
        // second is timed.
        if (!alone || teamRoundsLeft == 1)
            teamCost = blend(teamCost, taskSeconds(count));
        teamRoundsLeft = std::max(teamRoundsLeft - 1, 0);
    } else {
        for (int number = 0; number < count; ++number)
            task(number, 0);
        aloneCost = blend(aloneCost, taskSeconds(count));
        if (probe)
            teamRoundsLeft = 2;
    }
    // Alone only when clearly faster, back to the team when it is.
    if (aloneCost >= 0.0 && teamCost >= 0.0 && teamRoundsLeft == 0)
        alone = alone ? aloneCost < teamCost : aloneCost < 0.8 * teamCost;
    ++rounds;
}
