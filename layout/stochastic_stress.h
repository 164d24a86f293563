#pragma once

#include <vector>

#include "layout/link_adjacency.h"
#include "layout/network_map.h"
#include "layout/pair_fours.h"
#include "topology/split_mix.h"

class TaskTeam;

// Stress minimized by stochastic gradient descent (Zheng, Pawar and Goodman,
// "Graph drawing by stochastic gradient descent"): the same stress as
// stress majorization (hop distances d between all pairs, weights d^-2),
// but instead of moving each node to the mean its pairs ask for, every pair
// in turn is pulled or pushed towards its ideal distance, by a step that
// shrinks from sweep to sweep. It reaches the stress of many majorization
// sweeps in a few, from a PivotMDS start.
//
// Each sweep visits every pair once, in a fixed pseudo-random order that
// changes from sweep to sweep (the same for the same part every time);
// there are as many sweeps as pairBudget pair visits allow, but at least
// minimumSweeps and at most maxSweeps. The step shrinks geometrically to
// lastStep in the last sweep: the share of the way a pair one hop apart
// moves towards its ideal distance.
//
// Needs a connected part of at most 65 528 nodes. Returns one position per
// node, one hop about one unit apart. Time grows with the square of the
// node count, memory with eight bytes a pair (sixteen while the pairs are
// put in fours).
struct StochasticStressOptions {
    int minimumSweeps = 8;
    int maxSweeps = 20;
    double pairBudget = 6e6;
    double lastStep = 0.2;
};

// With a team, the pairs go in fours on its threads (the same layout); not
// from a task of the team.
std::vector<MapPoint> stochasticStressLayout(const LinkAdjacency& connectedPart,
                                             const StochasticStressOptions& options = {}, TaskTeam* team = nullptr);

// The descent's pairs of a part as it is numbered, in the order of the
// sweeps' runs: for a descent from a start made beside them (the one above
// renumbers its part along the curve of its PivotMDS start first, which
// keeps the pairs of a large part near each other in memory).
struct DescentPairs {
    int nodes = 0;
    int diameter = 1;
    std::size_t pairCount = 0;
    PairFours fours;
    SplitMix64 order{0};  // goes on to draw the runs' order, sweep by sweep
};

DescentPairs descentPairs(const LinkAdjacency& connectedPart);

// The same descent from start, one position per node of the pairs' part.
std::vector<MapPoint> stochasticStressLayout(const DescentPairs& pairs, std::vector<MapPoint> start,
                                             const StochasticStressOptions& options = {});

// The same descent for parts too large for all their pairs (after the
// sparse approximation of Zheng, Pawar and Goodman): each node sees the
// nodes within localHops hops of it exactly (weights d^-2) and, beyond
// them, the pivots (PivotDistances), each pivot standing for the nodes of
// its region (those nearer to it than to any other pivot) that lie no
// farther from it than half its distance to the node: weight that count
// over d^2. Each node in turn (a new pseudo-random order every sweep) moves
// by the sum of what its terms ask for, each term's share min(step x
// weight, 1), divided by the sum of the shares when that exceeds one (then
// it goes to the weighted mean of the places its terms ask for, as in a
// majorization step); the step shrinks from sweep to sweep as above. Only
// the node moves, never the pivot or the neighbour of a term.
//
// A sweep costs nodes x (pivots + the nodes within localHops); memory grows
// with twelve bytes a term. Twelve sweeps reach nearly what thirty do; more
// pivots bring the stress closer to that over all pairs. Starts from
// PivotMDS over the first pivotMdsPivots pivots, scaled to fit the terms'
// distances best.
struct SparseStochasticOptions {
    int pivots = 0;  // 0: a fiftieth of the nodes, at least 200 and at most 400
    int pivotMdsPivots = 32;
    int localHops = 2;
    int sweeps = 12;
    double lastStep = 0.02;
};

std::vector<MapPoint> sparseStochasticStressLayout(const LinkAdjacency& connectedPart,
                                                   const SparseStochasticOptions& options = {});
