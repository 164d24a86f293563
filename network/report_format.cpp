#include "network/report_format.h"

#include <cstdio>
#include <iostream>

std::string formatReportNumber(double value)
{
    char text[40];
    std::snprintf(text, sizeof text, "%.6g", value);
    std::string result(text);

    // C libraries differ in the exponent's width (e+06 or e+006); always three digits.
    const auto e = result.find('e');
    if (e == std::string::npos || e + 2 >= result.size())
        return result;
    std::string digits = result.substr(e + 2);
    while (digits.size() < 3)
        digits.insert(digits.begin(), '0');
    while (digits.size() > 3 && digits.front() == '0')
        digits.erase(digits.begin());
    return result.substr(0, e + 2) + digits;
}

std::string formatEdgeLine(int from, int to, double weight)
{
    return std::to_string(from + 1) + " - " + std::to_string(to + 1) + " : " + formatReportNumber(weight);
}

ReportFile::ReportFile(std::string fileName) : fileName(std::move(fileName)), out(this->fileName)
{
    if (!out)
        noteFailure();
}

void ReportFile::writeLine(std::string_view text)
{
    if (failureNoted)
        return;
    out << text << std::endl;
    if (!out)
        noteFailure();
}

void ReportFile::noteFailure()
{
    if (!failureNoted)
        std::cerr << "Report file can not be written: " << fileName << '\n';
    failureNoted = true;
}
