/*
 * Carries a run from the topology file to the finished result: load, choice of the report folder,
 * spanning forest and multicast runs, reports, map. The steps share one RunResult, and its
 * PhaseReport gathers notes and failures as they occur, so their order matters. Exceptions that
 * escape a step are turned into the report's failure text by computationPhase. The random groups
 * come from the C library's generator, whose state belongs to the whole process; drawNewGroups
 * goes on from where it stands and reuses the forest.
 */
#include "app/computation_phase.h"

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <filesystem>
#include <new>
#include <stdexcept>
#include <system_error>

#include "app/run_reports.h"
#include "app/run_result.h"
#include "layout/network_map.h"
#include "network/multicast_run.h"
#include "topology/load_topology.h"
#include "topology/located_error.h"
#include "topology/replacing_file.h"
#include "topology/report_names.h"

namespace {

// What standard error should hear of run number `run`.
void noteMulticastRun(const MulticastOutcome& outcome, int run, std::vector<std::string>& notes)
{
    // A failure hides the remark about parts, and a group lying in a single part leaves no note.
    const std::string prefix = "run " + std::to_string(run) + ": ";
    if (!outcome.failure.empty())
        notes.push_back(prefix + outcome.failure);
    else if (outcome.partsSpanned > 1)
        notes.push_back(prefix + "the group of " + std::to_string(outcome.group.size()) + " nodes spans " +
                        std::to_string(outcome.partsSpanned) + " parts of the network");
}

std::string folderOf(const std::string& base)
{
    const std::filesystem::path parent = std::filesystem::path(base).parent_path();
    return parent.empty() ? std::string(".") : parent.string();
}

// The reports' base: in place.folder, or beside the topology; when that
// folder cannot be written (a probe file cannot be made there), in
// place.fallback, if that one can be.
std::string chooseReportBase(const std::string& topologyBase, const ReportPlace& place, PhaseReport& report)
{
    const std::string base = reportBaseIn(topologyBase, place.folder);
    try {
        // Only the spanning tree's report is probed, as a stand for its folder; the probe comes
        // before any computation, so that all reports of a run share one base.
        ReplacingFile::checkWritable(base + "_kruskal.txt");
        return base;
    } catch (const WriteFailure& failure) {
        if (place.fallback.empty())
            return base;
        std::error_code ignored;
        // The error is dropped because the probe below fails too when the folder could not be
        // made.
        std::filesystem::create_directories(place.fallback, ignored);
        const std::string moved = reportBaseIn(base, place.fallback);
        try {
            ReplacingFile::checkWritable(moved + "_kruskal.txt");
        } catch (const WriteFailure&) {
            return base;  // each report then tells why it could not be written
        }
        // Recorded only once the fallback has passed its probe, so this field never names a move
        // that did not happen.
        report.reportsMovedFrom = folderOf(base);
        report.notes.push_back("the reports cannot be written in " + report.reportsMovedFrom + " (" +
                               failure.reason() + "); they are written in " + place.fallback + " instead");
        return moved;
    }
}

// The C library's generator, the one source of the groups: seeded and read
// in this file only.
RandomSource cLibraryRandom() { return {[] { return std::rand(); }, static_cast<std::uint64_t>(RAND_MAX)}; }

// The groups follow the clock's seconds, as ever, unless a seed is given.
RandomSource seededCLibraryRandom(std::optional<unsigned> seed)
{
    std::srand(static_cast<unsigned>(std::time(nullptr)));
    // The second srand replaces the state set by the first, so with a seed the clock has no
    // influence on the groups.
    if (seed)
        std::srand(*seed);
    return cLibraryRandom();
}

// Fills run in place and lets exceptions pass to computationPhase, so that the report keeps what
// was learnt before a failure.
void computeRun(const std::string& fileName, const std::string& weight, std::optional<unsigned> seed,
                const ReportPlace& place, RunResult& run)
{
    PhaseReport& report = run.report;
    run.network = loadTopology(fileName, weight);
    Topology& topology = run.network;
    report.loaded = true;
    report.weightRule = topology.weightRule;
    // This assigns the whole list, so it has to come before the steps that append their own notes.
    report.notes = describeWarnings(topology.warnings);

    // The topology's own base serves as input and is then overwritten, which keeps the network and
    // the report on the same prefix.
    topology.reportBase = chooseReportBase(topology.reportBase, place, report);
    report.reportBase = topology.reportBase;

    NetworkRun engineRun = runNetwork(topology, seededCLibraryRandom(seed), multicastTreeCount);
    run.forest = std::move(engineRun.forest);
    run.multicast = std::move(engineRun.multicast);
    for (std::size_t i = 0; i < run.multicast.size(); ++i)
        noteMulticastRun(run.multicast[i], static_cast<int>(i) + 1, report.notes);

    // Needs the base, the forest and the multicast outcomes set above; its failures are copied
    // into the notes right after it.
    writeRunReports(run);
    report.notes.insert(report.notes.end(), report.reportFailures.begin(), report.reportFailures.end());
    run.map = layoutNetwork(topology);
}

}  // namespace

RunResult computationPhase(const std::string& fileName, const std::string& weight, std::optional<unsigned> seed,
                           const ReportPlace& place)
{
    RunResult run;
    PhaseReport& report = run.report;
    // Set from the name before the load, so that it holds for a file that cannot be read as well.
    report.matrixFile = formatOf(fileName) == TopologyFormat::Matrix;
    try {
        computeRun(fileName, weight, seed, place, run);
    } catch (const std::bad_alloc&) {
        report.failure = "out of memory";
    } catch (const TopologyError& failure) {
        report.failure = describeWithoutFile(failure.problem());
    } catch (const std::exception& failure) {
        report.failure = failure.what();
    } catch (...) {
        report.failure = "unexpected failure";
    }
    if (!report.failure.empty()) {
        // A load that failed leaves nothing of the run behind.
        PhaseReport kept = std::move(report);
        // report refers into run, so it is moved out before this assignment would wipe it.
        run = RunResult{};
        run.report = std::move(kept);
    }
    return run;
}

// Emptying shownTrees brings each panel back to its shared tree. The generator is not seeded
// again, and the report's notes stay as they were.
void drawNewGroups(RunResult& run)
{
    run.multicast.clear();
    run.shownTrees.clear();
    for (int i = 0; i < multicastTreeCount; ++i)
        run.multicast.push_back(runMulticast(run.forest, cLibraryRandom()));
    // Cleared so that both lists, and the caption made from them, speak of this round of writing
    // only.
    run.report.reportsWritten.clear();
    run.report.reportFailures.clear();
    writeRunReports(run);
}

RunResult runComputationPhase(const std::string& fileName, const std::string& weight, std::optional<unsigned> seed)
{
    // No ReportPlace is passed, so the reports go beside the topology file and have no fallback
    // folder.
    RunResult run = computationPhase(fileName, weight, seed);
    for (const std::string& note : run.report.notes)
        std::fprintf(stderr, "nodvarel: %s: %s\n", fileName.c_str(), note.c_str());
    return run;
}

RunResult runComputationPhase(const std::string& fileName, std::optional<unsigned> seed)
{
    return runComputationPhase(fileName, "", seed);
}

std::string describedTopology(const std::string& name, const PhaseReport& report)
{
    // The rule is still empty when the load failed, and for a matrix it would tell nothing beyond
    // the file's kind.
    if (report.matrixFile || report.weightRule.empty())
        return name;
    return name + " (weights: " + report.weightRule + ")";
}

std::string reportFolderOf(const PhaseReport& report) { return folderOf(report.reportBase); }

std::string reportsCaption(const PhaseReport& report)
{
    // Tested first, so a failed report is told even when the reports were also moved.
    if (!report.reportFailures.empty())
        return " - reports could not be written";
    if (!report.reportsMovedFrom.empty())
        return " - reports in " + reportFolderOf(report);
    return {};
}
