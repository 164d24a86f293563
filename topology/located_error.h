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
[[noreturn]] void throwExpected(const std::string& fileName, int line, int column, const std::string& expected,
                                const std::string& found);
// "FILE: line L, column C: WHAT"; column 0 leaves the column out, line 0 the line too.
[[noreturn]] void throwAt(const std::string& fileName, int line, int column, const std::string& what);
