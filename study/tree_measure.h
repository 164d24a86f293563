#pragma once

#include <span>
#include <vector>

#include "topology/topology.h"

// What the study records of one distribution tree.
struct TreeMeasure {
    double cost = 0.0;       // sum of the link weights, added in (from, to) order
    int links = 0;
    double maxDelay = 0.0;   // largest path cost from the source to a member over the tree
    double meanDelay = 0.0;  // mean of those path costs over the members other than the source (0 for one member)
};

// Needs a tree (or forest) over nodes [0, nodeCount) that holds the source
// and every member. Delays are summed from the source outward.
// Throws std::invalid_argument when a member cannot be reached from the
// source over the links.
TreeMeasure measureTree(int nodeCount, std::span<const TopologyLink> links, int source, std::span<const int> group);
