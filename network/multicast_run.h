#pragma once

#include <cstdint>
#include <functional>
#include <span>
#include <string>
#include <vector>

#include "network/spanning_forest.h"

// The engine's multicast tree: the minimal subforest of the spanning forest
// that connects a group, and its source. The same trees, sources, reports
// and record slots as Graph::buildMulticastTree on the same network and
// the same draws.

// Kept flag per forest edge (acceptance order): what remains of the forest
// after the links of non-member leaves are removed again and again. For a
// group inside one tree that is the smallest subtree holding the group;
// trees without members keep nothing.
std::vector<char> connectGroup(const SpanningForest& forest, std::span<const int> group);

// The member that reaches the most fellow members over the kept edges, then
// the least eccentric over those it reaches, then the first drawn: one walk
// over the kept edges per member. Distances are exact sums of the link
// weights, summed from the member outward (whole weights give exact whole
// units), and no distance is too long to count; eccentricities within a
// relative 1e-9 of each other count as equal (network/eccentricity.h).
int chooseSource(const SpanningForest& forest, std::span<const char> kept, std::span<const int> group);

// Number of trees of the forest that hold members.
int partsSpanned(const SpanningForest& forest, std::span<const int> group);

// Work-list slot of forest edge e, as the reference numbers its slots: the
// work list is the nodeCount - 1 tree entries in reverse acceptance order.
inline int workListSlot(const SpanningForest& forest, int edge) { return forest.nodeCount - 2 - edge; }

// Where a run's draws come from: next() yields raw draws of 0 .. max, such
// as std::rand's (max RAND_MAX). The engine only reads it; whoever makes it
// owns the sequence and its seed.
struct RandomSource {
    std::function<int()> next;
    std::uint64_t max = 0;
};

// The outcome of one multicast run.
struct MulticastOutcome {
    int drawnSize = 0;        // k as drawn, 6 to 11
    std::vector<int> group;   // members in draw order; empty when no group could be drawn
    std::vector<char> kept;   // per forest edge
    int source = -1;
    int partsSpanned = 0;
    // nodeCount - 1 work-list slots: the kept edges' ends, every other slot 0 and 0.
    std::vector<int> slotFrom;
    std::vector<int> slotTo;
    std::string failure;      // empty on success, else why: "a group of 8 nodes cannot be drawn from 5"
};

// One run with the reference's draws: the size k = next() % 6 + 6, then k
// distinct nodes (drawNode(N, next, max), that is next() % N up to max + 1
// nodes, network/node_draw.h; a repeat drawn again), the group's tree and
// its source. With fewer nodes than k nothing more is drawn.
MulticastOutcome runMulticast(const SpanningForest& forest, const RandomSource& random);

// The tree and source of a given group of distinct nodes of the forest
// (drawnSize its size): what runMulticast computes once it has drawn one.
MulticastOutcome groupOutcome(const SpanningForest& forest, std::vector<int> group);

// The report of a run that drew a group: the group in draw order, the
// source, then the kept edges in work-list order, as
// Graph::buildMulticastTree writes its report; each line ended by '\n'.
std::string multicastReportText(const SpanningForest& forest, const MulticastOutcome& outcome);
// Its first lines: the group's size, its members in order and the source.
std::string multicastReportHead(std::span<const int> group, int source);

// The whole engine run: rank, span, then runs 1 .. runs, each drawing from
// random. Writes nothing and prints nothing: the reports, warnings and
// failures are the caller's to make and show.
struct NetworkRun {
    SpanningForest forest;
    std::vector<MulticastOutcome> multicast;
};
NetworkRun runNetwork(const Topology& topology, const RandomSource& random, int runs = 3);
