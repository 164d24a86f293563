// The engine run (load the topology, rank, span, three multicast runs, four
// reports) next to only reading and parsing the same file: on the bundled
// network, random matrix networks, the Topology Zoo networks and random
// geometric WANs as edge lists. Also the growth from 10 000 to 100 000
// nodes, the peak memory of each in a process of its own, and the
// reference model once on 1000 nodes.

#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <span>
#include <string>
#include <vector>

#include "bench/bench_support.h"
#include "bench/comparison.h"
#include "tests/reference/graph.h"
#include "tests/support/test_files.h"
#include "network/multicast_run.h"
#include "tests/support/test_files.h"
#include "topology/load_topology.h"
#include "tests/support/c_library_random.h"

namespace {

// Topology files in a scratch directory of their own, where their reports go.
struct Topologies {
    testsupport::ScratchDirectory directory;
    std::vector<std::filesystem::path> files;
};

void engineRun(benchmark::State& state, const std::vector<std::filesystem::path>& files)
{
    for (auto _ : state) {
        for (const auto& file : files) {
            const Topology topology = loadTopology(file.string());
            std::srand(1);
            benchmark::DoNotOptimize(runNetwork(topology, cLibraryRandom()));
        }
    }
}

void parseOnly(benchmark::State& state, const std::vector<std::filesystem::path>& files)
{
    for (auto _ : state) {
        for (const auto& file : files)
            benchmark::DoNotOptimize(loadTopology(file.string()));
    }
}

// The reference model as it stands: Graph, spanningTree, three buildMulticastTree.
void referenceRun(benchmark::State& state, const std::filesystem::path& file)
{
    for (auto _ : state) {
        Graph graph(file.string());
        std::srand(1);
        std::vector<int> from(static_cast<std::size_t>(graph.nodeCount)), to(from.size());
        graph.spanningTree(from, to);
        for (int run = 0; run < 3; ++run) {
            GroupResult result{};
            graph.buildMulticastTree(result, from, to);
        }
        multicastRunCount = 0;
    }
}

void peakMemory(benchmark::State& state, bench::ChildWork work, const std::filesystem::path& file)
{
    long kilobytes = 0;
    for (auto _ : state)
        kilobytes = bench::peakKilobytesOf(work, file);
    state.counters["peak_MB"] = static_cast<double>(kilobytes) / 1024.0;
}

void registerPair(std::vector<Comparison>& comparisons, const std::string& name,
                  std::shared_ptr<Topologies> topologies, double ratioTarget)
{
    const std::string measured = "engine/" + name;
    const std::string baseline = "parse/" + name;
    benchmark::RegisterBenchmark(measured.c_str(), [topologies](benchmark::State& state) {
        engineRun(state, topologies->files);
    })->Unit(benchmark::kMillisecond);
    benchmark::RegisterBenchmark(baseline.c_str(), [topologies](benchmark::State& state) {
        parseOnly(state, topologies->files);
    })->Unit(benchmark::kMillisecond);
    comparisons.push_back({measured, baseline, ratioTarget, 0.0});
}

std::shared_ptr<Topologies> oneFile(const std::string& name, auto write)
{
    auto topologies = std::make_shared<Topologies>();
    topologies->files.push_back(topologies->directory / name);
    write(topologies->files.back());
    return topologies;
}

}  // namespace

void registerComputationBenchmarks(std::vector<Comparison>& comparisons)
{
    constexpr double parseRatioTarget = 1.5;
    constexpr double growthTarget = 12.0;

    registerPair(comparisons, "bundled14", oneFile("network.txt", [](const auto& file) {
        std::filesystem::copy_file(NODVAREL_EXAMPLE_FILE, file);
    }), parseRatioTarget);

    std::shared_ptr<Topologies> largestMatrix;
    for (int nodeCount : {50, 200, 1000}) {
        auto matrix = oneFile("random" + std::to_string(nodeCount) + ".txt",
                              [nodeCount](const auto& file) { bench::writeRandomMatrix(file, nodeCount); });
        registerPair(comparisons, "matrix" + std::to_string(nodeCount), matrix, parseRatioTarget);
        largestMatrix = matrix;
    }

    // Every Topology Zoo network in one iteration, and the largest on its own.
    auto zoo = std::make_shared<Topologies>();
    for (const std::filesystem::path& file : testsupport::zooTopologies()) {
        zoo->files.push_back(zoo->directory / file.filename());
        std::filesystem::copy_file(file, zoo->files.back());
    }
    if (!zoo->files.empty()) {
        registerPair(comparisons, "zoo24", zoo, parseRatioTarget);
        auto largest = std::make_shared<Topologies>();
        const auto kdl = std::find_if(zoo->files.begin(), zoo->files.end(),
                                      [](const auto& f) { return f.filename() == "Kdl.gml"; });
        if (kdl != zoo->files.end()) {
            largest->files.push_back(largest->directory / "Kdl.gml");
            std::filesystem::copy_file(*kdl, largest->files.back());
            registerPair(comparisons, "zooKdl754", largest, parseRatioTarget);
        }
    }

    // WANs of 1000 and 30 000 nodes for the growth plot only.
    std::shared_ptr<Topologies> largestWan;
    for (int nodeCount : {1000, 10000, 30000, 100000}) {
        auto wan = oneFile("wan" + std::to_string(nodeCount) + ".edges",
                           [nodeCount](const auto& file) { bench::writeGeometricWan(file, nodeCount); });
        const bool target = nodeCount == 10000 || nodeCount == 100000;
        registerPair(comparisons, "wan" + std::to_string(nodeCount), wan, target ? parseRatioTarget : 0.0);
        largestWan = wan;
    }
    comparisons.push_back({"engine/wan100000", "engine/wan10000", growthTarget, 0.0});
    comparisons.push_back({"parse/wan100000", "parse/wan10000", 0.0, 0.0});

    // Peak memory of a whole process: the engine run, reading alone, and an empty process.
    const auto largestWanFile = largestWan->files.front();
    for (const auto& [name, work] : {std::pair{"peak/engine/wan100000", bench::ChildWork::LoadAndRun},
                                     std::pair{"peak/parse/wan100000", bench::ChildWork::Load},
                                     std::pair{"peak/emptyProcess", bench::ChildWork::Nothing}}) {
        const bench::ChildWork childWork = work;
        benchmark::RegisterBenchmark(name, [largestWanFile, childWork](benchmark::State& state) {
            peakMemory(state, childWork, largestWanFile);
        })->Unit(benchmark::kMillisecond)->Iterations(1)->Repetitions(1);
    }

    // The reference model once on 1000 nodes, next to the engine (some 20 s).
    const auto matrixFile = largestMatrix->files.front();
    benchmark::RegisterBenchmark("reference/matrix1000", [matrixFile](benchmark::State& state) {
        referenceRun(state, matrixFile);
    })->Unit(benchmark::kMillisecond)->Iterations(1)->Repetitions(1);
    comparisons.push_back({"reference/matrix1000", "engine/matrix1000", 0.0, 0.0});
}
