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
    taking.store(count, std::memory_order_relaxed);
    for (int worker = 1; worker < count; ++worker)
        helpers.emplace_back([this, worker] { help(worker); });
}

TaskTeam::~TaskTeam()
{
    stopping.store(true, std::memory_order_release);
    calls.fetch_add(1, std::memory_order_release);
    calls.notify_all();
    taking.store(-1, std::memory_order_release);
    taking.notify_all();
    for (std::thread& helper : helpers)
        helper.join();
}

void TaskTeam::takeOn(int count)
{
    const int now = std::clamp(count, 1, workers());
    if (taking.exchange(now, std::memory_order_acq_rel) < now)
        taking.notify_all();
}

void TaskTeam::run(int count, const std::function<void(int task, int worker)>& task)
{
    if (count <= 0)
        return;
    if (helpers.empty() || count == 1 || taking.load(std::memory_order_relaxed) == 1) {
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
        // Put aside: asleep until taken on again (or the end).
        for (int takers = taking.load(std::memory_order_acquire); takers >= 0 && worker >= takers;
             takers = taking.load(std::memory_order_acquire))
            taking.wait(takers, std::memory_order_acquire);
        seen = awaitChange(calls, seen);
        if (stopping.load(std::memory_order_acquire))
            return;
        if (worker < taking.load(std::memory_order_acquire))
            work(std::uint32_t(ticket.load(std::memory_order_acquire) >> 32), worker);
    }
}

TaskPacer::TaskPacer(TaskTeam& team) : team(team)
{
    for (int workers = 1; workers < team.workers(); workers *= 2)
        levels.push_back(workers);
    levels.push_back(team.workers());
    cost.assign(levels.size(), -1.0);
    level = int(levels.size()) - 1;
}

// The next series starts on the whole team again.
TaskPacer::~TaskPacer() { team.takeOn(team.workers()); }

int TaskPacer::workersNow() const { return levels[level]; }

// A running mean that follows the last eight measurements or so: a round
// that waited for a helper put aside counts, but does not decide alone.
double TaskPacer::blend(double mean, double measured) { return mean < 0.0 ? measured : mean + (measured - mean) / 8.0; }

double TaskPacer::timedRound(int count, const std::function<void(int task, int worker)>& task)
{
    const auto start = std::chrono::steady_clock::now();
    team.run(count, task);
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count() / count;
}

void TaskPacer::run(int count, const std::function<void(int task, int worker)>& task)
{
    if (count <= 0)
        return;
    if (levels.size() == 1) {
        team.run(count, task);
        return;
    }
    if (probing < 0 && rounds % probeEvery == 2) {
        const int next = probeDown ? level - 1 : level + 1;
        probeDown = !probeDown;
        if (next >= 0 && next < int(levels.size()))
            probing = next;
    }
    const int now = probing >= 0 ? probing : level;
    ++rounds;
    // The series' first round and a round that takes other helpers on or
    // puts some aside are not timed: the helpers may have to wake first.
    if (rounds == 1 || team.takingPart() != levels[now]) {
        team.takeOn(levels[now]);
        team.run(count, task);
        return;
    }
    const double measured = timedRound(count, task);
    // A probed level's mean follows its few rounds more closely.
    cost[now] = probing >= 0 && cost[now] >= 0.0 ? (cost[now] + measured) / 2.0 : blend(cost[now], measured);
    if (probing >= 0) {
        // Down to fewer workers only when clearly faster, up again when faster.
        const double gain = probing < level ? 0.8 : 0.95;
        if (cost[level] < 0.0 || cost[probing] < gain * cost[level])
            level = probing;
        probing = -1;
    }
}
