#pragma once

#include <fstream>
#include <string>
#include <string_view>

#include "topology/number_text.h"  // formatReportNumber: weights and sums as the reports print them

// "<from + 1> - <to + 1> : <weight>", the edge line of every report.
std::string formatEdgeLine(int from, int to, double weight);
// The same line and its line end, appended to text.
void appendEdgeLine(std::string& text, int from, int to, double weight);

// "Report file can not be written: <fileName>: <the system's reason>".
std::string reportFailure(const std::string& fileName, int systemError);

// A report created anew in text mode. Each line is flushed as it is written.
// A report that cannot be created or written costs its lines, never the run:
// the first failure puts one line naming the file and the system's reason on
// standard error.
class ReportFile {
public:
    explicit ReportFile(std::string fileName);

    void writeLine(std::string_view text);

private:
    void noteFailure();

    std::string fileName;
    std::ofstream out;
    bool failureNoted = false;
};

// Writes a whole report, its lines ended by '\n', in one piece, each line end
// as a text stream writes it (CR LF on Windows); the file then holds exactly
// these lines, whatever it held before.
// Returns an empty text, or reportFailure when the file cannot be created
// or written.
std::string writeReportText(const std::string& fileName, std::string_view text);
