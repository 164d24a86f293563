#include "network/report_format.h"

#include <algorithm>
#include <cerrno>
#include <charconv>
#include <cmath>
#include <filesystem>
#include <iostream>
#include <system_error>

void appendEdgeLine(std::string& text, int from, int to, double weight)
{
    // Written straight into the text's own storage: reports run to 100 000 lines.
    constexpr std::size_t longestLine = 2 * 11 + 6 + 40 + 1;
    const std::size_t length = text.size();
    text.resize(length + longestLine);
    char* const first = text.data() + length;
    char* const last = first + longestLine;
    char* at = std::to_chars(first, last, from + 1).ptr;
    at = std::copy_n(" - ", 3, at);
    at = std::to_chars(at, last, to + 1).ptr;
    at = std::copy_n(" : ", 3, at);
    at = writeReportNumber(weight, at, last);
    *at++ = '\n';
    text.resize(static_cast<std::size_t>(at - text.data()));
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
    // The line ends of a text stream on this system, written in binary so
    // that the length on disk is known.
#ifdef _WIN32
    std::string withLineEnds;
    withLineEnds.reserve(text.size() + text.size() / 16);
    for (const char c : text) {
        if (c == '\n')
            withLineEnds += '\r';
        withLineEnds += c;
    }
    const std::string_view bytes = withLineEnds;
#else
    const std::string_view bytes = text;
#endif

    // An existing report is written over in place and then cut to the new
    // length: the same bytes as a file created anew, without the file
    // system freeing and again allocating its blocks (many times faster
    // on ext4).
    errno = 0;
    std::ofstream out(fileName, std::ios::in | std::ios::out | std::ios::binary);
    const bool existed = out.is_open();
    if (!existed) {
        errno = 0;
        out.open(fileName, std::ios::out | std::ios::binary);
    }
    if (!out)
        return reportFailure(fileName, errno);
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    out.close();
    if (out.fail())
        return reportFailure(fileName, errno);
    if (existed) {
        std::error_code error;
        if (std::filesystem::file_size(fileName, error) > bytes.size() && !error)
            std::filesystem::resize_file(fileName, bytes.size(), error);
        if (error)
            return "Report file can not be written: " + fileName + ": " + error.message();
    }
    return {};
}
