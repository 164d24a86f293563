#pragma once

#include <vector>

#include "layout/link_adjacency.h"
#include "layout/network_map.h"
#include "layout/tile_descent.h"

// Stress majorization over every pair of a connected part, one node after
// the other (Gauss-Seidel): each node goes to the weighted mean of the
// places its pairs with all the other nodes ask of it (hop distances d,
// weights d^-2), and on past it by overRelaxation (1 stops there; up to 2
// settles the long bends of a large layout in far fewer sweeps).
//
// It refines what a sparse model left: that model sees the far nodes only
// through pivots, and its best layout is not quite the best over all pairs.
// The hop counts come once from breadth-first searches of 64 sources at
// once (layout/batch_hops.h); a sweep then costs a term per pair, four
// pairs at a time: nodes^2 time.
//
// The nodes go in batches of 64 neighbours along a curve through their
// places; batches far apart along it move side by side on the team's
// threads, each from the places before them, and within a batch one node
// after the other: the same layout with any number of threads.
//
// The hop counts are kept, one byte a pair: some 200 MB at the most
// allPairsSweepLimit nodes, and no more than 255 hops between two nodes.
//
// A few sweeps of the stochastic descent over the same hop counts may come
// first (layout/tile_descent.h): descent.sweeps, none unless asked.
//
// The sweeps end when the nodes moved by less than tolerance hops in the
// last (the root of their mean square move), or after mostSweeps.
struct AllPairsSweepOptions {
    TileDescentOptions descent{.sweeps = 0};
    int mostSweeps = 40;
    double tolerance = 0.02;
    double overRelaxation = 1.95;
    int threads = 0;  // 0: as many as the machine runs at once
    // At most this many pairs at a time: 16 where the processor has
    // AVX-512, 8 where it has AVX, else 4 (the same bits every way).
    int mostLanes = 16;
};

inline constexpr int allPairsSweepLimit = 20480;

// Whether the sweeps take the part: at most allPairsSweepLimit nodes, and
// a node at most 127 hops from every other (so at most 254 between any
// two), sought halfway between two nodes far apart.
bool allPairsSweepsFit(const LinkAdjacency& connectedPart);

// Needs a part that fits; leaves the positions as they are otherwise.
// Returns the number of sweeps made.
int refineOverAllPairs(const LinkAdjacency& connectedPart, std::vector<MapPoint>& positions,
                        const AllPairsSweepOptions& options = {});
