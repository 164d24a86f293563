#include "network/report_format.h"

#include <cerrno>
#include <charconv>
#include <iostream>
#include <system_error>

namespace {

// "%.6g" of the C library, without its locale and its speed.
std::string generalSixDigits(double value)
{
    char text[40];
    const auto written = std::to_chars(text, text + sizeof text, value, std::chars_format::general, 6);
    return std::string(text, written.ptr);
}

void appendInteger(std::string& text, int value)
{
    char digits[16];
    const auto written = std::to_chars(digits, digits + sizeof digits, value);
    text.append(digits, written.ptr);
}

}  // namespace

std::string formatReportNumber(double value)
{
    std::string result = generalSixDigits(value);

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

void appendEdgeLine(std::string& text, int from, int to, double weight)
{
    appendInteger(text, from + 1);
    text += " - ";
    appendInteger(text, to + 1);
    text += " : ";
    text += formatReportNumber(weight);
    text += '\n';
}

std::string formatEdgeLine(int from, int to, double weight)
{
    std::string line;
    appendEdgeLine(line, from, to, weight);
    line.pop_back();
    return line;
}

std::string reportFailure(const std::string& fileName, int systemError)
{
    std::string text = "Report file can not be written: " + fileName;
    if (systemError != 0)
        text += ": " + std::generic_category().message(systemError);
    return text;
}

ReportFile::ReportFile(std::string fileName) : fileName(std::move(fileName))
{
    errno = 0;
    out.open(this->fileName);
    if (!out)
        noteFailure();
}

void ReportFile::writeLine(std::string_view text)
{
    if (failureNoted)
        return;
    errno = 0;
    out << text << std::endl;
    if (!out)
        noteFailure();
}

void ReportFile::noteFailure()
{
    if (!failureNoted)
        std::cerr << reportFailure(fileName, errno) << '\n';
    failureNoted = true;
}

std::string writeReportText(const std::string& fileName, std::string_view text)
{
    errno = 0;
    std::ofstream out(fileName);
    if (out) {
        out.write(text.data(), static_cast<std::streamsize>(text.size()));
        out.close();
    }
    if (out.fail())
        return reportFailure(fileName, errno);
    return {};
}
