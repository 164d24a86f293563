// nodvarel-study: how good is the product's shared tree? Builds it next to
// the shortest-path tree and the approximate and exact Steiner trees for
// thousands of random groups, writes one CSV row per group and tree, and
// prints the spread of the cost and delay ratios per group size.

#include <chrono>
#include <cstdio>
#include <exception>
#include <filesystem>
#include <iostream>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include <unistd.h>

#include "nodvarel_version.h"
#include "study/group_study.h"
#include "study/study_summary.h"
#include "topology/load_topology.h"
#include "tools/study/progress_line.h"
#include "topology/replacing_file.h"
#include "tools/study/study_csv.h"
#include "tools/study/study_options.h"
#include "tools/study/study_plot.h"
#include "tools/study/summary_table.h"

namespace {

constexpr int inputFailure = 1;
constexpr int commandLineFailure = 2;

int fail(int code, const std::string& message)
{
    std::fprintf(stderr, "nodvarel-study: %s\n", message.c_str());
    if (code == commandLineFailure)
        std::fprintf(stderr, "Try 'nodvarel-study --help'.\n");
    return code;
}

std::string plotTitle(const Topology& topology, const StudyOptions& options)
{
    std::ostringstream title;
    title << std::filesystem::path(topology.fileName).filename().string() << ": " << topology.nodeCount << " nodes, " << topology.links.size()
          << " links, weights " << topology.weightRule << "; " << options.groups << " groups per size, seed "
          << options.seed;
    return title.str();
}

int study(const StudyOptions& options)
{
    Topology topology;
    try {
        topology = loadTopology(options.file, options.weight);
    } catch (const TopologyError& error) {
        return fail(inputFailure, options.file + ": " + describeWithoutFile(error.problem()));
    } catch (const std::exception& error) {
        return fail(inputFailure, options.file + ": " + error.what());
    }
    for (const std::string& warning : topology.warnings)
        std::fprintf(stderr, "nodvarel-study: %s: %s\n", options.file.c_str(), warning.c_str());

    const StudyNetwork network(topology);
    for (int size : options.sizes) {
        if (size > network.largestPart())
            return fail(inputFailure, options.file + ": no connected part holds a group of " + std::to_string(size) +
                                          " nodes: the largest has " + std::to_string(network.largestPart()));
    }

    StudyPlan plan;
    plan.sizes = options.sizes;
    plan.groupsPerSize = options.groups;
    plan.seed = options.seed;
    plan.threads = options.threads;
    plan.trees = options.trees;

    try {
        // An unwritable place fails before the work; the file itself is made
        // after it, so that an interrupted run leaves nothing behind.
        ReplacingFile::checkWritable(options.out);
        if (!options.plot.empty())
            ReplacingFile::checkWritable(options.plot);
        ProgressLine progress(stderr, ::isatty(::fileno(stderr)) != 0);
        const auto start = std::chrono::steady_clock::now();
        const std::vector<GroupOutcome> outcomes =
            runStudy(network, plan, [&progress](std::int64_t done, std::int64_t total) { progress.update(done, total); });
        const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
        progress.finish();

        ReplacingFile csv(options.out);
        writeStudyCsv(csv.stream(), outcomes, plan.trees);
        csv.commit();

        const std::vector<SummaryRow> rows = summarizeStudy(outcomes, plan);
        if (!options.plot.empty()) {
            const bool svg = options.plot.size() >= 4 && options.plot.compare(options.plot.size() - 4, 4, ".svg") == 0;
            drawStudyPlot(options.plot, svg ? PlotFormat::Svg : PlotFormat::Png, rows, plotTitle(topology, options));
        }

        const int threads = studyThreads(plan, static_cast<std::int64_t>(outcomes.size()));
        std::printf("%s: %d nodes, %zu links, weights %s; %zu groups (%d per size), seed %llu, %d thread%s, %.2f s\n\n",
                    options.file.c_str(), topology.nodeCount, topology.links.size(), topology.weightRule.c_str(),
                    outcomes.size(), options.groups, static_cast<unsigned long long>(options.seed), threads,
                    threads == 1 ? "" : "s", seconds);
        std::ostringstream table;
        printSummaryTable(table, rows, plan);
        std::fputs(table.str().c_str(), stdout);
        std::printf("\nWrote %s%s%s.\n", options.out.c_str(), options.plot.empty() ? "" : " and ",
                    options.plot.c_str());
    } catch (const std::exception& error) {
        return fail(inputFailure, error.what());
    }
    return 0;
}

}  // namespace

int main(int argc, char** argv)
{
    StudyOptions options;
    try {
        const int cores = static_cast<int>(std::thread::hardware_concurrency());
        options = parseStudyOptions(std::vector<std::string>(argv + 1, argv + argc), cores > 0 ? cores : 1);
    } catch (const CommandLineError& error) {
        return fail(commandLineFailure, error.what());
    }
    if (options.help) {
        std::fputs(studyUsage, stdout);
        return 0;
    }
    if (options.version) {
        std::printf("nodvarel-study %s\n", NODVAREL_VERSION);
        return 0;
    }
    return study(options);
}
