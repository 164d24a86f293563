#pragma once

#include <string>
#include <string_view>

#include "topology/number_text.h"  // formatReportNumber: weights and sums as the reports print them

// "<from + 1> - <to + 1> : <weight>", the edge line of every report.
std::string formatEdgeLine(int from, int to, double weight);
// The same line and its line end, appended to text.
void appendEdgeLine(std::string& text, int from, int to, double weight);

// A report written line by line (the reference model's): the lines are kept
// and the file is replaced whole through ReplacingFile when the object ends. A report that
// cannot be written costs its lines, never the run: the failure goes to
// standard error as one line naming the file and the system's reason.
class ReportFile {
public:
    explicit ReportFile(std::string fileName) : fileName(std::move(fileName)) {}
    ~ReportFile();
    ReportFile(const ReportFile&) = delete;
    ReportFile& operator=(const ReportFile&) = delete;

    void writeLine(std::string_view line);

private:
    std::string fileName;
    std::string text;
};
