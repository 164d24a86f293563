/*
 * Formats edge lines with node numbers counted from 1; the single-line form calls the appending
 * one and drops its line end.
 */
#include "network/report_format.h"

#include <algorithm>
#include <charconv>
#include <cmath>

void appendEdgeLine(std::string& text, int from, int to, double weight)
{
    // Written straight into the text's own storage: reports run to 100 000 lines.
    constexpr std::size_t longestLine = 2 * 11 + 6 + 40 + 1;
    const std::size_t length = text.size();
    // Room for two ints of up to 11 characters, two separators of 3, 40 for the weight and the
    // line end; the last resize cuts the unused rest.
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
