// The map layout next to one breadth-first search over the same links: a
// network of 100 000 nodes and about 300 000 links without coordinates (an
// edge list as large as the program opens: PivotMDS), the 754-node Kdl with
// its coordinates, Kdl without them and a random network of 1000 nodes and
// 2999 links (stochastic stress). The counter
// peakMB is the process's peak resident memory so far: run one benchmark
// alone (--benchmark_filter) for the layout's and the search's own peaks.

#include <benchmark/benchmark.h>

#include <sys/resource.h>

#include <algorithm>
#include <memory>
#include <string>

#include "bench/comparison.h"
#include "layout/hop_distances.h"
#include "layout/label_placement.h"
#include "layout/link_adjacency.h"
#include "layout/network_map.h"
#include "tests/layout/synthetic_network.h"
#include "tests/layout/zoo_topology.h"
#include "topology/load_topology.h"

namespace {

double peakResidentMegabytes()
{
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return double(usage.ru_maxrss) / 1024.0;  // kilobytes on Linux
}

void layoutOf(benchmark::State& state, const Topology& topology)
{
    for (auto _ : state)
        benchmark::DoNotOptimize(layoutNetwork(topology));
    state.counters["peakMB"] = peakResidentMegabytes();
    state.counters["nodes"] = topology.nodeCount;
    state.counters["links"] = double(topology.links.size());
}

void breadthFirstSearchOf(benchmark::State& state, const Topology& topology)
{
    const LinkAdjacency adjacency = buildLinkAdjacency(topology.nodeCount, topology.links);
    std::vector<int> distances(topology.nodeCount);
    std::vector<int> order;
    for (auto _ : state) {
        std::fill(distances.begin(), distances.end(), unreachable);
        breadthFirstSearch(adjacency, 0, distances, order);
        benchmark::DoNotOptimize(order.data());
    }
    state.counters["peakMB"] = peakResidentMegabytes();
}

// The labels alone, placed again on the finished map: measured against the
// whole layout of the same network, layout/NAME (the share placeLabels
// takes of it).
void labelsOf(benchmark::State& state, const Topology& topology)
{
    const NetworkMap laidOut = layoutNetwork(topology);
    for (auto _ : state) {
        NetworkMap map = laidOut;
        placeLabels(map);
        benchmark::DoNotOptimize(map.linkLabelShown.data());
    }
    state.counters["nodes"] = topology.nodeCount;
}

void registerLabels(std::vector<Comparison>& comparisons, const std::string& name, std::shared_ptr<Topology> topology)
{
    const std::string measured = "labels/" + name;
    const std::string baseline = "layout/" + name;
    benchmark::RegisterBenchmark(measured.c_str(), [topology](benchmark::State& state) {
        labelsOf(state, *topology);
    })->Unit(benchmark::kMillisecond);
    comparisons.push_back({measured, baseline, 0.0, 0.0});
}

void registerPair(std::vector<Comparison>& comparisons, const std::string& name, std::shared_ptr<Topology> topology,
                  double cpuMillisecondsTarget)
{
    const std::string measured = "layout/" + name;
    const std::string baseline = "bfs/" + name;
    benchmark::RegisterBenchmark(measured.c_str(), [topology](benchmark::State& state) {
        layoutOf(state, *topology);
    })->Unit(benchmark::kMillisecond);
    benchmark::RegisterBenchmark(baseline.c_str(), [topology](benchmark::State& state) {
        breadthFirstSearchOf(state, *topology);
    })->Unit(benchmark::kMillisecond);
    comparisons.push_back({measured, baseline, 0.0, cpuMillisecondsTarget});
}

}  // namespace

void registerLayoutBenchmarks(std::vector<Comparison>& comparisons)
{
    const auto edges100000 = std::make_shared<Topology>(layouttest::randomGeometricNetwork(100000, 6.0, 5));
    registerPair(comparisons, "edges100000", edges100000, 1000.0);
    registerLabels(comparisons, "edges100000", edges100000);
    registerPair(comparisons, "random1000",
                 std::make_shared<Topology>(layouttest::randomTreeAndLinks(1000, 2000, 1)), 0.0);
    // Random geometric networks as layout-stress-compare draws them (its
    // stress figures: bench/layout_stress.py).
    for (int nodes : {1000, 5000, 20000}) {
        const std::string name = "geometric" + std::to_string(nodes);
        const auto network = std::make_shared<Topology>(layouttest::randomGeometricNetwork(nodes, 6.0, 1));
        registerPair(comparisons, name, network, 0.0);
        if (nodes == 20000)
            registerLabels(comparisons, name, network);
    }
    const Topology kdl = loadTopology(layouttest::zooFile("Kdl.gml"));
    registerPair(comparisons, "Kdl", std::make_shared<Topology>(kdl), 0.0);
    registerPair(comparisons, "KdlWithoutCoordinates", std::make_shared<Topology>(layouttest::withoutCoordinates(kdl)), 0.0);
    // A part of 197 nodes: per node no slower than Kdl's 754.
    registerPair(comparisons, "CogentcoWithoutCoordinates",
                 std::make_shared<Topology>(layouttest::withoutCoordinates(loadTopology(layouttest::zooFile("Cogentco.gml")))),
                 0.0);
}
