#pragma once

#include <cstdint>
#include <vector>

#include "layout/link_adjacency.h"

inline constexpr int unreachable = -1;

// Hop counts from source to every node it reaches. Nodes already holding a
// distance (not unreachable) in distances are taken as visited and left as
// they are; the rest of the nodes reached get their hop count. order
// receives the nodes reached, in the order found (source first).
void breadthFirstSearch(const LinkAdjacency& adjacency, int source, std::vector<int>& distances,
                        std::vector<int>& order);

// Hop counts between every pair of nodes, row-major; unreachable between
// nodes of different parts. Time grows with nodes / 64 x diameter x (nodes
// + links).
class HopDistanceMatrix {
public:
    explicit HopDistanceMatrix(const LinkAdjacency& adjacency);

    int nodeCount() const { return count; }
    int at(int from, int to) const { return hops[std::size_t(from) * std::size_t(count) + std::size_t(to)]; }
    const std::int32_t* row(int from) const { return hops.data() + std::size_t(from) * std::size_t(count); }

private:
    int count;
    std::vector<std::int32_t> hops;
};

// One pair of nodes and its hop count.
struct HopPair {
    std::uint16_t a;  // a < b
    std::uint16_t b;
    std::int32_t hops;
};

// Every pair of nodes that a path joins, once, with its hop count, in no
// particular order: all the hop distances without the matrix (half the
// entries, written in order). At most 65 536 nodes.
std::vector<HopPair> connectedPairs(const LinkAdjacency& adjacency);
