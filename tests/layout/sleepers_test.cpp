// Threads that pass a ball round, each asleep until the ball comes to it:
// every pass needs a wakeup, so one lost leaves the ring asleep. A watchdog
// then fails the test and ends the ring.

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <thread>
#include <vector>

#include "layout/sleepers.h"

namespace {

// players threads take passes in turn; wakeOne is enough with two (only
// the other player sleeps on the ball), not with more.
template <typename S>
void passRound(int players, int passes, bool wakeOne)
{
    S sleepers;
    std::atomic<int> ball{0};
    std::atomic<int> finished{0};
    constexpr int ended = -1;
    std::vector<std::thread> ring;
    for (int player = 0; player < players; ++player)
        ring.emplace_back([&, player] {
            for (int pass = player; pass < passes; pass += players) {
                int now = ball.load();
                while (now != pass && now != ended) {
                    sleepers.sleepWhile(ball, now);
                    now = ball.load();
                }
                if (now == ended)
                    break;
                ball.store(pass + 1);
                if (wakeOne)
                    sleepers.wakeOne(ball);
                else
                    sleepers.wakeAll(ball);
            }
            finished.fetch_add(1);
        });
    // Stopped, not slow: on a busy machine the standard library's form takes
    // milliseconds a pass (it yields before it sleeps), so the watchdog
    // waits for ten seconds without a pass.
    int lastSeen = ball.load();
    auto lastMove = std::chrono::steady_clock::now();
    while (finished.load() < players && std::chrono::steady_clock::now() - lastMove < std::chrono::seconds(10)) {
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
        if (const int now = ball.load(); now != lastSeen) {
            lastSeen = now;
            lastMove = std::chrono::steady_clock::now();
        }
    }
    EXPECT_EQ(finished.load(), players) << "the ball stopped at pass " << ball.load() << " of " << passes;
    ball.store(ended);
    while (finished.load() < players) {
        sleepers.wakeAll(ball);
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    for (std::thread& thread : ring)
        thread.join();
}

// The form the team sleeps with here: the standard library's on Linux.
TEST(Sleepers, TwoPlayersWakeEachOtherEveryPass)
{
    passRound<Sleepers>(2, 10000, true);
}

TEST(Sleepers, ARingOfFourWakesTheNextEveryPass)
{
    passRound<Sleepers>(4, 30000, false);
}

// The form of the other systems, on every system. (MinGW's libstdc++ form
// stopped the ring of four under Wine.)
TEST(Sleepers, ALockedRingOfFourWakesTheNextEveryPass)
{
    passRound<LockedSleepers>(4, 30000, false);
}

}  // namespace
