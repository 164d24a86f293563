// The computation phase (load, spanning tree, three multicast runs, four
// reports) next to the same file work without the computation: on the
// bundled network, and on random connected networks of growing size.

#include <benchmark/benchmark.h>

#include <filesystem>
#include <memory>
#include <string>

#include "app/computation_phase.h"
#include "bench/bench_support.h"
#include "bench/comparison.h"
#include "tests/app/app_test_support.h"

namespace {

// One topology in a scratch directory of its own, with its reports' lines.
struct Topology {
    apptest::ScratchDirectory directory;
    std::filesystem::path file = directory / "network.txt";
    std::vector<std::vector<std::string>> reports;
};

void computationPhase(benchmark::State& state, const Topology& topology)
{
    const std::string file = topology.file.string();
    for (auto _ : state) {
        apptest::resetResultRecords();
        benchmark::DoNotOptimize(runComputationPhase(file, 1u));
    }
}

void fileWork(benchmark::State& state, const Topology& topology)
{
    for (auto _ : state)
        bench::fileWorkOnly(topology.file, topology.reports);
}

void registerPair(std::vector<Comparison>& comparisons, const std::string& name,
                  std::shared_ptr<Topology> topology, double ratioTarget)
{
    topology->reports = bench::reportLinesOf(topology->file);
    const std::string measured = "computation/" + name;
    const std::string baseline = "fileWork/" + name;
    benchmark::RegisterBenchmark(measured.c_str(), [topology](benchmark::State& state) {
        computationPhase(state, *topology);
    })->Unit(benchmark::kMicrosecond);
    benchmark::RegisterBenchmark(baseline.c_str(), [topology](benchmark::State& state) {
        fileWork(state, *topology);
    })->Unit(benchmark::kMicrosecond);
    comparisons.push_back({measured, baseline, ratioTarget, 0.0});
}

}  // namespace

void registerComputationBenchmarks(std::vector<Comparison>& comparisons)
{
    auto bundled = std::make_shared<Topology>();
    std::filesystem::copy_file(NODVAREL_EXAMPLE_FILE, bundled->file);
    registerPair(comparisons, "bundled14", bundled, 1.5);

    for (int nodeCount : {14, 50, 100, 200}) {
        auto random = std::make_shared<Topology>();
        bench::writeRandomNetwork(random->file, nodeCount);
        registerPair(comparisons, "random" + std::to_string(nodeCount), random, 0.0);
    }
}
