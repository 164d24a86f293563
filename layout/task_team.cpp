#include "layout/task_team.h"

#include <algorithm>
#include <chrono>

namespace {

// How long a helper watches for the next run before it sleeps.
constexpr std::chrono::microseconds watchTime{50};
// Within a series a worker with nothing to do watches longer: for the next
// step, and for a run held up.
constexpr std::chrono::microseconds seriesWatchTime{1000};
// A run of a series is held up when it has taken heldUpAfter times the
// series' mean and at least leastHeldUp, once timedBeforeRunsAgain runs
// have been timed; a task runs at most mostRuns times a step.
constexpr std::int64_t heldUpAfter = 2;
constexpr std::int64_t leastHeldUp = 20000;  // ns
constexpr std::int64_t timedBeforeRunsAgain = 4;
constexpr int mostRuns = 3;

std::int64_t nanosecondsNow()
{
    return std::chrono::duration_cast<std::chrono::nanoseconds>(std::chrono::steady_clock::now().time_since_epoch())
        .count();
}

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
T awaitChange(const std::atomic<T>& value, T seen, Sleepers& sleepers)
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
        sleepers.sleepWhile(value, seen);
        const T now = value.load(std::memory_order_acquire);
        if (now != seen)
            return now;
    }
}

// The next task of run (or step) round from a ticket of the run's number
// (high 32 bits), its task count and its next task (16 bits each), seen as
// now; -1 once all are given out or another run has begun.
int takeTicket(std::atomic<std::uint64_t>& ticket, std::uint32_t round, std::uint64_t now)
{
    while (std::uint32_t(now >> 32) == round && (now & 0xffffu) < ((now >> 16) & 0xffffu))
        if (ticket.compare_exchange_weak(now, now + 1, std::memory_order_acq_rel))
            return int(now & 0xffffu);
    return -1;
}

void awaitNone(const std::atomic<int>& count)
{
    while (count.load(std::memory_order_seq_cst) != 0)
        waitingHint();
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
    sleepers.wakeAll(calls);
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
    // A run of a few tasks wakes no more helpers than it can use (those
    // still watching see it anyway).
    if (count > int(helpers.size()))
        sleepers.wakeAll(calls);
    else
        for (int woken = 1; woken < count; ++woken)
            sleepers.wakeOne(calls);
    work(round, 0);
    for (int left = remaining.load(std::memory_order_acquire); left != 0;
         left = remaining.load(std::memory_order_acquire))
        awaitChange(remaining, left, sleepers);
}

void TaskTeam::work(std::uint32_t round, int worker)
{
    for (;;) {
        const int number = takeTicket(ticket, round, ticket.load(std::memory_order_acquire));
        if (number < 0)
            return;
        (*current)(number, worker);
        if (remaining.fetch_sub(1, std::memory_order_acq_rel) == 1)
            sleepers.wakeAll(remaining);
    }
}

void TaskTeam::runSeries(const std::function<int(int step)>& nextStep, const std::function<void(TaskRun& run)>& task)
{
    nextStepOf = &nextStep;
    seriesTask = &task;
    runNanos.store(0, std::memory_order_relaxed);
    runsTimed.store(0, std::memory_order_relaxed);
    seriesDone.store(false, std::memory_order_relaxed);
    firstStep = steps.load(std::memory_order_relaxed) + 1;
    openStep(0);
    if (seriesDone.load(std::memory_order_relaxed))
        return;
    calls.fetch_add(1, std::memory_order_release);
    sleepers.wakeAll(calls);
    runSteps(0);
    // Once the last step is published no run starts; the runs of a task
    // already published may still go on, and use what the caller owns.
    for (int runs = executing.load(std::memory_order_seq_cst); runs != 0;
         runs = executing.load(std::memory_order_seq_cst))
        awaitChange(executing, runs, sleepers);
}

// Called by the thread that published the last task of the step before
// (or by runSeries for the first), once no run reads.
void TaskTeam::openStep(int index)
{
    awaitNone(reading);
    const int count = std::min((*nextStepOf)(index), mostSeriesTasks);
    const std::uint32_t id = steps.fetch_add(1, std::memory_order_relaxed) + 1;
    if (count <= 0) {
        seriesDone.store(true, std::memory_order_release);
        seriesTicket.store(std::uint64_t(id) << 32, std::memory_order_seq_cst);
    } else {
        seriesLeft.store(count, std::memory_order_relaxed);
        seriesTicket.store(std::uint64_t(id) << 32 | std::uint64_t(count) << 16, std::memory_order_seq_cst);
    }
    sleepers.wakeAll(seriesTicket);
}

void TaskTeam::runSteps(int worker)
{
    std::uint64_t seen = 0;
    auto idleSince = std::chrono::steady_clock::now();
    for (int look = 0;; ++look) {
        // The end is marked before the last ticket: a worker that sees that
        // ticket sees the end, and one that waits on an earlier ticket wakes.
        std::uint64_t now = seriesTicket.load(std::memory_order_acquire);
        if (seriesDone.load(std::memory_order_acquire))
            return;
        const std::uint32_t id = std::uint32_t(now >> 32);
        const int given = std::min(int(now & 0xffffu), int((now >> 16) & 0xffffu));
        const bool fresh = given < int((now >> 16) & 0xffffu);
        // A run is counted before it starts, so that the series does not end
        // under it: a task taken is not yet published, and one to run again
        // is looked at once more after it is counted.
        if (fresh) {
            executing.fetch_add(1, std::memory_order_seq_cst);
            const int number = takeTicket(seriesTicket, id, now);
            if (number >= 0) {
                TaskSlot& slot = slots[std::size_t(number)];
                slot.since.store(nanosecondsNow(), std::memory_order_relaxed);
                slot.runs.store(1, std::memory_order_relaxed);
                slot.step.store(id, std::memory_order_release);
                execute(id, number, worker, false);
            }
            endRun();
            if (number >= 0) {
                look = 0;
                idleSince = std::chrono::steady_clock::now();
                continue;
            }
        } else if (look % 16 == 15) {
            const int again = heldUp(id, given);
            if (again >= 0) {
                executing.fetch_add(1, std::memory_order_seq_cst);
                if (slots[std::size_t(again)].published.load(std::memory_order_seq_cst) < id)
                    execute(id, again, worker, true);
                endRun();
                look = 0;
                idleSince = std::chrono::steady_clock::now();
                continue;
            }
        }
        // Asleep only once a run held up would have been run again.
        if (now != seen) {
            seen = now;
            idleSince = std::chrono::steady_clock::now();
        } else if (look % 64 == 63 &&
                   std::chrono::steady_clock::now() - idleSince >
                       std::max<std::chrono::nanoseconds>(seriesWatchTime, std::chrono::nanoseconds(2 * heldUpLimit()))) {
            sleepers.sleepWhile(seriesTicket, now);
            idleSince = std::chrono::steady_clock::now();
            continue;
        }
        waitingHint();
    }
}

void TaskTeam::endRun()
{
    if (executing.fetch_sub(1, std::memory_order_seq_cst) == 1)
        sleepers.wakeAll(executing);
}

std::int64_t TaskTeam::heldUpLimit() const
{
    const std::int64_t timed = runsTimed.load(std::memory_order_relaxed);
    if (timed < timedBeforeRunsAgain)
        return 0;
    return std::max(leastHeldUp, heldUpAfter * runNanos.load(std::memory_order_relaxed) / timed);
}

int TaskTeam::heldUp(std::uint32_t id, int given) const
{
    const std::int64_t limit = heldUpLimit();
    if (limit == 0)
        return -1;
    const std::int64_t now = nanosecondsNow();
    for (int task = 0; task < given; ++task) {
        TaskSlot& slot = slots[std::size_t(task)];
        if (slot.step.load(std::memory_order_acquire) != id || slot.published.load(std::memory_order_acquire) >= id)
            continue;
        const int runs = slot.runs.load(std::memory_order_relaxed);
        if (runs >= mostRuns || now - slot.since.load(std::memory_order_relaxed) < limit)
            continue;
        int expected = runs;
        if (slot.runs.compare_exchange_strong(expected, runs + 1, std::memory_order_acq_rel)) {
            slot.since.store(now, std::memory_order_relaxed);
            return task;
        }
    }
    return -1;
}

void TaskTeam::execute(std::uint32_t id, int task, int worker, bool again)
{
    TaskRun run(*this, id, int(id - firstStep), task, worker, again, nanosecondsNow());
    (*seriesTask)(run);
}

bool TaskTeam::startReading(std::uint32_t id, int task)
{
    reading.fetch_add(1, std::memory_order_seq_cst);
    if (std::uint32_t(seriesTicket.load(std::memory_order_seq_cst) >> 32) == id &&
        slots[std::size_t(task)].published.load(std::memory_order_seq_cst) < id)
        return true;
    endReading();
    return false;
}

bool TaskTeam::claim(std::uint32_t id, int task)
{
    std::atomic<std::uint32_t>& published = slots[std::size_t(task)].published;
    std::uint32_t seen = published.load(std::memory_order_seq_cst);
    while (seen < id)
        if (published.compare_exchange_weak(seen, id, std::memory_order_seq_cst)) {
            awaitNone(reading);
            return true;
        }
    return false;
}

void TaskTeam::published(const TaskRun& run)
{
    if (!run.again) {
        runNanos.fetch_add(nanosecondsNow() - run.started, std::memory_order_relaxed);
        runsTimed.fetch_add(1, std::memory_order_relaxed);
    }
    if (seriesLeft.fetch_sub(1, std::memory_order_acq_rel) == 1)
        openStep(run.index + 1);
}

// A helper may start after the first runs, or after the team's end: it
// counts from no call at all, so that it looks at once.
void TaskTeam::help(int worker)
{
    std::uint32_t seen = 0;
    for (;;) {
        seen = awaitChange(calls, seen, sleepers);
        if (stopping.load(std::memory_order_acquire))
            return;
        if (!seriesDone.load(std::memory_order_acquire))
            runSteps(worker);
        else
            work(std::uint32_t(ticket.load(std::memory_order_acquire) >> 32), worker);
    }
}
