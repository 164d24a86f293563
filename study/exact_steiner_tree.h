#pragma once

#include <cstddef>
#include <functional>
#include <cstdint>
#include <memory>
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
// (SteinerReducer: no optimum lost). Where few non-members are left, the
// cheapest minimum spanning tree over the members and a set of non-members
// is the answer (ExactSteinerMethod). Else Dreyfus-Wagner in the form of
// Erickson, Monma and Veinott runs on what is left: the last member is the
// root; for every subset S of the others (a bit mask, in increasing order)
// cost[S][v] is the cheapest tree holding S and node v, found by merging
// two smaller subsets at v and then one search from the merged costs. An
// entry whose cost plus a lower bound on joining v to the members outside S
// and the root exceeds the cost of a tree already known cannot be part of a
// cheaper tree, nor can one dearer than the row's cheapest entry at a member
// outside S or the root; both are left out, and the searches start only
// from the entries that stay. When no entry is left at the root, the tree
// known is an optimum; else the tree is read back by finding, for each entry
// it needs, the sum that made it. Each reduced link is expanded into its
// chain of the network's links. Needs 1 to exactSteinerLargestGroup distinct
// members in one connected part (throws std::invalid_argument otherwise);
// search must be over the network's graph. Throws ExactSteinerTooLarge when
// its table does not fit in memory.
std::vector<TopologyLink> exactSteinerTree(DijkstraSearch& search, std::span<const int> group);

// How the exact tree is found on the reduced network: by the dynamic
// programme over subsets of members, or, where the reduced network has at
// most 64 nodes and few non-members, by a minimum spanning tree of the
// members and each set of non-members (an optimum is a minimum spanning tree
// of the network its nodes span); Cheaper picks per group whichever of the
// two is estimated to take less work.
enum class ExactSteinerMethod { Cheaper, Merges, SpanningTrees };

// The working tables, kept between calls so that a worker allocates them
// once; sized to the largest reduced network seen.
class ExactSteinerTables {
public:
    ExactSteinerMethod method = ExactSteinerMethod::Cheaper;

    // The most non-members the spanning trees are tried over (2^this sets).
    static constexpr int spanningTreeNonMembers = 24;

    // Bytes held now, for the caller's memory accounting.
    std::size_t bytesHeld() const;

    // The most bytes a cost table's rows hold with a place for every node,
    // which is faster; beyond, a row keeps only its finite entries.
    static constexpr std::size_t denseBytes = std::size_t{64} << 20;

    // The largest table, in entries, that gets a place for every node.
    std::size_t denseEntries = denseBytes / sizeof(double);

    // The memory the system has available now, in bytes, asked before a
    // large table is allocated and again as its blocks fill: a table larger
    // than three quarters of it is refused. Unset, or 0: not known, and
    // nothing is refused before allocating.
    std::function<std::size_t()> memoryAvailable;

    // The cost table's bytes for a reduced network of this many nodes, at most.
    static std::size_t tableBytes(int reducedNodes, int members);

    // All that a worker's exact trees allocate at most for groups of up to
    // `members` on a network of nodeCount nodes and linkCount links: the
    // cost table (never larger than for the whole network), the arrays of
    // the programme, of the reduction and of its searches.
    static std::size_t workerBytes(int nodeCount, std::size_t linkCount, int members);

    // Gives back the arrays of more than a few MiB (those of a large reduced
    // network) after a tree, so that workers between trees, or in their
    // reductions, hold little; a row per node of every subset (at most
    // denseBytes) is kept.
    void releaseLarge();

private:
    friend std::vector<TopologyLink> exactSteinerTree(DijkstraSearch&, std::span<const int>, ExactSteinerTables&);
    friend struct ExactSteinerRun;

    SteinerReducer reducer;
    SteinerReduction reduced;
    // The finite entries of the finished rows, one after the other, in
    // blocks allocated as they fill.
    static constexpr int blockShift = 16;
    static constexpr std::size_t blockSize = std::size_t{1} << blockShift;
    std::vector<std::unique_ptr<double[]>> blocks;
    std::size_t storedCount = 0;
    std::size_t blocksChecked = 0;       // blocks allocated before the memory available is read again
    std::vector<std::size_t> rowStart;   // per subset: where its entries start
    std::vector<std::size_t> rowWordBegin, rowWordEnd;  // per subset: its words in the three below
    std::vector<std::uint32_t> wordIndex;  // a word of a row's set of finite entries that is not empty: which
    std::vector<std::uint64_t> wordBits;   // its bits, one per node: the entry is finite
    std::vector<std::uint32_t> wordRank;   // the row's finite entries before it
    std::vector<double> work;            // the row being computed, a cost per node
    std::vector<std::uint64_t> current;  // and its set of finite entries
    std::vector<double> denseCost;       // or every row with a place per node, on small reduced networks
    std::vector<float> nodeDistance;     // a row per reduced node: its distance to each member, at most
    std::vector<double> memberDistance;  // a row per member: its distance to each member
    std::vector<double> outsideTree;     // per subset: the cheapest tree over the distances of the rest
    std::vector<std::uint32_t> boundStamp;  // per node: the current subset's lower bound is boundValue
    std::vector<double> boundValue;
    std::vector<int> memberOf;  // per reduced node: the member it is, or -1
    std::vector<int> live;
    std::vector<std::pair<double, int>> heap;
    std::vector<char> inTree;  // for the trees known
    std::vector<char> linkTaken;  // per link of the network
    std::vector<int> sortedLinks;  // the reduced links by weight, for Kruskal
    std::vector<int> parent;       // Kruskal's sets of nodes
    std::vector<int> knownTree;    // the reduced links of the cheapest tree known before the programme
    std::vector<std::uint64_t> setNodes;  // a set of non-members as a set of nodes, per half of its bits
};

// How many workers' exact Steiner trees fit in `available` bytes (the
// memory the system has available, as the caller read it), for groups of up
// to `members` on a network of nodeCount nodes and linkCount links, each
// worker taking ExactSteinerTables::workerBytes: `wanted` or fewer, at least
// one; all of `wanted` when available is 0, not known.
struct ExactSteinerThreads {
    int threads;
    std::size_t bytesPerThread;
    std::size_t available;
};
ExactSteinerThreads exactSteinerThreads(int nodeCount, std::size_t linkCount, int members, int wanted,
                                        std::size_t available);

// The same, on tables of the caller's.
std::vector<TopologyLink> exactSteinerTree(DijkstraSearch& search, std::span<const int> group,
                                           ExactSteinerTables& tables);
