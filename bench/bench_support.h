#pragma once

#include <filesystem>
#include <string>
#include <vector>

// What the computation benchmarks share: the topology files they run on,
// and the file work alone that the computation phase does with them.
namespace bench {

// A random connected network of nodeCount nodes with about three links per
// node: a random tree, then random extra links; weights 100 to 3000. The
// same nodeCount always gives the same network.
void writeRandomNetwork(const std::filesystem::path& file, int nodeCount);

// The lines of the four reports that the computation phase writes for
// topology (run once with seed 1), in report order.
std::vector<std::vector<std::string>> reportLinesOf(const std::filesystem::path& topology);

// The computation phase's file work without the computation: reads the
// topology file through, then writes each report's lines into a report file
// beside it, one line at a time with a flush after each, as the reports are
// written.
void fileWorkOnly(const std::filesystem::path& topology, const std::vector<std::vector<std::string>>& reports);

// Report file names beside a topology file named "network.txt".
std::vector<std::filesystem::path> reportFilesBeside(const std::filesystem::path& topology);

}  // namespace bench
