/*
 * Writes the random networks that benchmarks load, and measures the peak memory of a whole
 * process. Both writers seed their generator from the node count, so a size gives the same network
 * on each run of the same build. For memory, peakKilobytesOf starts this executable again with a
 * flag and a file; in that new process runChildWork does the work and prints its peak, which the
 * parent reads through a pipe. Nothing else may be printed before that number, since the parent
 * parses the start of the output.
 */
#include "bench/bench_support.h"

#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <random>
#include <set>
#include <stdexcept>
#include <utility>
#include <vector>

#include "network/multicast_run.h"
#include "tests/support/test_files.h"
#include "topology/load_topology.h"
#include "tests/support/c_library_random.h"

namespace bench {

void writeRandomMatrix(const std::filesystem::path& file, int nodeCount)
{
    std::mt19937 random(static_cast<unsigned>(nodeCount));
    std::uniform_int_distribution<int> weight(100, 3000);
    std::set<std::pair<int, int>> linked;
    std::vector<testsupport::Link> links;
    // Pairs are stored smaller end first, so 3-5 and 5-3 count as one link. Self-links and repeats
    // are dropped before a weight is drawn.
    auto add = [&](int a, int b) {
        if (a == b || !linked.insert({std::min(a, b), std::max(a, b)}).second)
            return;
        links.push_back({a, b, static_cast<double>(weight(random))});
    };
    // Linking each node to a lower-numbered one makes the network connected: 10 nodes get 9 links
    // here, and the loop below adds 6 to reach 15.
    for (int node = 1; node < nodeCount; ++node)
        add(node, std::uniform_int_distribution<int>(0, node - 1)(random));
    // Three links per node: 1.5 links per node in all, each counted at both ends.
    const std::size_t wanted = static_cast<std::size_t>(nodeCount) * 3 / 2;
    std::uniform_int_distribution<int> anyNode(0, nodeCount - 1);
    while (links.size() < wanted)
        add(anyNode(random), anyNode(random));
    testsupport::writeTopology(file, nodeCount, links);
}

void writeGeometricWan(const std::filesystem::path& file, int nodeCount)
{
    constexpr double width = 4000;
    constexpr double height = 2500;
    constexpr int neighbours = 3;
    std::mt19937 random(static_cast<unsigned>(nodeCount) * 2654435761u);
    std::uniform_real_distribution<double> x(0, width);
    std::uniform_real_distribution<double> y(0, height);
    std::vector<std::pair<double, double>> site(static_cast<std::size_t>(nodeCount));
    for (auto& s : site)
        s = {x(random), y(random)};

    // Sites by grid cell of about two sites each, for the nearest-neighbour search.
    const double cell = std::sqrt(width * height / nodeCount * 2);
    // The extra column and row hold the sites beyond the last whole cell. For 2000 sites a cell is
    // 100 wide, which gives 41 columns and 26 rows.
    const int columns = static_cast<int>(width / cell) + 1;
    const int rows = static_cast<int>(height / cell) + 1;
    std::vector<std::vector<int>> grid(static_cast<std::size_t>(columns) * rows);
    auto cellOf = [&](int v) {
        return std::pair<int, int>{static_cast<int>(site[v].first / cell), static_cast<int>(site[v].second / cell)};
    };
    for (int v = 0; v < nodeCount; ++v) {
        const auto [c, r] = cellOf(v);
        grid[static_cast<std::size_t>(r) * columns + c].push_back(v);
    }
    auto distance = [&](int a, int b) { return std::hypot(site[a].first - site[b].first, site[a].second - site[b].second); };

    std::set<std::pair<int, int>> links;
    for (int v = 0; v < nodeCount; ++v) {
        const auto [c, r] = cellOf(v);
        std::vector<std::pair<double, int>> near;
        // Rings of cells until enough candidates lie within the searched radius.
        for (int ring = 1;; ++ring) {
            // Each ring scans its whole block again, inner cells included, so the candidates of
            // the smaller ring must go.
            near.clear();
            for (int rr = std::max(0, r - ring); rr <= std::min(rows - 1, r + ring); ++rr)
                for (int cc = std::max(0, c - ring); cc <= std::min(columns - 1, c + ring); ++cc)
                    for (int u : grid[static_cast<std::size_t>(rr) * columns + cc])
                        if (u != v)
                            near.push_back({distance(u, v), u});
            std::sort(near.begin(), near.end());
            // The block reaches at least ring cells beyond the site on each side, so no unseen
            // site is nearer than that. With cells of 100, a third neighbour at 80 settles ring 1;
            // one at 130 does not, as a site at 110 could lie outside the block.
            if (static_cast<int>(near.size()) >= neighbours && near[neighbours - 1].first <= ring * cell)
                break;
            // Ends the search when the whole grid has been covered and fewer than three other
            // sites exist.
            if (ring > columns + rows)
                break;
        }
        // Two sites that choose each other give the same ordered pair, which the set keeps once. A
        // site chosen by others can end up with more than three links.
        for (int i = 0; i < neighbours && i < static_cast<int>(near.size()); ++i)
            links.insert({std::min(v, near[i].second), std::max(v, near[i].second)});
    }

    std::ofstream out(file, std::ios::binary);
    out << "# random geometric WAN: " << nodeCount << " sites over 4000 x 2500 km, three nearest neighbours each\n";
    char line[96];
    for (const auto& [a, b] : links) {
        // The floor of 0.5 keeps very close sites from being written with a length of 0.0.
        std::snprintf(line, sizeof line, "s%d s%d %.1f\n", a + 1, b + 1, std::max(0.5, distance(a, b)));
        out << line;
    }
    // Closing flushes the buffer, so a write that fails at the very end still shows in the
    // stream's state below.
    out.close();
    if (!out)
        throw std::runtime_error("cannot write " + file.string());
}

namespace {

const char* const childFlag = "--child-work=";

const char* nameOf(ChildWork work)
{
    switch (work) {
    case ChildWork::Nothing:
        return "nothing";
    case ChildWork::Load:
        return "load";
    case ChildWork::LoadAndRun:
        return "run";
    }
    return "nothing";
}

}  // namespace

// The peak resident set of this process so far, from the kernel's own account.
long ownPeakKilobytes()
{
    std::ifstream status("/proc/self/status");
    std::string line;
    while (std::getline(status, line)) {
        // The number follows the six characters of the label; strtol skips the blanks and stops at
        // the unit. Without such a line the result is -1.
        if (line.rfind("VmHWM:", 0) == 0)
            return std::strtol(line.c_str() + 6, nullptr, 10);
    }
    return -1;
}

long peakKilobytesOf(ChildWork work, const std::filesystem::path& topologyFile)
{
    // A fresh program image: its peak holds nothing of this process's.
    int channel[2];
    if (pipe(channel) != 0)
        throw std::runtime_error("cannot open a pipe to a child process");
    // Both strings are made before the fork, so the child just redirects its output and replaces
    // itself.
    const std::string flag = std::string(childFlag) + nameOf(work);
    const std::string file = topologyFile.string();
    const pid_t child = fork();
    if (child < 0)
        throw std::runtime_error("cannot start a child process");
    if (child == 0) {
        close(channel[0]);
        dup2(channel[1], STDOUT_FILENO);
        char* arguments[] = {const_cast<char*>("nodvarel-bench"), const_cast<char*>(flag.c_str()),
                             const_cast<char*>(file.c_str()), nullptr};
        execv("/proc/self/exe", arguments);
        // Reached when execv failed. _exit leaves the parent's buffered output and exit handlers
        // alone, and the non-zero status makes the parent throw.
        _exit(127);
    }
    // The parent has to close its own copy of the write end, or read would never report the end of
    // the data.
    close(channel[1]);
    std::string answer;
    char buffer[64];
    // Reads to the end before waiting, so the child cannot block on a full pipe while the parent
    // waits for it.
    for (ssize_t got; (got = read(channel[0], buffer, sizeof buffer)) > 0;)
        answer.append(buffer, static_cast<std::size_t>(got));
    close(channel[0]);
    int status = 0;
    if (waitpid(child, &status, 0) != child || !WIFEXITED(status) || WEXITSTATUS(status) != 0 || answer.empty())
        throw std::runtime_error("the child process for " + file + " failed");
    return std::strtol(answer.c_str(), nullptr, 10);
}

// Returns false unless the arguments are exactly the flag and a file, and main then goes on as the
// benchmark program.
bool runChildWork(int argc, char** argv)
{
    if (argc != 3 || std::strncmp(argv[1], childFlag, std::strlen(childFlag)) != 0)
        return false;
    const std::string work = argv[1] + std::strlen(childFlag);
    // For "nothing" the file is not opened, which gives the peak of the bare program.
    if (work != "nothing") {
        const Topology topology = loadTopology(argv[2]);
        if (work == "run") {
            // A fixed seed makes the run draw the same groups each time.
            std::srand(1);
            const NetworkRun run = runNetwork(topology, cLibraryRandom());
            if (run.forest.edges.empty() && topology.nodeCount > 1)
                std::exit(3);
        }
    }
    // The topology is already freed here, but the kernel's figure is a high-water mark and still
    // includes it.
    std::printf("%ld\n", ownPeakKilobytes());
    return true;
}

}  // namespace bench
