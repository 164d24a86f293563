// The majorization sweeps over all pairs: against a plain double-precision
// sweep over the full hop matrix, with any number of threads, and which
// parts they take.

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <cmath>
#include <thread>
#include <utility>
#include <vector>

#include "layout/all_pairs_stress.h"
#include "layout/curve_order.h"
#include "layout/hop_distances.h"
#include "layout/layout_stress.h"
#include "layout/link_adjacency.h"
#include "layout/pivot_mds.h"
#include "layout/same_spot.h"
#include "layout/task_team.h"
#include "tests/layout/synthetic_network.h"

namespace {

LinkAdjacency chainOf(int nodeCount)
{
    std::vector<TopologyLink> links;
    for (int i = 0; i + 1 < nodeCount; ++i)
        links.push_back({i, i + 1, 1.0});
    return buildLinkAdjacency(nodeCount, links);
}

// One sweep as the sweeps define it, plainly: the nodes in batches of 64
// along the curve, every batch moved from the places before the sweep by
// the nodes outside it (one wave: fewer than 64 batches), and within the
// batch one node after the other, each to the weighted mean of the places
// its pairs ask (weights d^-2), over-relaxed.
std::vector<MapPoint> referenceSweep(const LinkAdjacency& part, const std::vector<MapPoint>& start, double overRelaxation)
{
    const int n = part.nodeCount();
    const HopDistanceMatrix hops(part);
    const std::vector<int> byPlace = curveOrder(start);
    std::vector<int> batchOf(n);
    for (int i = 0; i < n; ++i)
        batchOf[byPlace[i]] = i / 64;
    std::vector<MapPoint> now = start;
    for (int i = 0; i < n; ++i) {
        const int node = byPlace[i];
        const MapPoint here = now[node];
        double x = 0.0;
        double y = 0.0;
        double weights = 0.0;
        for (int other = 0; other < n; ++other) {
            if (other == node)
                continue;
            const MapPoint there = batchOf[other] == batchOf[node] ? now[other] : start[other];
            const double d = hops.at(node, other);
            const double length = std::hypot(here.x - there.x, here.y - there.y);
            const double weight = 1.0 / (d * d);
            x += weight * (there.x + d * (here.x - there.x) / length);
            y += weight * (there.y + d * (here.y - there.y) / length);
            weights += weight;
        }
        now[node] = {here.x + overRelaxation * (x / weights - here.x), here.y + overRelaxation * (y / weights - here.y)};
    }
    return now;
}

TEST(AllPairsSweeps, OneSweepIsTheMajorizationStepOverEveryPair)
{
    // 150 nodes: two whole batches and one of 22, and pairs up to many hops.
    const LinkAdjacency part = layouttest::largestPartOf(layouttest::randomGeometricNetwork(170, 6.0, 5));
    ASSERT_GT(part.nodeCount(), 128);
    // PivotMDS puts nodes that all pivots see alike on one spot.
    std::vector<MapPoint> start = pivotMdsLayout(part);
    setApartOnOneSpot(start, 1e-3);
    for (double overRelaxation : {1.0, 1.95}) {
        const std::vector<MapPoint> expected = referenceSweep(part, start, overRelaxation);
        std::vector<MapPoint> swept = start;
        AllPairsSweepOptions options;
        options.mostSweeps = 1;
        options.overRelaxation = overRelaxation;
        ASSERT_EQ(refineOverAllPairs(part, swept, options), 1);
        double largestMove = 0.0;
        for (int i = 0; i < part.nodeCount(); ++i)
            largestMove = std::max(largestMove, std::hypot(expected[i].x - start[i].x, expected[i].y - start[i].y));
        ASSERT_GT(largestMove, 0.05);
        for (int i = 0; i < part.nodeCount(); ++i) {
            // The far pairs are summed in floats.
            EXPECT_NEAR(swept[i].x, expected[i].x, 1e-4) << "node " << i << ", over-relaxed by " << overRelaxation;
            EXPECT_NEAR(swept[i].y, expected[i].y, 1e-4) << "node " << i << ", over-relaxed by " << overRelaxation;
        }
    }
}

// Also with eight or four pairs at a time where sixteen would go (AVX-512,
// AVX).
TEST(AllPairsSweeps, GiveTheSameLayoutOnAnyNumberOfThreadsAndLanesAndLowerTheStress)
{
    const LinkAdjacency part = layouttest::largestPartOf(layouttest::randomGeometricNetwork(2200, 6.0, 9));
    const std::vector<MapPoint> start = pivotMdsLayout(part);
    std::vector<std::vector<MapPoint>> layouts;
    std::vector<int> sweeps;
    for (const auto& [threads, lanes] : {std::pair{1, 16}, std::pair{3, 16}, std::pair{16, 16}, std::pair{3, 8}, std::pair{3, 4}}) {
        std::vector<MapPoint> positions = start;
        AllPairsSweepOptions options;
        options.threads = threads;
        options.mostLanes = lanes;
        sweeps.push_back(refineOverAllPairs(part, positions, options));
        layouts.push_back(std::move(positions));
    }
    for (std::size_t k = 1; k < layouts.size(); ++k) {
        EXPECT_EQ(sweeps[k], sweeps[0]);
        for (int i = 0; i < part.nodeCount(); ++i) {
            ASSERT_EQ(layouts[k][i].x, layouts[0][i].x) << "node " << i;
            ASSERT_EQ(layouts[k][i].y, layouts[0][i].y) << "node " << i;
        }
    }
    EXPECT_GT(sweeps[0], 1);
    EXPECT_LE(sweeps[0], AllPairsSweepOptions{}.mostSweeps);
    const double before = normalizedStress(start, part);
    const double after = normalizedStress(layouts[0], part);
    EXPECT_LT(after, 0.6 * before) << "from " << before;
}

TEST(AllPairsSweeps, TakeOnlyPartsWhoseHopCountsFitInAByte)
{
    // A chain of 255 nodes: 254 hops end to end, its middle node 127 from
    // either end; one more node and no node is within 127 of all.
    const struct {
        int chain;
        bool fits;
    } cases[] = {{1, true}, {2, true}, {255, true}, {256, false}, {600, false}};
    for (const auto& c : cases)
        EXPECT_EQ(allPairsSweepsFit(chainOf(c.chain)), c.fits) << "a chain of " << c.chain;
    std::vector<MapPoint> positions(600);
    for (int i = 0; i < 600; ++i)
        positions[i] = {double(i % 7), double(i)};
    const std::vector<MapPoint> start = positions;
    EXPECT_EQ(refineOverAllPairs(chainOf(600), positions), 0);
    EXPECT_EQ(positions.size(), start.size());
    for (int i = 0; i < 600; ++i)
        EXPECT_EQ(positions[i].x, start[i].x);
}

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
