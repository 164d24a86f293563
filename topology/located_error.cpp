/*
 * Builds the readers' error messages and throws them as TopologyError. The throw functions fill in
 * a LoadProblem, whose exception composes its text through describeWithFile; the describe
 * functions for tokens and strings supply the wording of what was found, and placeOf turns a byte
 * offset into a line and column.
 */
#include "topology/located_error.h"

namespace {

constexpr std::size_t longestShownToken = 40;

// text between the quotes, cut after longestShownToken bytes.
std::string quoted(std::string_view text, char quote)
{
    std::string result(1, quote);
    result.append(text.substr(0, longestShownToken));
    if (text.size() > longestShownToken)
        result.append("...");
    result.push_back(quote);
    return result;
}

}  // namespace

std::string describeToken(std::string_view token)
{
    if (token.empty())
        return "end of file";
    // Unsigned, since a plain char may be negative, which would spoil both the range test and the
    // digit lookup. Byte 0xC3 on its own yields digits 12 and 3, "byte 0xC3".
    const unsigned char first = static_cast<unsigned char>(token[0]);
    if (token.size() == 1 && (first < 0x20 || first >= 0x7F)) {
        const char* digits = "0123456789ABCDEF";
        return std::string("byte 0x") + digits[first >> 4] + digits[first & 15];
    }
    return quoted(token, '\'');
}

std::string describeString(std::string_view content)
{
    return quoted(content, '"');
}

std::string describeWithoutFile(const LoadProblem& problem)
{
    std::string text = problem.lead.empty() ? std::string() : problem.lead + ": ";
    if (problem.line > 0) {
        text += "line " + std::to_string(problem.line);
        if (problem.column > 0)
            text += ", column " + std::to_string(problem.column);
        text += ": ";
    }
    // A non-empty expected takes precedence, and what is then not shown.
    if (!problem.expected.empty())
        return text + "expected " + problem.expected + " but found " + problem.found;
    return text + problem.what;
}

std::string describeWithFile(const LoadProblem& problem)
{
    // Works on a copy whose lead has the file name appended, so both forms share one layout.
    LoadProblem named = problem;
    named.lead = (problem.lead.empty() ? std::string() : problem.lead + ": ") + problem.fileName;
    return describeWithoutFile(named);
}

void throwExpected(const std::string& fileName, long long line, long long column, const std::string& expected,
                   const std::string& found)
{
    LoadProblem problem;
    problem.fileName = fileName;
    problem.line = line;
    problem.column = column;
    problem.expected = expected;
    problem.found = found;
    throw TopologyError(std::move(problem));
}

void throwAt(const std::string& fileName, long long line, long long column, const std::string& what)
{
    LoadProblem problem;
    problem.fileName = fileName;
    problem.line = line;
    problem.column = column;
    problem.what = what;
    throw TopologyError(std::move(problem));
}

TextPlace placeOf(std::string_view text, std::size_t offset)
{
    TextPlace place;
    std::size_t lineStart = 0;
    for (std::size_t i = 0; i < offset && i < text.size();) {
        if (const std::size_t end = lineEndLength(text, i); end > 0) {
            i += end;
            ++place.line;
            lineStart = i;
        } else {
            ++i;
        }
    }
    place.column = static_cast<long long>(offset - lineStart) + 1;
    return place;
}
