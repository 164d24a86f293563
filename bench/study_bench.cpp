// nodvarel-study-bench: the study's trees per group on the 48-node network
// of bench/study.sh (study-48.edges), each next to a baseline of the same run.
//
//   trees/shared,spt,approx   the three trees of --trees shared,spt,approx and
//                             their measures, per group over sizes 6 to 11
//   search/one-dijkstra       baseline: one Dijkstra search from the group's
//                             source over the whole network, per group
//   steiner/exact/K           the exact Steiner tree, per group of K members
//   steiner/approx/K          baseline: Mehlhorn's tree for the same groups
//   steiner/dreyfus-wagner/K  baseline: the Dreyfus-Wagner tree over the whole
//                             network for the same groups
//   zoo/NET/exact/K           the exact Steiner tree per group of K members on
//                             Surfnet, Cogentco and Kdl, K from 6 to 16
//   zoo/NET/dreyfus-wagner/K  baseline: Dreyfus-Wagner for the same groups, K
//                             from 6 to 11
//
// The groups are the tool's for seed 1, 200 per size on the 48-node network,
// zooGroups per size on the Zoo networks.
//
// --per-group-medians FILE.csv: afterwards, each Zoo group timed alone (the
// best of three), and the median over the groups of each network, size and
// algorithm printed with its ratio and written as network,size,algorithm,
// microseconds rows (docs/steiner_time.py plots them).

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "study/approximate_steiner_tree.h"
#include "study/exact_steiner_tree.h"
#include "study/group_study.h"
#include "tests/study/dreyfus_wagner_steiner_tree.h"
#include "topology/load_topology.h"

namespace {

// Times Steiner tree builders and the three-tree build against baselines that work on the same
// groups, then turns the results into times per group. Networks and groups are prepared once, on
// first use, and kept in function-local statics, so loading and drawing stay outside the timed
// loops. Each benchmark reports how many groups it handled; the reporter inverts that rate and
// stores it under the benchmark's name, and main looks those names up to print measured and
// baseline side by side. The optional median pass runs last and times groups singly with its own
// clock, on the same cached networks.
constexpr int groupsPerSize = 200;
constexpr int zooGroups = 20;
constexpr int zooLargestGroup = 16;
// Dreyfus-Wagner's work grows about threefold with each added member, so going from 11 to 16
// members would cost about 3^5 = 243 times as much. Registration, the closing table and the median
// pass all test this bound and must agree on it.
constexpr int baselineLargestGroup = 11;
const char* const zooNetworks[] = {"Surfnet", "Cogentco", "Kdl"};

struct Bench {
    // The workspace is built from network.graph, so network has to stay declared before workspace:
    // members are initialized in declaration order, not in the order of this list.
    explicit Bench(const Topology& topology) : network(topology), workspace(network.graph) {}
    StudyNetwork network;
    // Scratch state that the searches write to, shared by all benchmarks on this network. They run
    // one after another; running them on several threads would need a workspace each.
    TreeWorkspace workspace;
    std::map<int, std::vector<std::vector<int>>> groups;  // by size
    // Runs parallel to groups: sources[size][i] is the source of groups[size][i].
    std::map<int, std::vector<int>> sources;
};

std::unique_ptr<Bench> prepare()
{
    auto bench = std::make_unique<Bench>(loadTopology(NODVAREL_STUDY_NETWORK));
    for (int size = 6; size <= 11; ++size) {
        for (int group = 1; group <= groupsPerSize; ++group) {
            std::vector<int> members = bench->network.drawGroup(1, size, group);
            // The source is taken while members still holds the group; the next line moves the
            // vector away, so these two cannot be swapped.
            bench->sources[size].push_back(sharedTree(bench->network.forest, members).source);
            bench->groups[size].push_back(std::move(members));
        }
    }
    return bench;
}

Bench& bench()
{
    // Prepared by the first benchmark that asks, before its timed loop starts. A filter that
    // leaves out the 48-node benchmarks never loads this network.
    static const std::unique_ptr<Bench> prepared = prepare();
    return *prepared;
}

// Per group over all sizes: the trees, measured as the tool measures them.
void threeTrees(benchmark::State& state)
{
    Bench& b = bench();
    // The first three trees are switched on, which is what the loop over t < 3 below relies on
    // when it dereferences built.trees[t].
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
    // Six sizes of 200 groups make 1200 items per iteration. If an iteration takes 12 ms, that is
    // 100 000 items per second, or 10 microseconds per group. The 6 must follow the range of sizes
    // in prepare().
    state.SetItemsProcessed(state.iterations() * 6 * groupsPerSize);
}

// Uses the stored sources, so finding them is not part of the baseline's time. It counts the same
// 1200 items per iteration as threeTrees, which makes the two times per group comparable.
void oneSearch(benchmark::State& state)
{
    Bench& b = bench();
    for (auto _ : state) {
        for (auto& [size, sources] : b.sources) {
            for (int source : sources) {
                // The search takes a set of sources; this is a view of one int, valid for the
                // duration of the call.
                b.workspace.search.fromSources(std::span<const int>(&source, 1));
                benchmark::DoNotOptimize(b.workspace.search.distance.data());
            }
        }
    }
    state.SetItemsProcessed(state.iterations() * 6 * groupsPerSize);
}

enum class SteinerKind { Exact, Approximate, DreyfusWagner };

// The one timed loop for all algorithms, so they differ only in the call inside the switch. The
// workspace and the reference tables belong to the caller and are reused from group to group.
void steinerTrees(benchmark::State& state, const std::vector<std::vector<int>>& groups, TreeWorkspace& workspace,
                  DreyfusWagnerTables& reference, SteinerKind kind)
{
    for (auto _ : state) {
        for (const std::vector<int>& members : groups) {
            switch (kind) {
            case SteinerKind::Exact:
                benchmark::DoNotOptimize(exactSteinerTree(workspace.search, members, workspace.steinerTables));
                break;
            case SteinerKind::Approximate:
                benchmark::DoNotOptimize(approximateSteinerTree(workspace.search, members));
                break;
            case SteinerKind::DreyfusWagner:
                benchmark::DoNotOptimize(dreyfusWagnerSteinerTree(workspace.search, members, reference));
                break;
            }
        }
    }
    // Here an item is one group of a single size, so the rate again inverts to time per group.
    state.SetItemsProcessed(state.iterations() * static_cast<std::int64_t>(groups.size()));
}

void steiner(benchmark::State& state, int size, SteinerKind kind)
{
    Bench& b = bench();
    static DreyfusWagnerTables reference;
    steinerTrees(state, b.groups[size], b.workspace, reference, kind);
}

// A Zoo network and its groups, by size.
struct ZooBench {
    explicit ZooBench(const std::string& name)
        : network(loadTopology(std::string(NODVAREL_ZOO_DIR) + "/" + name + ".gml")), workspace(network.graph)
    {
        // Sizes stop at the network's largest connected part, so no group is asked for with more
        // members than that part has nodes. With a largest part of 12, the sizes would be 6 to 12.
        for (int size = 6; size <= std::min(zooLargestGroup, network.largestPart()); ++size)
            for (int group = 1; group <= zooGroups; ++group)
                groups[size].push_back(network.drawGroup(1, size, group));
    }
    StudyNetwork network;
    TreeWorkspace workspace;
    DreyfusWagnerTables reference;
    std::map<int, std::vector<std::vector<int>>> groups;
};

ZooBench& zoo(const std::string& name)
{
    // Each network is loaded when first named and then kept until the program ends. The map holds
    // pointers, so a returned reference stays valid as other networks are added.
    static std::map<std::string, std::unique_ptr<ZooBench>> prepared;
    auto& entry = prepared[name];
    if (!entry)
        entry = std::make_unique<ZooBench>(name);
    return *entry;
}

void zooSteiner(benchmark::State& state, const std::string& name, int size, SteinerKind kind)
{
    ZooBench& z = zoo(name);
    steinerTrees(state, z.groups[size], z.workspace, z.reference, kind);
}

// The console output as usual, and the time per group of every benchmark.
class PerGroupReporter : public benchmark::ConsoleReporter {
public:
    void ReportRuns(const std::vector<Run>& runs) override
    {
        ConsoleReporter::ReportRuns(runs);
        for (const Run& run : runs) {
            // With repetitions, the single runs are reported first and each overwrites the last;
            // the median aggregate comes after them and is the value that stays. Mean and
            // deviation are skipped so that they cannot replace it.
            if (run.error_occurred || (run.run_type == Run::RT_Aggregate && run.aggregate_name != "median"))
                continue;
            const auto items = run.counters.find("items_per_second");
            // The check for a positive rate avoids a division by zero; a benchmark that handled no
            // groups simply gets no entry.
            if (items != run.counters.end() && items->second.value > 0)
                microsecondsPerGroup[run.run_name.function_name] = 1e6 / items->second.value;
        }
    }

    std::map<std::string, double> microsecondsPerGroup;
};

// Microseconds of one tree, the best of three runs.
template <class Build>
double bestOfThree(Build build)
{
    double best = 1e300;
    for (int run = 0; run < 3; ++run) {
        const auto start = std::chrono::steady_clock::now();
        // The built tree is a temporary that dies at the end of this statement, so freeing it is
        // inside the measured time.
        benchmark::DoNotOptimize(build());
        best = std::min(best, std::chrono::duration<double, std::micro>(std::chrono::steady_clock::now() - start).count());
    }
    return best;
}

// Takes a copy, so sorting leaves the caller's order alone. Needs at least one value. With an even
// count the middle two are averaged: 1, 2, 4, 9 gives 3.
double median(std::vector<double> values)
{
    std::sort(values.begin(), values.end());
    const std::size_t n = values.size();
    return n % 2 ? values[n / 2] : 0.5 * (values[n / 2 - 1] + values[n / 2]);
}

void perGroupMedians(const char* csvFile)
{
    std::ofstream csv(csvFile);
    csv << "network,size,algorithm,microseconds\n";
    std::printf("\n%-10s %4s %16s %16s %9s\n", "median", "size", "exact", "dreyfus-wagner", "ratio");
    for (const char* name : zooNetworks) {
        ZooBench& z = zoo(name);
        for (auto& [size, groups] : z.groups) {
            std::vector<double> exact, reference;
            for (const std::vector<int>& members : groups) {
                exact.push_back(bestOfThree(
                    [&] { return exactSteinerTree(z.workspace.search, members, z.workspace.steinerTables); }));
                // Above the baseline's limit reference stays empty, which is how the code below
                // knows to write only the exact row.
                if (size <= baselineLargestGroup)
                    reference.push_back(
                        bestOfThree([&] { return dreyfusWagnerSteinerTree(z.workspace.search, members, z.reference); }));
            }
            const double e = median(exact);
            csv << name << ',' << size << ",exact," << e << '\n';
            if (reference.empty()) {
                std::printf("%-10s %4d %13.1f us\n", name, size, e);
                continue;
            }
            const double r = median(reference);
            csv << name << ',' << size << ",dreyfus-wagner," << r << '\n';
            // The ratio is exact over Dreyfus-Wagner, so below 1 the exact tree is faster: 50
            // against 200 microseconds prints 0.250x.
            std::printf("%-10s %4d %13.1f us %13.1f us %8.3fx\n", name, size, e, r, e / r);
        }
    }
}

}  // namespace

int main(int argc, char** argv)
{
    // Our own option out, the rest for Google Benchmark.
    const char* mediansFile = nullptr;
    std::vector<char*> arguments;
    for (int i = 0; i < argc; ++i) {
        // If the option comes last with no file after it, it is passed on with the rest and ends
        // the program below as an unrecognized argument.
        if (std::strcmp(argv[i], "--per-group-medians") == 0 && i + 1 < argc)
            mediansFile = argv[++i];
        else
            arguments.push_back(argv[i]);
    }
    argc = static_cast<int>(arguments.size());
    // Added after argc is taken, so it is not counted: argv[argc] is null, as for any main. The
    // vector must outlive argv, which points into it from here on.
    arguments.push_back(nullptr);
    argv = arguments.data();
    benchmark::RegisterBenchmark("trees/shared,spt,approx", threeTrees)->Unit(benchmark::kMillisecond);
    benchmark::RegisterBenchmark("search/one-dijkstra", oneSearch)->Unit(benchmark::kMillisecond);
    for (int size = 6; size <= 11; ++size) {
        // The lambda runs long after this loop has ended, so it captures size by value. The name
        // built here must match the one the closing table looks up.
        benchmark::RegisterBenchmark(("steiner/exact/" + std::to_string(size)).c_str(),
                                     [size](benchmark::State& state) { steiner(state, size, SteinerKind::Exact); })
            ->Unit(benchmark::kMillisecond);
        benchmark::RegisterBenchmark(
            ("steiner/approx/" + std::to_string(size)).c_str(),
            [size](benchmark::State& state) { steiner(state, size, SteinerKind::Approximate); })
            ->Unit(benchmark::kMillisecond);
        benchmark::RegisterBenchmark(
            ("steiner/dreyfus-wagner/" + std::to_string(size)).c_str(),
            [size](benchmark::State& state) { steiner(state, size, SteinerKind::DreyfusWagner); })
            ->Unit(benchmark::kMillisecond);
    }
    for (const char* name : zooNetworks) {
        const std::string net = name;
        for (int size = 6; size <= zooLargestGroup; ++size) {
            benchmark::RegisterBenchmark(
                ("zoo/" + net + "/exact/" + std::to_string(size)).c_str(),
                [net, size](benchmark::State& state) { zooSteiner(state, net, size, SteinerKind::Exact); })
                ->Unit(benchmark::kMillisecond);
            if (size <= baselineLargestGroup)
                benchmark::RegisterBenchmark(
                    ("zoo/" + net + "/dreyfus-wagner/" + std::to_string(size)).c_str(),
                    [net, size](benchmark::State& state) { zooSteiner(state, net, size, SteinerKind::DreyfusWagner); })
                    ->Unit(benchmark::kMillisecond);
        }
    }
    benchmark::Initialize(&argc, argv);
    // Initialize has removed the options it knows from argv; whatever is left besides the program
    // name is an error.
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;
    PerGroupReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    benchmark::Shutdown();

    const auto& t = reporter.microsecondsPerGroup;
    // Zero stands for a benchmark that did not run, for example one left out by a filter. The line
    // helper then prints nothing unless both sides have a time.
    auto figure = [&t](const std::string& name) { return t.count(name) ? t.at(name) : 0.0; };
    std::printf("\n%-26s %14s   %-26s %14s %9s\n", "per group", "time", "baseline", "time", "ratio");
    auto line = [&](const std::string& measured, const std::string& baseline) {
        const double m = figure(measured), b = figure(baseline);
        if (m > 0 && b > 0)
            std::printf("%-26s %11.2f us   %-26s %11.2f us %8.3fx\n", measured.c_str(), m, baseline.c_str(), b, m / b);
    };
    line("trees/shared,spt,approx", "search/one-dijkstra");
    for (int size = 6; size <= 11; ++size)
        line("steiner/exact/" + std::to_string(size), "steiner/approx/" + std::to_string(size));
    for (int size = 6; size <= 11; ++size)
        line("steiner/exact/" + std::to_string(size), "steiner/dreyfus-wagner/" + std::to_string(size));
    for (const char* name : zooNetworks) {
        const std::string net = name;
        for (int size = 6; size <= zooLargestGroup; ++size) {
            const std::string exact = "zoo/" + net + "/exact/" + std::to_string(size);
            // Larger groups have no baseline to pair with, so their exact time is printed alone.
            if (size <= baselineLargestGroup)
                line(exact, "zoo/" + net + "/dreyfus-wagner/" + std::to_string(size));
            else if (figure(exact) > 0)
                std::printf("%-26s %11.2f us\n", exact.c_str(), figure(exact));
        }
    }
    // Does not depend on the benchmark results: it times every Zoo group itself, loading networks
    // that a filter kept from being loaded so far.
    if (mediansFile)
        perGroupMedians(mediansFile);
    return 0;
}
