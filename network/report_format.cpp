#include "network/report_format.h"

#include <cerrno>
#include <charconv>
#include <cmath>
#include <filesystem>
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

// The shortest fixed notation that reads back as value, when "%.6g" gives
// the same: value lies where "%.6g" writes no exponent, and that notation
// has at most six significant digits (rounding value to six digits then
// gives those digits, for the value is within a tiny fraction of them).
// The weights of most topologies take this way, several times faster.
char* shortFixedNotation(double value, char* first, char* last)
{
    const double magnitude = std::fabs(value);
    if (!(magnitude >= 1e-4 && magnitude < 999999.5))
        return nullptr;
    const auto written = std::to_chars(first, last, value, std::chars_format::fixed);
    if (written.ec != std::errc())
        return nullptr;
    int digits = 0;
    bool leading = true;
    for (const char* c = first; c != written.ptr; ++c) {
        if (*c < '0' || *c > '9')
            continue;
        leading = leading && *c == '0';
        digits += !leading;
    }
    return digits <= 6 ? written.ptr : nullptr;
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
    char text[40];
    if (const char* end = shortFixedNotation(value, text, text + sizeof text))
        return std::string(text, static_cast<std::size_t>(end - text));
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
    char number[40];
    if (const char* end = shortFixedNotation(weight, number, number + sizeof number))
        text.append(number, static_cast<std::size_t>(end - number));
    else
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
    // An existing report is written over in place and then cut to the new
    // length: the same bytes as a file created anew, without the file
    // system freeing and again allocating its blocks (many times faster
    // on ext4).
    errno = 0;
    std::ofstream out(fileName, std::ios::in | std::ios::out);
    const bool existed = out.is_open();
    if (!existed) {
        errno = 0;
        out.open(fileName);
    }
    if (!out)
        return reportFailure(fileName, errno);
    out.write(text.data(), static_cast<std::streamsize>(text.size()));
    const auto length = out.tellp();
    out.close();
    if (out.fail() || length < 0)
        return reportFailure(fileName, errno);
    if (existed) {
        std::error_code error;
        const auto size = static_cast<std::uintmax_t>(length);
        if (std::filesystem::file_size(fileName, error) > size && !error)
            std::filesystem::resize_file(fileName, size, error);
        if (error)
            return "Report file can not be written: " + fileName + ": " + error.message();
    }
    return {};
}
