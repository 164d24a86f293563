#pragma once

#include <cstdint>
#include <span>
#include <stdexcept>
#include <string>
#include <vector>

#include "study/dijkstra_search.h"
#include "study/steiner_reduction.h"

// The study builds exact trees for groups up to this size unless told
// otherwise; within about a second per group on networks of a few thousand
// nodes.
constexpr int exactSteinerMemberLimit = 11;

// The largest group exactSteinerTree takes: subsets of the other members
// are bit masks of 15 bits in the labels below.
constexpr int exactSteinerLargestGroup = 16;

// A memory allocation for an exact tree failed: says what was too large.
class ExactSteinerTooLarge : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// A minimum Steiner tree of the group: the cheapest tree that connects all
// members, over any other nodes. First the network is reduced for the group
// (SteinerReducer: no optimum lost), then Dijkstra-Steiner runs on what is
// left: labels (v, S) for a node v and a subset S of the members other than
// the last one (the root), each the cost of the cheapest tree known that
// holds S and v; labels are made final in order of cost plus a lower bound
// on what still joins v to the members outside S and the root (the largest
// of v's distances to them), from a final label along a link or by merging
// two final labels at the same node with disjoint subsets. It stops at the
// root's label for all other members; labels dearer than a tree already
// known (over the members' shortest paths) are never made. The tree is read
// back along the labels' origins and each reduced link expanded into its
// chain of the network's links. Needs 1 to exactSteinerLargestGroup distinct
// members in one connected part (throws std::invalid_argument otherwise);
// search must be over the network's graph. Throws ExactSteinerTooLarge when
// its tables do not fit in memory.
std::vector<TopologyLink> exactSteinerTree(DijkstraSearch& search, std::span<const int> group);

// The working tables, kept between calls so that a worker allocates them
// once; sized to the largest reduced network and label count seen.
class ExactSteinerTables {
public:
    ExactSteinerTables() = default;

    // Bytes held now, for the caller's memory accounting.
    std::size_t bytesHeld() const;

private:
    friend std::vector<TopologyLink> exactSteinerTree(DijkstraSearch&, std::span<const int>, ExactSteinerTables&);
    friend struct ExactSteinerRun;

    struct Label {
        std::uint64_t key;  // node << 16 | subset; emptyKey for a free slot
        double cost;
        std::int32_t origin;  // arc into the node (>= 0), -1 a member's start, -2 - J a merge with subset J
        std::int32_t final;
    };
    struct Queued {
        double priority;
        double cost;
        std::uint64_t key;
    };

    SteinerReducer reducer;
    SteinerReduction reduced;
    std::vector<Label> labels;  // open addressing, a power of two
    std::size_t labelCount = 0;
    std::vector<Queued> queue;  // a binary heap, least priority on top
    std::vector<double> memberDistance;  // [v * members + m]: reduced distance of node v to member m
    std::vector<std::vector<std::uint16_t>> finalAt;  // per reduced node, the subsets of its final labels
    std::vector<char> linkTaken;                      // per link of the network
    std::vector<std::pair<double, int>> heap;          // for the members' searches
};

// The same, on tables of the caller's.
std::vector<TopologyLink> exactSteinerTree(DijkstraSearch& search, std::span<const int> group,
                                           ExactSteinerTables& tables);
