// The stochastic descent over the hop tiles: its schedule meets every two
// batches once a sweep and every pair of a tile once, in matchings that
// share no node; the layout it reaches is as good as the descent over a
// list of all pairs, and the same on any number of threads.

#include <gtest/gtest.h>

#include <algorithm>
#include <bit>
#include <cmath>
#include <cstdint>
#include <random>
#include <set>
#include <utility>
#include <vector>

#include "layout/batch_hops.h"
#include "layout/curve_order.h"
#include "layout/layout_stress.h"
#include "layout/link_adjacency.h"
#include "layout/pivot_mds.h"
#include "layout/same_spot.h"
#include "layout/stochastic_stress.h"
#include "layout/task_team.h"
#include "layout/tile_descent.h"
#include "tests/layout/synthetic_network.h"

namespace {

// Tile places are decoded with this number: a place is the second node's index times batch, plus
// the first node's index. It is unsigned so that division and remainder on places stay unsigned
// too.
constexpr unsigned batch = BatchHops::batch;

TEST(TileRounds, MeetEveryTwoBatchesOnceAndNoBatchTwiceInARound)
{
    // One batch is the smallest schedule, with only the tile of the batch with itself; 3 and 31
    // try odd counts, 2 and 16 even ones.
    for (int batches : {1, 2, 3, 16, 31}) {
        std::set<std::pair<int, int>> met;
        for (const auto& round : tileRounds(batches)) {
            std::set<int> inRound;
            for (const auto& [a, b] : round) {
                ASSERT_LE(0, a);
                ASSERT_LE(a, b);
                ASSERT_LT(b, batches);
                EXPECT_TRUE(met.insert({a, b}).second) << "tile " << a << ", " << b << " twice, of " << batches;
                // Tiles of one round may be worked on at the same time only if no batch is in two
                // of them, since each tile moves the nodes of both its batches.
                EXPECT_TRUE(inRound.insert(a).second) << "batch " << a << " twice in a round, of " << batches;
                // The tile of a batch with itself names that batch twice, which is no clash, so
                // its second name is not entered.
                if (b != a) {
                    EXPECT_TRUE(inRound.insert(b).second) << "batch " << b << " twice in a round, of " << batches;
                }
            }
        }
        // The pairs met are distinct, ordered and in range, so the count alone proves that none is
        // left out: 3 batches give 3 * 4 / 2 = 6 tiles, the three of a batch with itself included.
        EXPECT_EQ(int(met.size()), batches * (batches + 1) / 2) << batches << " batches";
    }
}

// Checks the visiting order in blocks of one matching each. Nodes may not repeat inside a block,
// because the lanes move several pairs at once and a shared node would have one pair's move
// overwritten by another's.
TEST(TilePlaces, EveryPairOnceInMatchingsThatShareNoNode)
{
    for (bool withinBatch : {false, true}) {
        for (std::uint64_t seed : {1u, 2u, 77u}) {
            std::vector<unsigned> order;
            forEachTilePlace(withinBatch, seed, [&](unsigned place) { order.push_back(place); });
            // With 64 nodes to a batch, a tile within a batch has 64 * 63 / 2 = 2016 pairs, and
            // one between two batches has 64 * 64 = 4096.
            const std::size_t pairs = withinBatch ? batch * (batch - 1) / 2 : batch * batch;
            ASSERT_EQ(order.size(), pairs);
            EXPECT_EQ(std::set<unsigned>(order.begin(), order.end()).size(), pairs);
            // Within a batch a pair uses up two of its nodes, so a matching has 32 pairs and there
            // are 63 matchings; between batches it has 64 pairs and there are 64 matchings.
            const std::size_t perMatching = withinBatch ? batch / 2 : batch;
            for (std::size_t first = 0; first < order.size(); first += perMatching) {
                std::set<unsigned> firstNodes;
                std::set<unsigned> secondNodes;
                for (std::size_t i = first; i < first + perMatching; ++i) {
                    // Place 130, for example, is 2 * 64 + 2: node 2 of the first batch with node 2
                    // of the second.
                    const unsigned k = order[i] % batch;
                    const unsigned j = order[i] / batch;
                    ASSERT_LT(j, batch);
                    if (withinBatch) {
                        // Keeping k below j leaves out a node paired with itself and the same pair
                        // the other way round. Both ends belong to one batch, so they go into one
                        // set.
                        EXPECT_LT(k, j);
                        EXPECT_TRUE(firstNodes.insert(k).second && firstNodes.insert(j).second)
                            << "a node twice in one matching at visit " << i;
                    } else {
                        // Here equal indices mean different nodes, one in each batch, so each side
                        // has a set of its own.
                        EXPECT_TRUE(firstNodes.insert(k).second && secondNodes.insert(j).second)
                            << "a node twice in one matching at visit " << i;
                    }
                }
            }
        }
    }
    // The seed must really change the order; a schedule that ignored it would pass all the checks
    // above.
    std::vector<unsigned> one;
    std::vector<unsigned> other;
    forEachTilePlace(false, 1, [&](unsigned place) { one.push_back(place); });
    forEachTilePlace(false, 2, [&](unsigned place) { other.push_back(place); });
    EXPECT_NE(one, other);
}

// The moves a pair at a time in forEachTilePlace's order, as the lanes
// must make them.
void descendPairByPair(const unsigned char* tile, bool withinBatch, std::uint64_t seed, const TileNodes& nodes)
{
    // Each pair is finished before the next one starts, so a later pair sees the coordinates the
    // earlier ones left. This plain order is the reference that descendTile is held to.
    forEachTilePlace(withinBatch, seed, [&](unsigned place) {
        const unsigned hops = tile[place];
        // These are references into the arrays. Within a batch the first and second arrays are the
        // same memory, so a move made through one side is seen through the other.
        float& px = nodes.firstX[place % batch];
        float& py = nodes.firstY[place % batch];
        float& qx = nodes.secondX[place / batch];
        float& qy = nodes.secondY[place / batch];
        const float dx = px - qx;
        const float dy = py - qy;
        const float length = std::sqrt(dx * dx + dy * dy);
        if (hops == 0 || !(length > 1e-12f))
            return;
        // Each end takes half of the correction, scaled by the share for this hop count. With 2
        // hops, a length of 4 and a share of 1, move is 0.5 * (1 - 2 / 4) = 0.25; each end goes a
        // quarter of the difference towards the other, and the length becomes 2. A pair closer
        // than its hops gets a negative move and is pushed apart.
        const float move = nodes.shares[hops] * 0.5f * (1.0f - float(hops) / length);
        px -= move * dx;
        py -= move * dy;
        qx += move * dx;
        qy += move * dy;
    });
}

// The comparison is exact, not within a tolerance: the lanes have to do the same float operations
// in the same order as descendPairByPair, or small differences would grow over the tile's many
// moves.
TEST(TileDescent, MovesFourPairsAtATimeAsPairByPair)
{
    std::mt19937 random(5);
    std::uniform_real_distribution<float> coordinate(-20.0f, 20.0f);
    // Indexed by hop count, with entry 0 left at 0. The shares are capped at 1 up to 5 hops (30 /
    // 25 = 1.2) and fall below it from 6 hops on (30 / 36, about 0.83), so both kinds occur among
    // the tile's hops of 1 to 12.
    std::vector<float> shares(BatchHops::mostHops + 1);
    for (int d = 1; d <= BatchHops::mostHops; ++d)
        shares[d] = std::min(30.0f / float(d * d), 1.0f);
    for (bool withinBatch : {false, true}) {
        for (std::uint64_t seed : {1u, 9u, 1234u}) {
            // About one place in five gets 0 hops, so that lanes which must stay still lie beside
            // lanes that move.
            std::vector<unsigned char> tile(BatchHops::tileBytes);
            for (unsigned char& hops : tile)
                hops = random() % 5 == 0 ? 0 : (unsigned char)(1 + random() % 12);
            // Four blocks of one batch each: the first nodes' x, their y, the second nodes' x,
            // their y.
            std::vector<float> coordinates(4 * batch);
            for (float& c : coordinates)
                c = coordinate(random);
            // Two nodes on one spot, and a node past the last (0 hops) at the origin.
            coordinates[batch + 3] = coordinates[3];
            coordinates[3 * batch + 3] = coordinates[2 * batch + 3];
            coordinates[63] = coordinates[batch + 63] = 0.0f;
            std::vector<float> lanes = coordinates;
            std::vector<float> pairs = coordinates;
            const auto nodesOf = [&](std::vector<float>& c) {
                // Within a batch the second side points at the first two blocks again, so both
                // sides are the same nodes and the last two blocks stay untouched.
                float* second = c.data() + (withinBatch ? 0 : 2 * batch);
                return TileNodes{c.data(), c.data() + batch, second, second + batch, shares.data()};
            };
            descendTile(tile.data(), withinBatch, seed, nodesOf(lanes));
            descendPairByPair(tile.data(), withinBatch, seed, nodesOf(pairs));
            // Two descents that moved nothing would agree as well, so some coordinate must have
            // changed.
            ASSERT_NE(lanes, coordinates);
            // Comparing the bits also tells 0 from -0, which a float comparison takes as equal.
            for (std::size_t k = 0; k < lanes.size(); ++k)
                ASSERT_EQ(std::bit_cast<std::uint32_t>(lanes[k]), std::bit_cast<std::uint32_t>(pairs[k]))
                    << (withinBatch ? "within a batch" : "between batches") << ", seed " << seed << ", coordinate " << k;
        }
    }
}

// All three members use the same numbering: start[i] and layout[i] are the places of node i of
// part, before and after the descent.
struct Descended {
    LinkAdjacency part;
    std::vector<MapPoint> start;
    std::vector<MapPoint> layout;
};

// The part numbered along the curve of its PivotMDS start, as the sweeps
// number it, and the descent from that start.
Descended descend(const Topology& topology, int threads, const TileDescentOptions& options = {})
{
    // The descent needs one connected part, as two nodes without a path between them have no hop
    // count to aim for.
    const LinkAdjacency unordered = layouttest::largestPartOf(topology);
    std::vector<MapPoint> start = pivotMdsLayout(unordered);
    // Nodes on exactly one spot have no direction to part in, and their pair would get no move, so
    // they are set apart before the order and the descent are worked out.
    setApartOnOneSpot(start, 1e-3);
    const std::vector<int> byPlace = curveOrder(start);
    Descended result{inducedAdjacency(unordered, byPlace), {}, {}};
    // byPlace holds the old node number at each new place. The start is reordered by the same list
    // as the adjacency; otherwise nodes would begin at one another's places.
    for (int node : byPlace)
        result.start.push_back(start[node]);
    TaskTeam team(threads);
    const BatchHops hops(result.part, team);
    // The descent moves the points in place, so it gets a copy and the start remains for
    // comparison.
    result.layout = result.start;
    descendOverTiles(hops, result.layout, team, options);
    return result;
}

TEST(TileDescent, ReachesTheStressOfTheDescentOverAListOfAllPairs)
{
    // 600 nodes: ten batches, the last one short; both descents with the
    // same sweeps down to the same last step.
    const TileDescentOptions tiles{.sweeps = 15, .lastStep = 0.2};
    // More nodes are asked for than are needed, because a random network may fall into several
    // parts and only the largest is laid out.
    const Descended descended = descend(layouttest::randomGeometricNetwork(660, 6.0, 3), 4, tiles);
    // 576 is 9 * 64, so a larger part reaches into a tenth batch.
    ASSERT_GT(descended.part.nodeCount(), 576);
    StochasticStressOptions list;
    // Equal lower and upper limits fix the number of sweeps at 15, so neither descent gains from
    // running longer.
    list.minimumSweeps = list.maxSweeps = tiles.sweeps;
    list.lastStep = tiles.lastStep;
    const double start = normalizedStress(descended.start, descended.part);
    const double ours = normalizedStress(descended.layout, descended.part);
    const double overList = normalizedStress(stochasticStressLayout(descended.part, list), descended.part);
    // Lower stress is better. The first bound shows that the descent gained at least a fifth on
    // its start; the second allows it to be 1 percent worse than the list's, so 0.0505 at most
    // where the list reaches 0.05.
    EXPECT_LT(ours, 0.8 * start);
    EXPECT_LT(ours, 1.01 * overList) << "the descent over a list of all pairs: " << overList;
}

// Float results depend on the order of the moves, so exact equality shows that the schedule, and
// not the timing of the threads, decides that order.
TEST(TileDescent, GivesTheSameLayoutOnAnyNumberOfThreads)
{
    const Topology network = layouttest::randomGeometricNetwork(1400, 6.0, 4);
    const Descended one = descend(network, 1);
    // 3 threads do not divide the work evenly, and 16 may well be more than a round has tiles to
    // keep busy.
    for (int threads : {3, 16}) {
        const Descended many = descend(network, threads);
        ASSERT_EQ(many.layout.size(), one.layout.size());
        for (std::size_t i = 0; i < one.layout.size(); ++i) {
            ASSERT_EQ(many.layout[i].x, one.layout[i].x) << "node " << i << " on " << threads << " threads";
            ASSERT_EQ(many.layout[i].y, one.layout[i].y) << "node " << i << " on " << threads << " threads";
        }
    }
}

}  // namespace
