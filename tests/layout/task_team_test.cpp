// The team of threads that runs the layout's rounds and series: every task
// once, on the workers it names, with helpers that start late, threads that
// stop in the middle of a run and runs one right after the other.

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <thread>
#include <vector>

#include "layout/task_team.h"

namespace {

TEST(TaskTeam, RunsEveryTaskOnceOnWorkersItNames)
{
    for (int threads : {1, 4}) {
        TaskTeam team(threads);
        EXPECT_EQ(team.workers(), threads);
        for (int count : {0, 1, 7, 500, TaskTeam::mostTasksAtOnce + 3}) {
            std::vector<std::atomic<int>> runs(static_cast<std::size_t>(count));
            std::atomic<bool> workerInRange = true;
            team.run(count, [&](int task, int worker) {
                runs[std::size_t(task)].fetch_add(1);
                if (worker < 0 || worker >= team.workers())
                    workerInRange = false;
            });
            for (int task = 0; task < count; ++task)
                EXPECT_EQ(runs[std::size_t(task)].load(), 1) << "task " << task << " of " << count;
            EXPECT_TRUE(workerInRange);
        }
    }
}

// Teams made and ended at once, with a run, a series or neither: a helper
// that starts only after the end must still end.
TEST(TaskTeam, EndsEvenWhenItsHelpersStartLate)
{
    int ran = 0;
    for (int team = 0; team < 2000; ++team) {
        TaskTeam shortLived(4);
        if (team % 3 == 1)
            shortLived.run(3, [&](int, int) {});
        if (team % 3 == 2)
            shortLived.runSeries([](int step) { return step < 2 ? 3 : 0; }, [](TaskRun& run) { run.publish([] {}); });
        ++ran;
    }
    EXPECT_EQ(ran, 2000);
}

// Every step's tasks carry on from the step before: task t of step s adds
// s * 31 + t to value t, which it reads and publishes. Whatever the threads,
// nextStep sees every step in order and each task publishes once a step.
TEST(TaskTeam, SeriesPublishesEveryTaskOfEveryStepOnceInOrder)
{
    constexpr int stepCount = 300;
    const auto tasksOf = [](int step) { return 1 + step % 13; };
    std::vector<long> expected(13, 0);
    for (int step = 0; step < stepCount; ++step)
        for (int t = 0; t < tasksOf(step); ++t)
            expected[std::size_t(t)] += long(step) * 31 + t;
    for (int threads : {1, 4, 8}) {
        TaskTeam team(threads);
        std::vector<long> values(13, 0);
        std::vector<int> published(std::size_t(stepCount) * 13, 0);
        std::vector<int> opened;
        team.runSeries(
            [&](int step) {
                opened.push_back(step);
                return step < stepCount ? tasksOf(step) : 0;
            },
            [&](TaskRun& run) {
                long value = 0;
                if (!run.read([&] { value = values[std::size_t(run.number())]; }))
                    return;
                value += long(run.step()) * 31 + run.number();
                run.publish([&] {
                    values[std::size_t(run.number())] = value;
                    ++published[std::size_t(run.step()) * 13 + std::size_t(run.number())];
                });
            });
        EXPECT_EQ(values, expected) << threads << " threads";
        ASSERT_EQ(int(opened.size()), stepCount + 1) << threads << " threads";
        for (int step = 0; step <= stepCount; ++step)
            EXPECT_EQ(opened[std::size_t(step)], step);
        for (int step = 0; step < stepCount; ++step)
            for (int t = 0; t < 13; ++t)
                ASSERT_EQ(published[std::size_t(step) * 13 + std::size_t(t)], t < tasksOf(step) ? 1 : 0)
                    << "step " << step << " task " << t << ", " << threads << " threads";
    }
}

// A run whose thread stops for a long while (as one the system puts aside)
// does not hold up its step: another worker runs the task again, and the
// later steps go on. The stopped run, once it goes on, can neither read
// (its step is over) nor publish (its task is published); the result is
// the same as without it.
TEST(TaskTeam, SeriesRunsAgainWhatAStoppedRunHoldsUp)
{
    constexpr int stepCount = 40;
    constexpr int tasks = 4;
    TaskTeam team(4);
    std::vector<long> values(tasks, 0);
    std::atomic<int> opened{0};
    std::atomic<int> firstRuns[2] = {0, 0};
    std::atomic<int> openedWhenBack[2] = {-1, -1};
    std::atomic<bool> lateRead{true};
    std::atomic<bool> latePublish{true};
    std::atomic<int> publishes{0};
    const auto stop = [&](int which) {
        std::this_thread::sleep_for(std::chrono::milliseconds(300));
        openedWhenBack[which] = opened.load();
    };
    team.runSeries(
        [&](int step) {
            opened = step;
            return step < stepCount ? tasks : 0;
        },
        [&](TaskRun& run) {
            // Stops before it reads at step 20, task 1.
            const bool stopsBeforeReading = run.step() == 20 && run.number() == 1 && firstRuns[1].fetch_add(1) == 0;
            if (stopsBeforeReading)
                stop(1);
            long value = 0;
            const bool read = run.read([&] { value = values[std::size_t(run.number())]; });
            if (stopsBeforeReading)
                lateRead = read;
            if (!read)
                return;
            value += run.step() + 1;
            // Stops between reading and publishing at step 10, task 0.
            const bool stopsBeforePublishing = run.step() == 10 && run.number() == 0 && firstRuns[0].fetch_add(1) == 0;
            if (stopsBeforePublishing)
                stop(0);
            const bool published = run.publish([&] {
                values[std::size_t(run.number())] = value;
                publishes.fetch_add(1);
            });
            if (stopsBeforePublishing)
                latePublish = published;
        });
    EXPECT_EQ(values, std::vector<long>(tasks, long(stepCount) * (stepCount + 1) / 2));
    EXPECT_EQ(publishes.load(), stepCount * tasks);
    EXPECT_FALSE(lateRead.load());
    EXPECT_FALSE(latePublish.load());
    EXPECT_GT(openedWhenBack[0].load(), 11);
    EXPECT_GT(openedWhenBack[1].load(), 21);
}

// Short runs one right after the other, as the descent's rounds go: a
// helper still leaving one run must not take a task of the next.
TEST(TaskTeam, BackToBackRunsEachRunTheirOwnTasksOnce)
{
    TaskTeam team(8);
    std::vector<int> runs(64, 0);
    std::atomic<int> wrongRun = 0;
    for (int run = 0; run < 20000; ++run) {
        const int count = 2 + run % 23;
        std::atomic<int> done = 0;
        team.run(count, [&](int task, int) {
            if (task >= count)
                wrongRun.fetch_add(1);
            else
                runs[std::size_t(task)] += 1;
            done.fetch_add(1);
        });
        ASSERT_EQ(done.load(), count) << "run " << run;
    }
    EXPECT_EQ(wrongRun.load(), 0);
    long total = 0;
    for (int task = 0; task < 64; ++task)
        total += runs[std::size_t(task)];
    EXPECT_EQ(total, [] {
        long sum = 0;
        for (int run = 0; run < 20000; ++run)
            sum += 2 + run % 23;
        return sum;
    }());
}

}  // namespace
