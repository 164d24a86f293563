#pragma once

#include <span>

// The p-quantile (0 <= p <= 1) of values sorted ascending, interpolated
// linearly between the two nearest order statistics: position p (n - 1)
// counted from 0 (the default of R and NumPy). Needs at least one value.
double quantile(std::span<const double> sorted, double p);
