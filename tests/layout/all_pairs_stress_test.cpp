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

// Also with four pairs at a time where eight would go (AVX).
TEST(AllPairsSweeps, GiveTheSameLayoutOnAnyNumberOfThreadsAndLanesAndLowerTheStress)
{
    const LinkAdjacency part = layouttest::largestPartOf(layouttest::randomGeometricNetwork(2200, 6.0, 9));
    const std::vector<MapPoint> start = pivotMdsLayout(part);
    std::vector<std::vector<MapPoint>> layouts;
    std::vector<int> sweeps;
    for (const auto& [threads, wide] : {std::pair{1, true}, std::pair{3, true}, std::pair{16, true}, std::pair{3, false}}) {
        std::vector<MapPoint> positions = start;
        AllPairsSweepOptions options;
        options.threads = threads;
        options.wideLanes = wide;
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

// Teams made and ended at once, with a run or none: a helper that starts
// only after the end must still end.
TEST(TaskTeam, EndsEvenWhenItsHelpersStartLate)
{
    int ran = 0;
    for (int team = 0; team < 2000; ++team) {
        TaskTeam shortLived(4);
        if (team % 2 == 1)
            shortLived.run(3, [&](int, int) {});
        ++ran;
    }
    EXPECT_EQ(ran, 2000);
}

// Whichever way the pacer sends a round, alone or on the team, and through
// its probes, every task of every round runs once.
TEST(TaskPacer, RunsEveryTaskOfEveryRoundOnce)
{
    TaskTeam team(4);
    TaskPacer pacer(team);
    for (int round = 0; round < 5 * int(TaskPacer::probeEvery); ++round) {
        const int count = 1 + round % 9;
        std::vector<std::atomic<int>> runs(static_cast<std::size_t>(count));
        pacer.run(count, [&](int task, int worker) {
            if (worker >= 0 && worker < team.workers())
                runs[std::size_t(task)].fetch_add(1);
        });
        for (int task = 0; task < count; ++task)
            ASSERT_EQ(runs[std::size_t(task)].load(), 1) << "task " << task << " of round " << round;
    }
}

// Only the workers taken on take tasks; all of them again after takeOn
// of the whole team.
TEST(TaskTeam, OnlyTheWorkersTakenOnTakeTasks)
{
    TaskTeam team(6);
    for (int taken : {3, 1, 6, 2}) {
        team.takeOn(taken);
        std::atomic<int> ran{0};
        std::atomic<int> outside{0};
        for (int run = 0; run < 50; ++run)
            team.run(12, [&](int, int worker) {
                ran.fetch_add(1);
                if (worker >= taken)
                    outside.fetch_add(1);
            });
        EXPECT_EQ(ran.load(), 600) << taken << " workers";
        EXPECT_EQ(outside.load(), 0) << taken << " workers";
    }
}

// Rounds whose tasks take the longer the more workers take part (as on a
// machine too busy for the team): the pacer steps down, level by level, to
// the calling thread and one helper or fewer. A helper slow to wake only
// leaves more tasks to the others, which takes longer still.
TEST(TaskPacer, StepsDownToFewerWorkersWhereMoreAreSlower)
{
    TaskTeam team(8);
    TaskPacer pacer(team);
    EXPECT_EQ(pacer.workersNow(), 8);
    for (long round = 0; round < 8 * TaskPacer::probeEvery; ++round)
        pacer.run(8, [&](int, int) {
            const int others = team.takingPart() - 1;
            std::this_thread::sleep_for(std::chrono::microseconds(300 * others * others));
        });
    EXPECT_LE(pacer.workersNow(), 2);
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
