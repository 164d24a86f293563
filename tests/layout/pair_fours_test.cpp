// Pairs moved four at a time must give the bits of one pair after the
// other: on lists where consecutive pairs often share a node, with nodes on
// one spot and at -0, in runs of any length; and a team must put them in the
// same fours.

#include <gtest/gtest.h>

#include <algorithm>
#include <bit>
#include <cstdint>
#include <cstring>
#include <stdexcept>
#include <ostream>
#include <vector>

#include "layout/pair_fours.h"
#include "layout/pair_move.h"
#include "layout/task_team.h"
#include "topology/split_mix.h"

namespace {

struct FoursCase {
    int nodes;
    int pairs;
    std::size_t runLength;
    int apart;
    bool oneSpot = false;  // every node at (-0, -0): no pair moves
};

void PrintTo(const FoursCase& c, std::ostream* out)
{
    *out << c.nodes << " nodes, " << c.pairs << " pairs, runs of " << c.runLength << ", apart " << c.apart
         << (c.oneSpot ? ", on one spot" : "");
}

class PairFoursMoves : public testing::TestWithParam<FoursCase> {};

TEST_P(PairFoursMoves, GiveTheBitsOfOnePairAfterTheOther)
{
    const FoursCase c = GetParam();
    SplitMix64 random(std::uint64_t(c.nodes) * 1000 + std::uint64_t(c.pairs));
    std::vector<HopPair> pairs;
    while (int(pairs.size()) < c.pairs) {
        const auto a = std::uint16_t(random.next() % std::uint64_t(c.nodes));
        const auto b = std::uint16_t(random.next() % std::uint64_t(c.nodes));
        if (a != b)
            pairs.push_back({std::min(a, b), std::max(a, b), std::int32_t(1 + random.next() % 9)});
    }
    std::vector<PlanePoint> alone(std::size_t(c.nodes) + spareFourPoints, PlanePoint{0.0f, 0.0f});
    for (int node = 0; node < c.nodes; ++node) {
        // A few nodes share a spot, some at -0.
        const std::uint64_t spot = c.oneSpot ? 0 : random.next() % 16;
        alone[node] = spot < 3 ? PlanePoint{-0.0f, spot == 0 ? -0.0f : 1.0f}
                               : PlanePoint{float(random.next() % 1000) / 64.0f, float(random.next() % 1000) / 64.0f};
    }
    std::vector<PlanePoint> inFours = alone;
    const float shares[10] = {0.0f, 1.0f, 0.8f, 0.5f, 0.3f, 0.2f, 0.1f, 0.05f, 0.02f, 0.01f};

    const PairFours fours = pairFoursOf(pairs, c.runLength, c.nodes, c.apart);
    ASSERT_EQ(fours.runStarts.size(), (pairs.size() + c.runLength - 1) / c.runLength + 1);
    // Runs put in fours side by side on a team: the same fours.
    for (int threads : {2, 5}) {
        TaskTeam team(threads);
        const PairFours onTeam = pairFoursOf(std::vector<HopPair>(pairs), c.runLength, c.nodes, c.apart, team);
        ASSERT_EQ(onTeam.runStarts, fours.runStarts) << threads << " threads";
        ASSERT_EQ(onTeam.fours.size(), fours.fours.size()) << threads << " threads";
        for (std::size_t f = 0; f < fours.fours.size(); ++f)
            ASSERT_EQ(std::memcmp(&onTeam.fours[f], &fours.fours[f], sizeof(FourPairs)), 0)
                << "four " << f << ", " << threads << " threads";
    }
    // Two sweeps, the runs backwards in the second.
    const std::size_t runs = fours.runStarts.size() - 1;
    for (int sweep = 0; sweep < 2; ++sweep)
        for (std::size_t k = 0; k < runs; ++k) {
            const std::size_t run = sweep == 0 ? k : runs - 1 - k;
            const std::size_t end = std::min(pairs.size(), (run + 1) * c.runLength);
            for (std::size_t p = run * c.runLength; p < end; ++p) {
                const HopPair pair = pairs[p];
                movePairTowardsIdeal(unsigned(pair.hops), alone[pair.a].x, alone[pair.a].y, alone[pair.b].x,
                                     alone[pair.b].y, shares);
            }
            moveFours(fours.runBegin(run), fours.runEnd(run), shares, inFours.data());
        }
    for (std::size_t node = 0; node < alone.size(); ++node) {
        EXPECT_EQ(std::bit_cast<std::uint32_t>(inFours[node].x), std::bit_cast<std::uint32_t>(alone[node].x))
            << "x of node " << node;
        EXPECT_EQ(std::bit_cast<std::uint32_t>(inFours[node].y), std::bit_cast<std::uint32_t>(alone[node].y))
            << "y of node " << node;
    }
}

INSTANTIATE_TEST_SUITE_P(Lists, PairFoursMoves,
                         testing::Values(FoursCase{2, 50, 256, 0},    // every pair the same
                                         FoursCase{5, 400, 7, 1},     // nearly every pair shares a node
                                         FoursCase{12, 3000, 256, 2}, FoursCase{200, 20000, 256, 2},
                                         FoursCase{200, 20000, 1, 2}, FoursCase{1000, 5000, 100, 0},
                                         FoursCase{6, 40, 8, 0, true}));

TEST(PairFours, TooManyNodesForTheSparePoints)
{
    EXPECT_THROW(pairFoursOf({}, 256, 65536 - spareFourPoints + 1, 0), std::invalid_argument);
    EXPECT_NO_THROW(pairFoursOf({}, 256, 65536 - spareFourPoints, 0));
}

}  // namespace
