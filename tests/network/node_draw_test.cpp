#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <random>
#include <string>
#include <vector>

#include "network/multicast_run.h"
#include "network/node_draw.h"
#include "network/spanning_forest.h"
#include "network_test_support.h"
#include "tests/support/c_library_random.h"

// Node draws: rand() % N wherever the generator's range covers the nodes,
// draws combined without bias where it does not (RAND_MAX is 32767 with the
// Windows C runtime).

namespace {

// Raw draws of 0 .. rawMax from a seeded generator.
struct FakeRand {
    std::mt19937 random;
    std::uint64_t rawMax;
    int calls = 0;

    int operator()()
    {
        ++calls;
        return static_cast<int>(random() % (rawMax + 1));
    }
};

TEST(NodeDraw, NetworksWithinTheGeneratorsRangeDrawOneRandModuloN)
{
    struct Case {
        std::uint64_t rawMax;
        int nodeCount;
    };
    const Case cases[] = {
        {32767, 1}, {32767, 14}, {32767, 32767}, {32767, 32768}, {2147483647, 100000}, {2147483647, 2147483647},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE("RAND_MAX " + std::to_string(c.rawMax) + ", " + std::to_string(c.nodeCount) + " nodes");
        FakeRand drawing{std::mt19937(5), c.rawMax};
        FakeRand replay{std::mt19937(5), c.rawMax};
        for (int i = 0; i < 200; ++i)
            ASSERT_EQ(drawNode(c.nodeCount, drawing, c.rawMax), replay() % c.nodeCount);
        EXPECT_EQ(drawing.calls, 200);
    }
}

// Every sequence of raw draws a combined draw can start with, for small
// ranges: each node is given by exactly as many as every other, and the
// rest are drawn again.
TEST(NodeDraw, CombinedDrawsGiveEveryNodeEquallyOften)
{
    struct Case {
        std::uint64_t rawMax;
        int nodeCount;
        int digits;  // draws combined into one number
    };
    const Case cases[] = {{1, 3, 2}, {3, 5, 2}, {3, 6, 2}, {3, 16, 2}, {3, 17, 3}, {2, 10, 3}, {1, 9, 4}};
    struct DrawnAgain {};
    for (const Case& c : cases) {
        SCOPED_TRACE("raw draws 0 .. " + std::to_string(c.rawMax) + ", " + std::to_string(c.nodeCount) + " nodes");
        const int base = static_cast<int>(c.rawMax) + 1;
        int sequences = 1;
        for (int d = 0; d < c.digits; ++d)
            sequences *= base;
        std::vector<int> times(c.nodeCount, 0);
        int drawnAgain = 0;
        for (int s = 0; s < sequences; ++s) {
            // Sequence s: its digits in base rawMax + 1, the first draw first.
            std::vector<int> draws(c.digits);
            for (int d = c.digits - 1, rest = s; d >= 0; --d, rest /= base)
                draws[d] = rest % base;
            std::size_t next = 0;
            auto raw = [&] {
                if (next == draws.size())
                    throw DrawnAgain{};
                return draws[next++];
            };
            try {
                const int node = drawNode(c.nodeCount, raw, c.rawMax);
                ASSERT_GE(node, 0);
                ASSERT_LT(node, c.nodeCount);
                ++times[node];
                EXPECT_EQ(next, draws.size());
            } catch (const DrawnAgain&) {
                ++drawnAgain;
            }
        }
        EXPECT_EQ(std::count(times.begin(), times.end(), times[0]), c.nodeCount) << testing::PrintToString(times);
        EXPECT_GT(times[0], 0);
        EXPECT_LT(drawnAgain, c.nodeCount);  // only what is left over above the largest multiple
        EXPECT_EQ(times[0] * c.nodeCount + drawnAgain, sequences);
    }
}

// Tenths of the nodes and how often each was drawn: within 10 % of a tenth
// of the draws each.
void expectEvenlySpread(const std::vector<int>& nodes, int nodeCount)
{
    std::vector<int> tenths(10, 0);
    for (int node : nodes) {
        ASSERT_GE(node, 0);
        ASSERT_LT(node, nodeCount);
        ++tenths[static_cast<std::size_t>(static_cast<std::int64_t>(node) * 10 / nodeCount)];
    }
    const double expected = static_cast<double>(nodes.size()) / 10;
    for (int t = 0; t < 10; ++t)
        EXPECT_NEAR(tenths[t], expected, expected / 10) << "tenth " << t << " of " << testing::PrintToString(tenths);
}

TEST(NodeDraw, AFifteenBitGeneratorReachesEveryPartOfALargeNetwork)
{
    FakeRand fifteenBits{std::mt19937(11), 32767};
    std::vector<int> nodes;
    for (int i = 0; i < 20000; ++i)
        nodes.push_back(drawNode(100000, fifteenBits, 32767));
    expectEvenlySpread(nodes, 100000);
    EXPECT_GE(*std::max_element(nodes.begin(), nodes.end()), 99000);
    // Two draws each, and one more pair for the few numbers above 2^30 - 2^30 % 100000.
    EXPECT_LT(fifteenBits.calls, 2 * 20000 + 200);
}

// The C library's own generator, whatever its RAND_MAX (32767 on Windows):
// multicast runs on a 100 000-node star draw members from all of it.
TEST(NodeDraw, GroupsOfAHundredThousandNodeNetworkComeFromAllOfIt)
{
    constexpr int nodeCount = 100000;
    std::vector<TopologyLink> links;
    for (int v = 1; v < nodeCount; ++v)
        links.push_back({0, v, 1.0 + v % 7});
    const SpanningForest forest = spanningForest(nodeCount, rankLinks(links));
    ScratchDirectory dir;
    std::srand(23);
    std::vector<int> members;
    for (int run = 1; run <= 40; ++run) {
        const MulticastOutcome outcome = runMulticast(forest, cLibraryRandom());
        ASSERT_EQ(outcome.group.size(), static_cast<std::size_t>(outcome.drawnSize));
        members.insert(members.end(), outcome.group.begin(), outcome.group.end());
    }
    EXPECT_GT(*std::max_element(members.begin(), members.end()), 32767);
    std::vector<int> nodes;
    for (int i = 0; i < 20000; ++i)
        nodes.push_back(drawNode(nodeCount, [] { return std::rand(); }, static_cast<std::uint64_t>(RAND_MAX)));
    expectEvenlySpread(nodes, nodeCount);
}

}  // namespace
