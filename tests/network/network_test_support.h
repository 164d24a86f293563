#pragma once

#include <functional>
#include <string>
#include <vector>

#include "tests/reference/graph.h"
#include "tests/support/test_files.h"

// The scratch directory, the topology text and the file reading shared
// with the other tests.
using testsupport::Link;
using testsupport::readFile;
using testsupport::ScratchDirectory;
using testsupport::topologyText;

// The first seed from 1 on whose first draws from std::rand satisfy the
// condition; std::rand is left seeded with it.
unsigned seedWhere(const std::function<bool()>& drawsFit);

// The message a failed load throws; empty when the load succeeds.
std::string loadFailure(const std::string& fileName);

// Independent checks of one multicast run on a graph whose spanning tree is
// built. slotFrom/slotTo are the
// run's arrays, filled with -1 before the run; report is its report text.
// Checks: the group (6 to 11 distinct nodes), that the kept edges are tree
// edges forming the smallest subforest that connects the members of each
// tree, that the source reaches the most fellow members and then has the
// least eccentricity over those by exact distance (within a relative 1e-9
// counting as equal), the first drawn winning ties, and the
// report's every byte.
void checkMulticastRun(const Graph& graph, const GroupResult& result, const std::vector<int>& slotFrom,
                       const std::vector<int>& slotTo, const std::string& report);
