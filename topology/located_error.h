#pragma once

#include <stdexcept>
#include <string>
#include <string_view>

// The failures of the topology readers, as values: the file, where in it,
// and what was expected and found, located the way a compiler locates them
// when written out: "Kdl.gml: line 12, column 3: expected ']' but found 'node'".

struct LoadProblem {
    std::string lead;      // a fixed text before the file name, or empty: "Graph can not be read to matrix from file"
    std::string fileName;  // the file it concerns
    long long line = 0;    // 1-based; 0: no line (the file as a whole)
    long long column = 0;  // 1-based; 0: no column
    std::string expected;  // what the reader looked for, or empty
    std::string found;     // what it found instead (with expected)
    std::string what;      // the problem in words, when nothing in particular was expected
};

// The problem in words without the file: "[LEAD: ]line L, column C:
// expected X but found Y", or "... WHAT"; the place as far as it is known.
std::string describeWithoutFile(const LoadProblem& problem);
// The same with the file: "[LEAD: ]FILE: line L, column C: ...".
std::string describeWithFile(const LoadProblem& problem);

// What loadTopology and the readers throw: what() is describeWithFile.
class TopologyError : public std::runtime_error {
public:
    explicit TopologyError(LoadProblem problem)
        : std::runtime_error(describeWithFile(problem)), where(std::move(problem))
    {
    }
    const LoadProblem& problem() const { return where; }

private:
    LoadProblem where;
};

// What was found, for "but found ...": the token in single quotes ('node',
// '@'), "byte 0x01" for an unprintable byte, "end of file" for none. Long
// tokens are cut after 40 bytes.
std::string describeToken(std::string_view token);
// A string's content in double quotes: "New York".
std::string describeString(std::string_view content);

// Throw a TopologyError: "FILE: line L, column C: expected X but found Y"
[[noreturn]] void throwExpected(const std::string& fileName, long long line, long long column,
                                const std::string& expected, const std::string& found);
// "FILE: line L, column C: WHAT"; column 0 leaves the column out, line 0 the line too.
[[noreturn]] void throwAt(const std::string& fileName, long long line, long long column, const std::string& what);

// Where a byte of a text stands, 1-based: CR, LF and CR LF each end a line.
struct TextPlace {
    long long line = 1;
    long long column = 1;
};
TextPlace placeOf(std::string_view text, std::size_t offset);
// The length of the line end at text[at]: 2 for CR LF, 1 for CR or LF, 0 for none.
inline std::size_t lineEndLength(std::string_view text, std::size_t at)
{
    if (at >= text.size() || (text[at] != '\n' && text[at] != '\r'))
        return 0;
    return text[at] == '\r' && at + 1 < text.size() && text[at + 1] == '\n' ? 2 : 1;
}
