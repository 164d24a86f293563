#pragma once

#include <algorithm>
#include <array>
#include <cstdint>
#include <numeric>
#include <utility>
#include <vector>

#include "layout/batch_hops.h"
#include "layout/network_map.h"
#include "layout/task_team.h"
#include "topology/split_mix.h"

// The stochastic descent of layout/stochastic_stress.h (every pair in turn
// pulled or pushed towards its ideal distance, by a step that shrinks from
// sweep to sweep) over the hop tiles of layout/batch_hops.h, on the team's
// threads: the sweeps that take a PivotMDS start out of its folds, before
// majorization settles the layout.
//
// A sweep goes through rounds in a new pseudo-random order; in a round each
// batch of 64 nodes meets one other batch, their tile's 4096 pairs in a
// pseudo-random order of its own (a round-robin schedule: every two batches
// meet once a sweep, and one more round takes each batch's pairs within
// it). The tiles of a round share no node and go side by side on the
// threads: the same layout with any number of them.
//
// The step shrinks geometrically from the pair three tenths of the part's
// diameter apart moving the whole way to its ideal distance, in the first
// sweep, to lastStep of the way at one hop in the last.
struct TileDescentOptions {
    int sweeps = 10;
    double lastStep = 1.0;
};

// positions: one per node of the tiles' part, in its numbering.
void descendOverTiles(const BatchHops& hops, std::vector<MapPoint>& positions, TaskTeam& team,
                      const TileDescentOptions& options = {});

// The rounds of a sweep over that many batches, by the circle method: the
// count rounded up to even, one batch held and the others turning round it
// (a batch paired with the one past the last sits the round out), then a
// last round of every batch with itself. Tiles (a, b) with a <= b.
std::vector<std::vector<std::pair<int, int>>> tileRounds(int batches);

// The order in which a sweep takes the 64 matchings j = k xor s of a tile
// (node k of its first batch, node j of its second), drawn from seed: the
// values of s. The pairs of a matching share no node, so no move waits for
// the one before it, and the moves of a matching come out the same in any
// order.
std::array<unsigned char, BatchHops::batch> tileMatchings(std::uint64_t seed);

// The places j * 64 + k of a tile in the order of its matchings, each
// matching by k. Within a batch each pair once, k < j (no matching 0).
template <typename Visit>
void forEachTilePlace(bool withinBatch, std::uint64_t seed, Visit&& visit)
{
    constexpr unsigned batch = BatchHops::batch;
    for (const unsigned s : tileMatchings(seed)) {
        if (withinBatch && s == 0)
            continue;
        for (unsigned k = 0; k < batch; ++k) {
            const unsigned j = k ^ s;
            if (!withinBatch || k < j)
                visit(j * batch + k);
        }
    }
}

// The coordinates of a tile's two batches of 64 nodes (the same batch
// twice within a batch) and how far each hop count moves a pair:
// shares[d], min(step / d^2, 1).
struct TileNodes {
    float* firstX;
    float* firstY;
    float* secondX;
    float* secondY;
    const float* shares;  // 0 to BatchHops::mostHops
};

// Moves both nodes of every pair of the tile towards their ideal distance
// d, by the share shares[d] of the difference, in forEachTilePlace's order
// (0 hops is no pair); four pairs of a matching at a time.
void descendTile(const unsigned char* tile, bool withinBatch, std::uint64_t seed, const TileNodes& nodes);
