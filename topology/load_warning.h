#pragma once

#include <string>
#include <vector>

// A reader's warning as a value: what it took otherwise than the file has
// it, and the place in the file of the first such case. Written out it is
// before + "line L, column C" + after, the place left out when line is 0
// and the column when column is 0:
//   {"2 cells above 0 and below 0.5 taken as no link, the first at row 1, column 2 (0.3) on ", 2, 3, ""}
//   {"1 self loop left out, the first at ", 7, 0, " (node 3 \"c\")"}
//   {"a UTF-8 byte-order mark skipped", 0, 0, ""}
// The file is the topology's; each program puts its own name and the file's
// in front when it shows one.
struct LoadWarning {
    std::string before;
    long long line = 0;    // 1-based; 0: no place
    long long column = 0;  // 1-based; 0: the line alone
    std::string after;

    bool operator==(const LoadWarning&) const = default;
};

std::string describeWarning(const LoadWarning& warning);
std::vector<std::string> describeWarnings(const std::vector<LoadWarning>& warnings);
