#include "app/computation_phase.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <filesystem>
#include <new>
#include <stdexcept>
#include <system_error>

#include "app/result_records.h"
#include "layout/network_map.h"
#include "network/multicast_run.h"
#include "topology/load_topology.h"
#include "topology/nodes_report.h"
#include "topology/replacing_file.h"
#include "topology/report_names.h"

namespace {

// Copies one multicast run into its result set; a run that drew no group
// leaves the set holding none.
void recordMulticastRun(const MulticastOutcome& outcome, int nodeCount, ResultSet& set)
{
    if (outcome.group.empty())
        return;
    GroupResult& group = set.group;
    group.memberCount = std::min(static_cast<int>(outcome.group.size()), GroupResult::memberCapacity);
    std::copy_n(outcome.group.begin(), group.memberCount, group.members);
    group.source = outcome.source;
    group.edgeSlotCount = nodeCount - 1;
    std::copy(outcome.slotFrom.begin(), outcome.slotFrom.end(), set.treeFrom.begin());
    std::copy(outcome.slotTo.begin(), outcome.slotTo.end(), set.treeTo.begin());
}

// What standard error should hear of run number `run`.
void noteMulticastRun(const MulticastOutcome& outcome, int run, std::vector<std::string>& notes)
{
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
        ReplacingFile::checkWritable(base + "_kruskal.txt");
        return base;
    } catch (const WriteFailure& failure) {
        if (place.fallback.empty())
            return base;
        std::error_code ignored;
        std::filesystem::create_directories(place.fallback, ignored);
        const std::string moved = reportBaseIn(base, place.fallback);
        try {
            ReplacingFile::checkWritable(moved + "_kruskal.txt");
        } catch (const WriteFailure&) {
            return base;  // each report then tells why it could not be written
        }
        report.reportsMovedFrom = folderOf(base);
        report.notes.push_back("the reports cannot be written in " + report.reportsMovedFrom + " (" +
                               failure.reason() + "); they are written in " + place.fallback + " instead");
        return moved;
    }
}

void computeAndRecord(const std::string& fileName, const std::string& weight, std::optional<unsigned> seed,
                      const ReportPlace& place, PhaseReport& report)
{
    Topology topology = loadTopology(fileName, weight);
    report.loaded = true;
    report.weightRule = topology.weightRule;
    for (const std::string& warning : topology.warnings)
        report.notes.push_back(withoutFileName(warning, fileName));

    topology.reportBase = chooseReportBase(topology.reportBase, place, report);
    report.reportBase = topology.reportBase;

    // The groups follow the clock's seconds, as ever, unless a seed is given.
    std::srand(static_cast<unsigned>(std::time(nullptr)));
    if (seed)
        std::srand(*seed);
    const NetworkRun run = runNetwork(topology, resultSetCount);

    sizeResultRecords(topology.nodeCount);
    for (std::size_t r = 0; r < run.forest.edges.size() && r < mstFrom.size(); ++r) {
        mstFrom[r] = run.forest.edges[r].from;
        mstTo[r] = run.forest.edges[r].to;
    }
    for (int i = 0; i < resultSetCount && i < static_cast<int>(run.multicast.size()); ++i) {
        recordMulticastRun(run.multicast[i], topology.nodeCount, resultSets[i]);
        noteMulticastRun(run.multicast[i], i + 1, report.notes);
    }
    report.reportFailures = run.reportFailures;
    report.reportsWritten = run.reportsWritten;

    if (topology.format == TopologyFormat::Gml) {
        const std::string nodesReport = topology.reportBase + "_nodes.txt";
        try {
            writeNodesReport(topology, nodesReport);
            report.reportsWritten.push_back(nodesReport);
        } catch (const WriteFailure& failure) {
            report.reportFailures.push_back("Report file can not be written: " + failure.fileName() + ": " +
                                            failure.reason());
        }
    }
    report.notes.insert(report.notes.end(), report.reportFailures.begin(), report.reportFailures.end());
    networkMap = layoutNetwork(topology);
}

}  // namespace

PhaseReport computationPhase(const std::string& fileName, const std::string& weight, std::optional<unsigned> seed,
                             const ReportPlace& place)
{
    PhaseReport report;
    report.matrixFile = formatOf(fileName) == TopologyFormat::Matrix;
    try {
        computeAndRecord(fileName, weight, seed, place, report);
    } catch (const std::bad_alloc&) {
        report.failure = "out of memory";
    } catch (const std::exception& failure) {
        report.failure = withoutFileName(failure.what(), fileName);
    } catch (...) {
        report.failure = "unexpected failure";
    }
    return report;
}

const char* runComputationPhase(const std::string& fileName, const std::string& weight, std::optional<unsigned> seed)
{
    static PhaseReport last;
    last = computationPhase(fileName, weight, seed);
    for (const std::string& note : last.notes)
        std::fprintf(stderr, "nodvarel: %s: %s\n", fileName.c_str(), note.c_str());
    return last.failure.empty() ? nullptr : last.failure.c_str();
}

const char* runComputationPhase(const std::string& fileName, std::optional<unsigned> seed)
{
    return runComputationPhase(fileName, "", seed);
}

std::string describedTopology(const std::string& name, const PhaseReport& report)
{
    if (report.matrixFile || report.weightRule.empty())
        return name;
    return name + " (weights: " + report.weightRule + ")";
}

std::string reportFolderOf(const PhaseReport& report) { return folderOf(report.reportBase); }

std::string reportsCaption(const PhaseReport& report)
{
    if (!report.reportFailures.empty())
        return " - reports could not be written";
    if (!report.reportsMovedFrom.empty())
        return " - reports in " + reportFolderOf(report);
    return {};
}
