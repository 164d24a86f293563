#pragma once

#include <filesystem>
#include <string>

// What the computation benchmarks share: the topology files they run on, and
// the peak memory of one load or engine run in a process of its own.
namespace bench {

// A random connected matrix network of nodeCount nodes with about three
// links per node: a random tree, then random extra links; weights 100 to
// 3000. The same nodeCount always gives the same network.
void writeRandomMatrix(const std::filesystem::path& file, int nodeCount);

// A random geometric wide-area network as a weighted edge list ("u v km"):
// nodeCount sites spread over 4000 by 2500 km, each linked to its three
// nearest neighbours, weights the distances in km with one decimal. The same
// nodeCount always gives the same network.
void writeGeometricWan(const std::filesystem::path& file, int nodeCount);

// What a fresh process does once for measureInChild.
enum class ChildWork { Nothing, Load, LoadAndRun };

// The peak resident set (VmHWM), in kB, of a fresh process of this program
// that does work on topologyFile and ends. Needs the program's main to call
// runChildWork first.
long peakKilobytesOf(ChildWork work, const std::filesystem::path& topologyFile);

// When argv asks for child work, does it, prints its peak in kB and returns
// true; main then returns 0.
bool runChildWork(int argc, char** argv);

}  // namespace bench
