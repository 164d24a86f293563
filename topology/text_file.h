#pragma once

#include <string>

// Whole topology files in, with messages that name the file and
// the system's reason. Standard library only.

// The file's bytes, less a leading UTF-8 byte-order mark (bomSkipped says
// whether there was one). Throws std::runtime_error when it is missing, a
// directory or unreadable:
// "Kdl.gml: cannot be opened for reading: No such file or directory".
struct SourceText {
    std::string bytes;
    bool bomSkipped = false;
};
SourceText readSourceText(const std::string& fileName);
