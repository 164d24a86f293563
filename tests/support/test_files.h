#pragma once

#include <filesystem>
#include <ios>
#include <string>
#include <vector>

namespace testsupport {

// A fresh directory under the system's temporary directory, removed again
// with everything in it when the object goes away.
class ScratchDirectory {
public:
    ScratchDirectory();
    ~ScratchDirectory();
    ScratchDirectory(const ScratchDirectory&) = delete;
    ScratchDirectory& operator=(const ScratchDirectory&) = delete;

    const std::filesystem::path& path() const { return directory; }
    std::filesystem::path operator/(const std::string& name) const { return directory / name; }
    std::string file(const std::string& name) const { return (directory / name).string(); }

    // Writes text byte for byte into the named file; returns its name.
    std::string write(const std::string& name, const std::string& text) const;

private:
    std::filesystem::path directory;
};

// One link of a test topology: 0-based ends and the weight.
struct Link {
    int from;
    int to;
    double weight;
};

// Topology file text: the node count, then the symmetric matrix of the
// links, 0 elsewhere. Weights are written so that they read back exactly.
std::string topologyText(int nodeCount, const std::vector<Link>& links);

// Writes topologyText into file; throws std::runtime_error when it cannot.
void writeTopology(const std::filesystem::path& file, int nodeCount, const std::vector<Link>& links);

// The whole file; empty when it cannot be read. Text mode by default, so
// that line ends read as '\n' everywhere.
std::string readFile(const std::filesystem::path& file, std::ios::openmode mode = std::ios::in);

// The lines of a text file, line ends removed; empty when it cannot be read.
std::vector<std::string> readLines(const std::filesystem::path& file);

// The folder of the Topology Zoo networks the tests and benchmarks read,
// tests/data/topologies of this source tree.
std::filesystem::path zooFolder();

// The .gml files of zooFolder(), sorted by name. Throws std::runtime_error
// naming the folder when it cannot be read or holds fewer than the 24
// networks, so that a test over them fails instead of running nothing.
std::vector<std::filesystem::path> zooTopologies();

}  // namespace testsupport
