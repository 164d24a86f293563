#pragma once

#include <string>
#include <string_view>

struct RunResult;

// Replaces the report fileName whole with text, its lines ended by '\n',
// each line end as a text stream writes it (CR LF on Windows), through
// ReplacingFile. Returns an empty text, or "Report file can not be written:
// <fileName>: <the system's reason>", the old report then left as it was.
std::string replaceReport(const std::string& fileName, std::string_view text);

// Writes a run's reports under run.report.reportBase, in this order:
// <base>_kruskal.txt, then <base>_broadcast<i>.txt for each multicast run
// that drew a group (one that drew none removes a report an earlier start
// left under its name, so that it cannot pass for this run's), then a GML
// file's <base>_nodes.txt. Each report written is named in
// run.report.reportsWritten, each one that could not be written (or
// removed) in run.report.reportFailures.
void writeRunReports(RunResult& run);
