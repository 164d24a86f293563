// nodvarel-study-bench: the study's trees per group on the 48-node network
// of bench/study.sh (study-48.edges), each next to a baseline of the same run.
//
//   trees/shared,spt,approx   the three trees of --trees shared,spt,approx and
//                             their measures, per group over sizes 6 to 11
//   search/one-dijkstra       baseline: one Dijkstra search from the group's
//                             source over the whole network, per group
//   steiner/exact/K           the exact Steiner tree, per group of K members
//   steiner/approx/K          baseline: Mehlhorn's tree for the same groups
//
// The groups are the tool's for seed 1, 200 per size.

#include <benchmark/benchmark.h>

#include <cstdio>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "study/approximate_steiner_tree.h"
#include "study/exact_steiner_tree.h"
#include "study/group_study.h"
#include "topology/load_topology.h"

namespace {

constexpr int groupsPerSize = 200;

struct Bench {
    explicit Bench(const Topology& topology) : network(topology), workspace(network.graph) {}
    StudyNetwork network;
    TreeWorkspace workspace;
    std::map<int, std::vector<std::vector<int>>> groups;  // by size
    std::map<int, std::vector<int>> sources;
};

std::unique_ptr<Bench> prepare()
{
    auto bench = std::make_unique<Bench>(loadTopology(NODVAREL_STUDY_NETWORK));
    for (int size = 6; size <= 11; ++size) {
        for (int group = 1; group <= groupsPerSize; ++group) {
            std::vector<int> members = bench->network.drawGroup(1, size, group);
            bench->sources[size].push_back(sharedTree(bench->network.forest, members).source);
            bench->groups[size].push_back(std::move(members));
        }
    }
    return bench;
}

Bench& bench()
{
    static const std::unique_ptr<Bench> prepared = prepare();
    return *prepared;
}

// Per group over all sizes: the trees, measured as the tool measures them.
void threeTrees(benchmark::State& state)
{
    Bench& b = bench();
    const TreeSelection trees{true, true, true, false};
    for (auto _ : state) {
        for (auto& [size, groups] : b.groups) {
            for (const std::vector<int>& members : groups) {
                const GroupTrees built = b.network.buildTrees(members, trees, b.workspace);
                for (int t = 0; t < 3; ++t)
                    benchmark::DoNotOptimize(
                        measureTree(b.network.nodeCount(), *built.trees[t], built.source, members));
            }
        }
    }
    state.SetItemsProcessed(state.iterations() * 6 * groupsPerSize);
}

void oneSearch(benchmark::State& state)
{
    Bench& b = bench();
    for (auto _ : state) {
        for (auto& [size, sources] : b.sources) {
            for (int source : sources) {
                b.workspace.search.fromSources(std::span<const int>(&source, 1));
                benchmark::DoNotOptimize(b.workspace.search.distance.data());
            }
        }
    }
    state.SetItemsProcessed(state.iterations() * 6 * groupsPerSize);
}

void steiner(benchmark::State& state, int size, bool exact)
{
    Bench& b = bench();
    for (auto _ : state) {
        for (const std::vector<int>& members : b.groups[size]) {
            if (exact)
                benchmark::DoNotOptimize(exactSteinerTree(b.workspace.search, members, b.workspace.steinerTables));
            else
                benchmark::DoNotOptimize(approximateSteinerTree(b.workspace.search, members));
        }
    }
    state.SetItemsProcessed(state.iterations() * groupsPerSize);
}

// The console output as usual, and the time per group of every benchmark.
class PerGroupReporter : public benchmark::ConsoleReporter {
public:
    void ReportRuns(const std::vector<Run>& runs) override
    {
        ConsoleReporter::ReportRuns(runs);
        for (const Run& run : runs) {
            if (run.error_occurred || (run.run_type == Run::RT_Aggregate && run.aggregate_name != "median"))
                continue;
            const auto items = run.counters.find("items_per_second");
            if (items != run.counters.end() && items->second.value > 0)
                microsecondsPerGroup[run.run_name.function_name] = 1e6 / items->second.value;
        }
    }

    std::map<std::string, double> microsecondsPerGroup;
};

}  // namespace

int main(int argc, char** argv)
{
    benchmark::RegisterBenchmark("trees/shared,spt,approx", threeTrees)->Unit(benchmark::kMillisecond);
    benchmark::RegisterBenchmark("search/one-dijkstra", oneSearch)->Unit(benchmark::kMillisecond);
    for (int size = 6; size <= 11; ++size) {
        benchmark::RegisterBenchmark(("steiner/exact/" + std::to_string(size)).c_str(),
                                     [size](benchmark::State& state) { steiner(state, size, true); })
            ->Unit(benchmark::kMillisecond);
        benchmark::RegisterBenchmark(("steiner/approx/" + std::to_string(size)).c_str(),
                                     [size](benchmark::State& state) { steiner(state, size, false); })
            ->Unit(benchmark::kMillisecond);
    }
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;
    PerGroupReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    benchmark::Shutdown();

    const auto& t = reporter.microsecondsPerGroup;
    auto figure = [&t](const std::string& name) { return t.count(name) ? t.at(name) : 0.0; };
    std::printf("\n%-26s %14s   %-22s %14s %9s\n", "per group", "time", "baseline", "time", "ratio");
    auto line = [&](const std::string& measured, const std::string& baseline) {
        const double m = figure(measured), b = figure(baseline);
        if (m > 0 && b > 0)
            std::printf("%-26s %11.2f us   %-22s %11.2f us %8.1fx\n", measured.c_str(), m, baseline.c_str(), b, m / b);
    };
    line("trees/shared,spt,approx", "search/one-dijkstra");
    for (int size = 6; size <= 11; ++size)
        line("steiner/exact/" + std::to_string(size), "steiner/approx/" + std::to_string(size));
    return 0;
}
