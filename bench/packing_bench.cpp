// Packing the parts of a network of many parts: packPartsToFill (the larger
// parts in rows, single nodes and pairs in a grid beside them, the grid's
// shape chosen among all that fit) next to packParts, every part in rows
// of one width, on the same parts; and the layout of that network, to see
// the packing's share of it.

#include <benchmark/benchmark.h>

#include <memory>
#include <string>
#include <vector>

#include "bench/comparison.h"
#include "layout/computed_layout.h"
#include "layout/link_adjacency.h"
#include "layout/network_map.h"
#include "layout/panel_area.h"
#include "layout/part_packing.h"
#include "tests/layout/synthetic_network.h"

namespace {

struct PackingCase {
    Topology topology;
    std::vector<std::vector<MapPoint>> parts;
};

std::shared_ptr<PackingCase> packingCase(int nodes, double meanDegree)
{
    auto c = std::make_shared<PackingCase>();
    c->topology = layouttest::randomGeometricNetwork(nodes, meanDegree, 3);
    const LinkAdjacency adjacency = buildLinkAdjacency(c->topology.nodeCount, c->topology.links);
    for (const std::vector<int>& part : connectedParts(adjacency))
        c->parts.push_back(layoutPart(adjacency, part));
    return c;
}

void registerPacking(std::vector<Comparison>& comparisons, const std::string& name, std::shared_ptr<PackingCase> c)
{
    const std::string fill = "packing/fill/" + name;
    const std::string rows = "packing/rows/" + name;
    const std::string layout = "packing/layout/" + name;
    benchmark::RegisterBenchmark(fill.c_str(), [c](benchmark::State& state) {
        for (auto _ : state)
            benchmark::DoNotOptimize(packPartsToFill(c->parts, 1.0, panelAspect));
        state.counters["parts"] = double(c->parts.size());
    })->Unit(benchmark::kMillisecond);
    benchmark::RegisterBenchmark(rows.c_str(), [c](benchmark::State& state) {
        for (auto _ : state)
            benchmark::DoNotOptimize(packParts(c->parts, rowWidthFor(c->parts, 1.0, panelAspect), 1.0));
    })->Unit(benchmark::kMillisecond);
    benchmark::RegisterBenchmark(layout.c_str(), [c](benchmark::State& state) {
        for (auto _ : state)
            benchmark::DoNotOptimize(layoutNetwork(c->topology));
    })->Unit(benchmark::kMillisecond);
    comparisons.push_back({fill, rows, 0.0, 0.0});
    comparisons.push_back({fill, layout, 0.0, 0.0});
}

}  // namespace

void registerPackingBenchmarks(std::vector<Comparison>& comparisons)
{
    // Mean degree 1.5: about a fifth of the nodes alone, most parts tiny.
    registerPacking(comparisons, "random2000", packingCase(2000, 1.5));
    registerPacking(comparisons, "random20000", packingCase(20000, 1.5));
}
