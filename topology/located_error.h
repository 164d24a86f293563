#pragma once

#include <string>
#include <string_view>

// The messages of the topology readers, located the way a compiler locates
// them: "Kdl.gml: line 12, column 3: expected ']' but found 'node'".

// What was found, for "but found ...": the token in single quotes ('node',
// '@'), "byte 0x01" for an unprintable byte, "end of file" for none. Long
// tokens are cut after 40 bytes.
std::string describeToken(std::string_view token);
// A string's content in double quotes: "New York".
std::string describeString(std::string_view content);

// "FILE: line L, column C: expected X but found Y"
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
