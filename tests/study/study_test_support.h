#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "topology/topology.h"

namespace studytest {

// A topology of the given links (ends in any order), sorted as a loader leaves them.
Topology topologyOf(int nodeCount, std::vector<TopologyLink> links);

// A connected network: a random tree over the nodes plus extraLinks more
// links between random pairs, weights drawn from the given whole or half
// units (so that sums are exact and ties happen).
Topology randomConnectedTopology(int nodeCount, int extraLinks, std::uint64_t seed, int largestWeight = 20,
                                 bool halfUnits = false);

// The bundled 14-node network, read from examples/network.txt.
Topology bundledNetwork();

// The links form a tree (no repeated link, no cycle, one piece) made of the
// topology's links, it holds every member, and each of its leaves is a
// member: nothing the group does not need.
testing::AssertionResult isTreeOfGroup(const Topology& topology, std::span<const TopologyLink> tree,
                                       std::span<const int> group);

// The minimum Steiner tree's cost by brute force: for every set of
// non-members, the minimum spanning tree of the members and that set (where
// they induce a connected subgraph); the least of those.
double bruteForceSteinerCost(const Topology& topology, std::span<const int> group);

// Shortest path costs from source to every node (Bellman-Ford, no heap),
// summed from the source outward.
std::vector<double> referenceDistances(const Topology& topology, int source);

// k distinct nodes, drawn from the given generator seed.
std::vector<int> randomGroup(int nodeCount, int k, std::uint64_t seed);

double sumOfWeights(std::span<const TopologyLink> links);

}  // namespace studytest
