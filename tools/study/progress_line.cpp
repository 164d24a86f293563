/*
 * Each update() derives speed and time left from the averages since construction, and drawn tells
 * finish() whether there is a line to clear.
 */
#include "tools/study/progress_line.h"

#include <cmath>

ProgressLine::ProgressLine(std::FILE* terminal, bool shown)
    : terminal(terminal), shown(shown), start(std::chrono::steady_clock::now())
{
}

void ProgressLine::update(std::int64_t done, std::int64_t total)
{
    const auto now = std::chrono::steady_clock::now();
    const double elapsed = std::chrono::duration<double>(now - start).count();
    // Refusing done of 0 also keeps the rate above zero for the division below.
    if (!shown || elapsed <= 1.0 || done <= 0 || (drawn && now - lastDrawn < std::chrono::milliseconds(100)))
        return;
    lastDrawn = now;
    const double rate = static_cast<double>(done) / elapsed;
    // With 1000 of 6000 done after 2 s, the rate is 500/s and 5000 / 500 gives 0:10.
    const long left = std::lround(static_cast<double>(total - done) / rate);
    std::fprintf(terminal, "\r%lld of %lld groups, %.0f groups/s, %ld:%02ld left\033[K",
                 static_cast<long long>(done), static_cast<long long>(total), rate, left / 60, left % 60);
    std::fflush(terminal);
    drawn = true;
}

void ProgressLine::finish()
{
    if (drawn) {
        std::fputs("\r\033[K", terminal);
        std::fflush(terminal);
        drawn = false;
    }
}
