#pragma once

#include <string>
#include <string_view>

#include "network/report_format.h"  // formatEdgeLine, formatReportNumber: the lines as every report prints them

// A report written line by line: the lines are kept and the file is
// replaced whole through replaceTextFile when the object ends, each line
// end as a text stream writes it (CR LF on Windows). A report that cannot
// be written costs its lines, never the run: the failure goes to standard
// error as one line, "Report file can not be written: <file>: <the
// system's reason>", and the old report stays as it was.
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
