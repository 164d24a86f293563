#pragma once

#include <fstream>
#include <string>
#include <string_view>

// Weights and sums as the reports print them: at most six significant
// digits, trailing zeros and point dropped, exponent notation from one
// million (after rounding) and below 0.0001, the exponent always with a sign
// and three digits ("1.5e+006"), whatever the C library would print.
std::string formatReportNumber(double value);

// "<from + 1> - <to + 1> : <weight>", the edge line of every report.
std::string formatEdgeLine(int from, int to, double weight);

// A report created anew in text mode. Each line is flushed as it is written.
// A report that cannot be created or written costs its lines, never the run:
// the first failure puts one line naming the file on standard error.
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
