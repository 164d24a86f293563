/*
 * Writes a run's reports one after another and sorts each result into the PhaseReport's list of
 * written files or of failures. A report that fails does not stop the ones after it, because
 * WriteFailure is caught for each file. The lists are only appended to, so a caller that writes
 * again has to clear them first.
 */
#include "app/run_reports.h"

#include <filesystem>
#include <system_error>

#include "app/run_result.h"
#include "app/shown_groups.h"
#include "network/spanning_forest.h"
#include "topology/nodes_report.h"
#include "topology/replacing_file.h"

namespace {

// Removing a file that does not exist sets no error, so an empty text means that no such report is
// left.
std::string removeStaleReport(const std::string& reportFile)
{
    std::error_code error;
    std::filesystem::remove(reportFile, error);
    if (error)
        return "Report file can not be removed: " + reportFile + ": " + error.message();
    return {};
}

}  // namespace

std::string replaceReport(const std::string& fileName, std::string_view text)
{
    try {
        replaceTextFile(fileName, text);
    } catch (const WriteFailure& failure) {
        return "Report file can not be written: " + failure.fileName() + ": " + failure.reason();
    }
    return {};
}

void writeRunReports(RunResult& run)
{
    PhaseReport& report = run.report;
    // An empty failure text is the sign of success, as replaceReport returns it.
    auto note = [&report](const std::string& fileName, std::string failure) {
        if (!failure.empty())
            report.reportFailures.push_back(std::move(failure));
        else
            report.reportsWritten.push_back(fileName);
    };
    const std::string treeReport = report.reportBase + "_kruskal.txt";
    note(treeReport, replaceReport(treeReport, spanningTreeReportText(run.forest)));
    for (std::size_t i = 0; i < run.multicast.size(); ++i) {
        // Numbered from 1: index 0 writes <base>_broadcast1.txt.
        const std::string name = report.reportBase + "_broadcast" + std::to_string(i + 1) + ".txt";
        const MulticastOutcome& outcome = run.multicast[i];
        if (!outcome.group.empty())
            note(name, replaceReport(name, shownTreeReportText(run, static_cast<int>(i))));
        else if (std::string failure = removeStaleReport(name); !failure.empty())
            report.reportFailures.push_back(std::move(failure));
    }
    if (run.network.format == TopologyFormat::Gml) {
        const std::string nodesReport = report.reportBase + "_nodes.txt";
        // writeNodesReport throws where replaceReport returns a text, so its failure is caught
        // here and worded the same way.
        try {
            writeNodesReport(run.network, nodesReport);
            report.reportsWritten.push_back(nodesReport);
        } catch (const WriteFailure& failure) {
            report.reportFailures.push_back("Report file can not be written: " + failure.fileName() + ": " +
                                            failure.reason());
        }
    }
}
