#pragma once

#include <cmath>

// Tree distances are exact sums of link weights. With the weights a
// topology holds (0.5 up to 999999, paths of fewer than 2^31 links) the
// sums of whole weights stay far below 2^53, so a double holds them in exact
// whole units; fractional sums differ only by rounding. Two eccentricities
// within a relative 1e-9 of each other therefore count as equal, and the
// member drawn first keeps its place.

// True when a is below b by more than a relative 1e-9 of the larger.
inline bool clearlyNearer(double a, double b)
{
    return a < b && b - a > 1e-9 * std::fmax(std::fabs(a), std::fabs(b));
}
