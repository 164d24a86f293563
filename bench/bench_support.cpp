#include "bench/bench_support.h"

#include <fstream>
#include <random>
#include <set>
#include <stdexcept>
#include <utility>

#include "app/computation_phase.h"
#include "tests/app/app_test_support.h"

namespace bench {

void writeRandomNetwork(const std::filesystem::path& file, int nodeCount)
{
    std::mt19937 random(static_cast<unsigned>(nodeCount));
    std::uniform_int_distribution<int> weight(100, 3000);
    std::set<std::pair<int, int>> linked;
    std::vector<apptest::Link> links;
    auto add = [&](int a, int b) {
        if (a == b || !linked.insert({std::min(a, b), std::max(a, b)}).second)
            return;
        links.push_back({a, b, static_cast<double>(weight(random))});
    };
    for (int node = 1; node < nodeCount; ++node)
        add(node, std::uniform_int_distribution<int>(0, node - 1)(random));
    // Three links per node: 1.5 links per node in all, each counted at both ends.
    const std::size_t wanted = static_cast<std::size_t>(nodeCount) * 3 / 2;
    std::uniform_int_distribution<int> anyNode(0, nodeCount - 1);
    while (links.size() < wanted)
        add(anyNode(random), anyNode(random));
    apptest::writeTopology(file, nodeCount, links);
}

std::vector<std::filesystem::path> reportFilesBeside(const std::filesystem::path& topology)
{
    const std::filesystem::path base = topology.parent_path() / "network";
    return {base.string() + "_kruskal.txt", base.string() + "_broadcast1.txt", base.string() + "_broadcast2.txt",
            base.string() + "_broadcast3.txt"};
}

std::vector<std::vector<std::string>> reportLinesOf(const std::filesystem::path& topology)
{
    apptest::resetResultRecords();
    if (const char* failure = runComputationPhase(topology.string(), 1u))
        throw std::runtime_error(topology.string() + ": " + failure);
    std::vector<std::vector<std::string>> reports;
    for (const auto& report : reportFilesBeside(topology))
        reports.push_back(apptest::readLines(report));
    return reports;
}

void fileWorkOnly(const std::filesystem::path& topology, const std::vector<std::vector<std::string>>& reports)
{
    {
        std::ifstream in(topology);
        char buffer[1 << 16];
        while (in.read(buffer, sizeof buffer) || in.gcount() > 0) {
        }
    }
    const auto files = reportFilesBeside(topology);
    for (std::size_t r = 0; r < reports.size(); ++r) {
        std::ofstream out(files[r]);
        for (const std::string& line : reports[r])
            out << line << std::endl;
    }
}

}  // namespace bench
