// nodvarel-study: how good is the product's shared tree? Builds it next to
// the shortest-path tree and the approximate and exact Steiner trees for
// thousands of random groups, writes one CSV row per group and tree, and
// prints the spread of the cost and delay ratios per group size.

#include <chrono>
#include <cstdio>
#include <exception>
#include <filesystem>
#include <iostream>
#include <new>
#include <optional>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include <unistd.h>

#include "nodvarel_version.h"
#include "study/group_study.h"
#include "study/exact_steiner_tree.h"
#include "study/link_load.h"
#include "study/study_summary.h"
#include "topology/load_topology.h"
#include "tools/study/available_memory.h"
#include "tools/study/progress_line.h"
#include "topology/replacing_file.h"
#include "tools/study/study_csv.h"
#include "tools/study/study_options.h"
#include "tools/study/study_plot.h"
#include "tools/study/summary_table.h"

namespace {

// Exit codes of the program. inputFailure also covers files that cannot be written and a lack of
// memory; commandLineFailure adds the hint about --help.
constexpr int inputFailure = 1;
constexpr int commandLineFailure = 2;

// Returns the code it was given, so that a caller can report and leave in one statement.
int fail(int code, const std::string& message)
{
    std::fprintf(stderr, "nodvarel-study: %s\n", message.c_str());
    if (code == commandLineFailure)
        std::fprintf(stderr, "Try 'nodvarel-study --help'.\n");
    return code;
}

// Describes the single topology when only is set, otherwise the number of networks studied. given
// counts the files asked for, so a difference from networks.size() means some were left out.
std::string plotTitle(const std::vector<NetworkResult>& networks, std::size_t given, const Topology* only,
                      const StudyOptions& options)
{
    std::ostringstream title;
    if (only)
        title << std::filesystem::path(only->fileName).filename().string() << ": " << only->nodeCount << " nodes, "
              << only->links.size() << " links, weights " << only->weightRule;
    else if (networks.size() == given)
        title << networks.size() << " networks";
    else
        title << networks.size() << " of " << given << " networks (the others hold no group of every size)";
    title << "; " << options.groups << " groups per size, seed " << options.seed;
    return title.str();
}

// The median of a tree's cost ratios over all sizes, 0 when it has none.
double pooledMedian(const StudySummary& summary, TreeKind kind)
{
    const std::vector<float> ratios = summary.sortedRatios(kind, Ratio::Cost);
    if (ratios.empty())
        return 0.0;
    // An even count takes the mean of the middle two: for 1.0, 1.1, 1.3, 1.5 half is 2 and the
    // result is (1.1 + 1.3) / 2 = 1.2.
    const std::size_t half = ratios.size() / 2;
    return ratios.size() % 2 == 1 ? ratios[half] : (static_cast<double>(ratios[half - 1]) + ratios[half]) / 2.0;
}

// Merges one network's load into figures: the largest load is a maximum, while unloaded and total
// links are sums. The same function thus serves one network and the total over many.
void addLoad(LinkLoadFigures& figures, const LinkLoad& load)
{
    for (TreeKind kind : allTreeKinds) {
        figures.largest[treeIndex(kind)] = std::max(figures.largest[treeIndex(kind)], load.largest(kind));
        figures.unloaded[treeIndex(kind)] += load.unloaded(kind);
    }
    figures.links += static_cast<std::int64_t>(load.linkCount());
}

// Runs the whole study and returns the exit code. Each file is loaded, checked against the sizes,
// studied and added to the report; the outputs are committed and the plot drawn after the last
// one. A return or exception before the commits lets the ReplacingFile destructors remove the
// temporary files.
int study(StudyOptions options, const std::vector<std::string>& files)
{
    StudyPlan plan;
    // The sizes are moved out here, so everything below must read plan.sizes and not
    // options.sizes.
    plan.sizes = std::move(options.sizes);
    plan.groupsPerSize = options.groups;
    plan.seed = options.seed;
    plan.threads = options.threads;
    plan.trees = options.trees;
    plan.exactLimit = options.exactUpTo;
    plan.keepLinks = !options.linkLoad.empty();
    plan.memoryAvailable = availableMemory;
    const bool many = files.size() > 1;
    // Widened before the multiplication, so that many sizes times many groups do not overflow an
    // int.
    const std::int64_t groupsPerNetwork = static_cast<std::int64_t>(plan.sizes.size()) * plan.groupsPerSize;

    try {
        // An unwritable place fails before the work; each file is replaced
        // only when it is complete, so an interrupted run leaves nothing behind.
        ReplacingFile::checkWritable(options.out);
        if (!options.plot.empty())
            ReplacingFile::checkWritable(options.plot);
        ReplacingFile csv(options.out);
        writeStudyCsvHeader(csv.stream());
        // Holds a file exactly when plan.keepLinks is set, and so does load further down; the
        // write through linkLoadFile inside the loop depends on that.
        std::optional<ReplacingFile> linkLoadFile;
        if (!options.linkLoad.empty()) {
            linkLoadFile.emplace(options.linkLoad);
            writeLinkLoadHeader(linkLoadFile->stream());
        }

        ProgressLine progress(stderr, ::isatty(::fileno(stderr)) != 0);
        // Counts the groups of all files given, including those that may turn out to be left out.
        const std::int64_t allGroups = groupsPerNetwork * static_cast<std::int64_t>(files.size());
        std::int64_t groupsBefore = 0;
        std::optional<StudySummary> overall;  // made with the first network that holds every size
        LinkLoadFigures overallLoad;
        std::vector<NetworkResult> networks;
        std::vector<std::string> skipped;
        // The text for stdout is collected here and printed at the very end, after the files are
        // complete.
        std::ostringstream report;
        std::optional<Topology> onlyTopology;
        const auto start = std::chrono::steady_clock::now();
        for (const std::string& file : files) {
            Topology topology;
            try {
                topology = loadTopology(file, options.weight);
            } catch (const TopologyError& error) {
                // The progress line of an earlier network may still stand on the terminal; it is
                // cleared before the message is printed.
                progress.finish();
                return fail(inputFailure, file + ": " + describeWithoutFile(error.problem()));
            } catch (const std::exception& error) {
                progress.finish();
                return fail(inputFailure, file + ": " + error.what());
            }
            for (const LoadWarning& warning : topology.warnings)
                std::fprintf(stderr, "nodvarel-study: %s: %s\n", file.c_str(), describeWarning(warning).c_str());
            const StudyNetwork network(topology);
            std::string unheld;
            // Every size must fit into the network's largest connected part. The first one that
            // does not is enough to rule the network out, and the message names it.
            for (int size : plan.sizes) {
                if (size > network.largestPart()) {
                    unheld = file + ": no connected part holds a group of " + std::to_string(size) +
                             " nodes: the largest has " + std::to_string(network.largestPart());
                    break;
                }
            }
            if (!unheld.empty()) {
                // With a single file nothing would remain to study, so this is an error; with
                // several, the study goes on without this one.
                if (!many) {
                    progress.finish();
                    return fail(inputFailure, unheld);
                }
                std::fprintf(stderr, "nodvarel-study: %s; left out\n", unheld.c_str());
                skipped.push_back(networkName(file));
                // The groups of a skipped network count as passed. With 2000 groups per network
                // and the second of three skipped, the third starts at 4000 of 6000 and the
                // progress still ends at the total.
                groupsBefore += groupsPerNetwork;
                continue;
            }

            // No more threads than the exact Steiner tables of the memory available.
            StudyPlan networkPlan = plan;
            if (plan.trees[treeIndex(TreeKind::Steiner)]) {
                // Sizes above exactLimit get no exact tree and are ignored here; largest stays 0
                // if that is true of all of them.
                int largest = 0;
                for (int size : plan.sizes)
                    if (size <= plan.exactLimit)
                        largest = std::max(largest, size);
                const int wanted = studyThreads(plan, groupsPerNetwork);
                const ExactSteinerThreads fit = exactSteinerThreads(network.nodeCount(), network.graph.links.size(), largest,
                                                                     wanted, availableMemory());
                if (fit.threads < wanted) {
                    // Shifting by 20 turns bytes into MiB: 3221225472 becomes 3072.
                    std::fprintf(stderr,
                                 "nodvarel-study: %s: running %d of %d threads: each needs up to %zu MiB for its exact "
                                 "Steiner tables (groups of %d on %d nodes) and %zu MiB are available\n",
                                 file.c_str(), fit.threads, wanted, fit.bytesPerThread >> 20, largest,
                                 network.nodeCount(), fit.available >> 20);
                    // The lower count goes into this network's copy of the plan, so a small
                    // network after a large one gets the full number of threads again.
                    networkPlan.threads = fit.threads;
                }
            }

            const std::string name = networkName(file);
            StudySummary summary(plan.sizes, plan.trees);
            summary.reserve(plan.groupsPerSize, plan.exactLimit);
            std::optional<LinkLoad> load;
            if (plan.keepLinks)
                load.emplace(topology.links);
            const auto networkStart = std::chrono::steady_clock::now();
            // Each outcome is written to the CSV and added to the summary and the link load as it
            // arrives, so this function keeps no list of outcomes. The callbacks take no lock and
            // change shared objects, so they must be called one at a time.
            runStudy(
                network, networkPlan,
                [&](GroupOutcome&& outcome) {
                    writeStudyRows(csv.stream(), name, outcome, plan.trees);
                    summary.add(outcome);
                    if (load)
                        load->add(outcome);
                },
                [&](std::int64_t done, std::int64_t) { progress.update(groupsBefore + done, allGroups); });
            // Covers this network's run alone; the time in the closing heading also includes
            // loading the files.
            const double seconds =
                std::chrono::duration<double>(std::chrono::steady_clock::now() - networkStart).count();
            groupsBefore += groupsPerNetwork;

            NetworkResult result;
            result.name = name;
            result.nodes = topology.nodeCount;
            result.links = static_cast<std::int64_t>(topology.links.size());
            // The rows are taken now because summary is moved away further down.
            result.rows = summary.rows();
            // The medians are computed for the summary plot alone, which spares the other runs the
            // sorted ratios.
            if (options.plotKind == PlotKind::Summary)
                for (TreeKind kind : allTreeKinds)
                    result.medianCostRatio[treeIndex(kind)] = pooledMedian(summary, kind);

            char heading[512];
            // networks is still empty for the first network studied, so a blank line comes only
            // before later ones. The thread count is taken from networkPlan and so shows any
            // reduction made for memory.
            std::snprintf(heading, sizeof heading,
                          "%s%s: %d nodes, %zu links, weights %s; %lld groups (%d per size), seed %llu, %d thread%s, "
                          "%.2f s\n\n",
                          networks.empty() ? "" : "\n", file.c_str(), topology.nodeCount, topology.links.size(),
                          topology.weightRule.c_str(), static_cast<long long>(groupsPerNetwork), options.groups,
                          static_cast<unsigned long long>(options.seed), studyThreads(networkPlan, groupsPerNetwork),
                          studyThreads(networkPlan, groupsPerNetwork) == 1 ? "" : "s", seconds);
            report << heading;
            printSummaryTable(report, result.rows, plan);
            if (load) {
                LinkLoadFigures figures;
                addLoad(figures, *load);
                addLoad(overallLoad, *load);
                printLinkLoadSummary(report, figures, plan.trees);
                writeLinkLoadRows(linkLoadFile->stream(), name, topology.links, *load, plan.trees);
            }
            // A single network's summary becomes the overall one as it is. With several, the first
            // one studied creates overall, with room reserved for all files, and each summary is
            // appended to it.
            if (!many) {
                overall = std::move(summary);
            } else {
                if (!overall) {
                    overall.emplace(plan.sizes, plan.trees);
                    overall->reserve(plan.groupsPerSize * static_cast<std::int64_t>(files.size()), plan.exactLimit);
                }
                overall->append(std::move(summary));
            }
            networks.push_back(std::move(result));
            // Moved last, since the heading, the result and the link load rows all read topology.
            // plotTitle() later needs it to describe the network.
            if (!many)
                onlyTopology = std::move(topology);
        }
        const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
        progress.finish();
        // Past this check at least one network was studied, so overall has a value wherever it is
        // dereferenced below.
        if (networks.empty())
            return fail(inputFailure, "no network holds every size of --sizes");

        if (many) {
            char heading[256];
            // Multiplies by the networks actually studied, so groups of skipped files are not in
            // this figure, unlike in the progress total.
            std::snprintf(heading, sizeof heading, "\nAll %zu networks: %lld groups, %.2f s\n\n", networks.size(),
                          static_cast<long long>(groupsPerNetwork) * static_cast<long long>(networks.size()), seconds);
            report << heading;
            printSummaryTable(report, overall->rows(), plan);
            if (linkLoadFile)
                printLinkLoadSummary(report, overallLoad, plan.trees);
            if (!skipped.empty()) {
                report << "\nLeft out, no connected part holds every size:";
                for (const std::string& name : skipped)
                    report << ' ' << name;
                report << '\n';
            }
        }

        // Committed before the plot is drawn, so a failure in drawing still leaves the finished
        // CSV files in place.
        csv.commit();
        if (linkLoadFile)
            linkLoadFile->commit();
        if (!options.plot.empty()) {
            // The format follows from the last four characters of the name, compared
            // case-sensitively; every name not ending in .svg is drawn as Png.
            const bool svg = options.plot.size() >= 4 && options.plot.compare(options.plot.size() - 4, 4, ".svg") == 0;
            const PlotFormat format = svg ? PlotFormat::Svg : PlotFormat::Png;
            // onlyTopology is set only when a single file was given, so the title of a study of
            // several files gives counts instead.
            const std::string title = plotTitle(networks, files.size(), onlyTopology ? &*onlyTopology : nullptr, options);
            switch (options.plotKind) {
            case PlotKind::Ratios:
                drawStudyPlot(options.plot, format, networks, title);
                break;
            case PlotKind::Cdf: {
                // The curves pool the ratios of all sizes and networks. Kinds that were not
                // selected keep their default entries.
                RatioSamples cost, delay;
                for (TreeKind kind : allTreeKinds) {
                    if (!plan.trees[treeIndex(kind)])
                        continue;
                    cost[treeIndex(kind)] = overall->sortedRatios(kind, Ratio::Cost);
                    delay[treeIndex(kind)] = overall->sortedRatios(kind, Ratio::Delay);
                }
                drawCdfPlot(options.plot, format, cost, delay, title);
                break;
            }
            case PlotKind::Summary:
                drawSummaryPlot(options.plot, format, networks, title);
                break;
            }
        }

        // The CSV was flushed and closed by commit(), so if it goes to /dev/stdout its rows come
        // out ahead of this report.
        std::fputs(report.str().c_str(), stdout);
        std::printf("\nWrote %s", options.out.c_str());
        // The separator depends on whether a plot follows: "a.csv and b.csv" without one, "a.csv,
        // b.csv and c.svg" with one.
        if (linkLoadFile)
            std::printf("%s%s", options.plot.empty() ? " and " : ", ", options.linkLoad.c_str());
        if (!options.plot.empty())
            std::printf(" and %s", options.plot.c_str());
        std::printf(".\n");
    } catch (const std::bad_alloc&) {
        return fail(inputFailure, "not enough memory for the study of " + std::to_string(groupsPerNetwork) +
                                      " groups per network; fewer --groups, --sizes or --threads need less");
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
        // hardware_concurrency() may return 0 when the number is not known; 1 is passed on then.
        const int cores = static_cast<int>(std::thread::hardware_concurrency());
        options = parseStudyOptions(std::vector<std::string>(argv + 1, argv + argc), cores > 0 ? cores : 1);
    } catch (const CommandLineError& error) {
        return fail(commandLineFailure, error.what());
    }
    // Help and version are answered before the topologies are looked up, so neither depends on the
    // files given.
    if (options.help) {
        std::fputs(studyUsage, stdout);
        return 0;
    }
    if (options.version) {
        std::printf("nodvarel-study %s\n", NODVAREL_VERSION);
        return 0;
    }
    std::vector<std::string> files;
    try {
        // Both calls report problems as CommandLineError, which ends in exit code 2. They run
        // before study() opens any output, so a rejected command line leaves existing files
        // untouched.
        files = studyTopologies(options.files);
        checkOutputsApart(options, files);
    } catch (const CommandLineError& error) {
        return fail(commandLineFailure, error.what());
    }
    return study(std::move(options), files);
}
