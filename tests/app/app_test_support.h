#pragma once

#include <filesystem>
#include <string>
#include <utility>
#include <vector>

// Helpers shared by the application and display tests.
namespace apptest {

// One link of a test topology: 0-based ends and the weight.
struct Link {
    int from;
    int to;
    double weight;
};

// The 21 links of the 14-node network that the window's map shows, with the
// weights its labels name (the bundled example holds the same network).
const std::vector<Link>& mapNetworkLinks();

// Writes a topology file: the node count, then the symmetric matrix.
void writeTopology(const std::filesystem::path& file, int nodeCount, const std::vector<Link>& links);

// A fresh directory under the system's temporary directory, removed when
// the object goes away.
class ScratchDirectory {
public:
    ScratchDirectory();
    ~ScratchDirectory();
    ScratchDirectory(const ScratchDirectory&) = delete;
    ScratchDirectory& operator=(const ScratchDirectory&) = delete;

    const std::filesystem::path& path() const { return directory; }
    std::filesystem::path operator/(const std::string& name) const { return directory / name; }

private:
    std::filesystem::path directory;
};

// The lines of a text file, line ends removed; empty when it cannot be read.
std::vector<std::string> readLines(const std::filesystem::path& file);

// Puts every result record and the multicast run counter back to 0, as at
// process start, so that one test process can run the computation phase
// more than once. The product itself never resets them.
void resetResultRecords();

}  // namespace apptest
