#pragma once

#include <cstddef>
#include <span>
#include <vector>

#include "study/link_graph.h"

// Working arrays of more than a few MiB are given back after each group,
// so that a worker holds little between groups (on a large network each is
// as large as the network); smaller ones are kept for the next group.
template <class T>
void releaseLarge(std::vector<T>& v)
{
    if (v.capacity() * sizeof(T) > (std::size_t{4} << 20))
        std::vector<T>().swap(v);
}

// A network cut down for one group's minimum Steiner tree without losing
// an optimum (weights positive): only the connected part that holds the
// group; non-members of degree one removed, again and again, since a tree
// that ends in a non-member is cheaper without that end; and every chain of
// non-members of degree two between two other nodes made one link of the
// chain's total weight, since a tree uses such a chain whole or not at all
// (a part of it would end in a non-member). A chain from a node back to
// itself is left out, as is any link a tree never needs.
struct SteinerReduction {
    LinkGraph graph;              // the reduced network, its own node numbers
    std::vector<int> fullNode;    // the full network's node of each reduced node
    std::vector<int> member;      // the reduced node of each member, in the group's order
    std::vector<int> chainStart;  // the full links of reduced link i: chainLinks[chainStart[i] .. chainStart[i + 1])
    std::vector<int> chainLinks;  // link numbers of the full network
};

// Gives back the reduction's arrays of more than a few MiB.
void releaseLargeArrays(SteinerReduction& reduction);

// Reduces the network for groups, one after the other; keeps its working
// arrays between calls. After the steps above, every link for which a
// cheaper path joins its ends is left out (a tree with it would be cheaper
// with that path instead; no shortest path uses such a link, so each has
// its cheaper path among the links that stay), and so is every link dearer
// than a path between its ends on which each stretch between members (or
// an end and a member) is cheaper than the link: a tree with the link falls
// in two parts without it, and one such stretch joins them again for less
// (the test of Duin and Volgenant on their bottleneck Steiner distance, here
// bounded from above over the members' nearest paths: from one end to a
// member, along the members' minimum spanning tree of distances, and on to
// the other end). Then the steps above are taken once more on what is left.
class SteinerReducer {
public:
    // Needs distinct members in [0, full.nodeCount); throws
    // std::invalid_argument when they are not all in one connected part.
    void reduce(const LinkGraph& full, std::span<const int> group, SteinerReduction& out);

private:
    struct Marks {
        void resize(int nodeCount);
        std::vector<int> seen;      // == stamp: in the group's part
        std::vector<int> removed;   // == stamp: a removed non-member
        std::vector<int> isMember;  // == stamp: a member
        std::vector<int> degree;
        std::vector<int> reducedId;  // of the nodes that stay as nodes, else -1 (valid where seen)
        int stamp = 0;
    };
    void reduceSteps(const LinkGraph& full, std::span<const int> group, SteinerReduction& out);
    void reduceOnce(Marks& marks, const LinkGraph& full, std::span<const int> group, SteinerReduction& out);
    void keepUndetouredLinks(const LinkGraph& graph, std::span<const int> members);
    void memberBottlenecks(const LinkGraph& graph, std::span<const int> members);

    Marks fullMarks, reducedMarks;
    SteinerReduction first, second;
    std::vector<int> part;  // the part's nodes, in the order found
    std::vector<int> pending;
    std::vector<TopologyLink> links;
    std::vector<TopologyLink> kept;   // the first reduction's links that no cheaper path replaces
    std::vector<int> keptLink;        // their numbers there
    std::vector<double> distance;     // for the searches of keepUndetouredLinks
    std::vector<int> reached;
    std::vector<std::pair<double, int>> heap;
    std::vector<float> memberDistance;   // a row per member: its distance to each node, at least
    std::vector<double> bottleneck;      // per two members: the largest link between them in that tree
};
