#pragma once

#include <filesystem>
#include <ios>
#include <string>
#include <tuple>
#include <vector>

#include "network/graph.h"

// A fresh directory under the system's temporary directory, removed again
// with everything in it.
class TempDir {
public:
    TempDir();
    ~TempDir();
    TempDir(const TempDir&) = delete;
    TempDir& operator=(const TempDir&) = delete;

    std::string file(const std::string& name) const { return (path / name).string(); }
    std::string write(const std::string& name, const std::string& text) const;

    std::filesystem::path path;
};

// Read in text mode by default, so that line ends read as '\n' everywhere.
std::string readFile(const std::string& fileName, std::ios::openmode mode = std::ios::in);

// 0-based (from, to, weight), written into both cells.
using Link = std::tuple<int, int, double>;

// Topology file text: n, then the n x n matrix of the links, 0.0 elsewhere.
std::string topologyText(int n, const std::vector<Link>& links);

// The message a failed load throws; empty when the load succeeds.
std::string loadFailure(const std::string& fileName);

// Independent checks of one multicast run on a graph whose spanning tree is
// built and whose tree weights are whole numbers. slotFrom/slotTo are the
// run's arrays, filled with -1 before the run; report is its report text.
// Checks: the group (6 to 11 distinct nodes), that the kept edges are tree
// edges forming the smallest subtree that connects the group (for a group
// within one tree), that the source has the least eccentricity over it with
// the first drawn winning ties, and the report's every byte.
void checkMulticastRun(const Graph& graph, const GroupResult& result, const std::vector<int>& slotFrom,
                       const std::vector<int>& slotTo, const std::string& report);
