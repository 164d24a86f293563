#pragma once

#include <span>
#include <vector>

#include "network/spanning_forest.h"

// The product's multicast tree for a group, as the window draws it: the
// minimum spanning forest pruned to the smallest subtree that holds the
// group, and its source, the member whose farthest fellow member is nearest
// over that subtree by exact distance (chooseSource, network/multicast_run.h).
struct SharedTree {
    std::vector<TopologyLink> links;  // in the forest's acceptance order
    int source = -1;
};

// Needs the group's members inside one tree of the forest.
SharedTree sharedTree(const SpanningForest& forest, std::span<const int> group);

// The minimum spanning forest of a topology, as the window's is computed.
SpanningForest minimumSpanningForest(const Topology& topology);
