#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

#include "layout/hop_distances.h"

class TaskTeam;

// The stochastic descent's pairs, four at a time: a list of pairs cut into
// runs, and each run into fours of consecutive pairs with no node in
// common. The moves of such pairs do not depend on one another, so the four
// go side by side in float lanes and give the bits of one pair after the
// other, in the list's order. A four ends early where the next pair shares
// a node with one of it; its empty lanes join spare points to each other.
//
// The moves wait on the square root and the division of each pair; four in
// lanes take one of each.
struct FourPairs {
    std::uint16_t a[4];
    std::uint16_t b[4];
    std::int32_t hops[4];  // 0 in an empty lane
};

struct PlanePoint {
    float x;
    float y;
};

// The eight points past a part's nodes that the empty lanes join: a
// descent's points hold them, at (0, 0).
inline constexpr int spareFourPoints = 8;

struct PairFours {
    std::vector<FourPairs> fours;
    std::vector<std::uint32_t> runStarts;  // runs + 1: run r's fours from runStarts[r]

    const FourPairs* runBegin(std::size_t run) const { return fours.data() + runStarts[run]; }
    const FourPairs* runEnd(std::size_t run) const { return fours.data() + runStarts[run + 1]; }
};

// The pairs of nodes 0 .. nodes - 1 (at most 65 536 - spareFourPoints) in
// runs of runLength, in their order.
PairFours pairFoursOf(const std::vector<HopPair>& pairs, std::size_t runLength, int nodes, int apart);
// The same fours, runs of them side by side on the team. The pairs are let
// go before the runs' fours are joined, so that no more than sixteen bytes a
// pair are held at once, as above.
PairFours pairFoursOf(std::vector<HopPair> pairs, std::size_t runLength, int nodes, int apart, TaskTeam& team);

// Moves both nodes of every pair of the fours towards their ideal distance,
// each by shares[hops] of the difference, as movePairTowardsIdeal does one
// pair at a time (shares[0] is read for the empty lanes).
void moveFours(const FourPairs* begin, const FourPairs* end, const float* shares, PlanePoint* points);
