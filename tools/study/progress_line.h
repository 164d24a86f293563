#pragma once

#include <chrono>
#include <cstdint>
#include <cstdio>

// "1234 of 6000 groups, 5120 groups/s, 0:01 left" on one line of a terminal,
// rewritten in place; shown only on a terminal, and only once the run has
// taken longer than a second, and at most every 100 ms. finish() clears it.
class ProgressLine {
public:
    ProgressLine(std::FILE* terminal, bool shown);
    void update(std::int64_t done, std::int64_t total);
    void finish();

private:
    std::FILE* terminal;
    bool shown;
    bool drawn = false;
    std::chrono::steady_clock::time_point start;
    std::chrono::steady_clock::time_point lastDrawn;
};
