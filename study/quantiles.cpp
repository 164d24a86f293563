/*
 * Reads a quantile off sorted values: of 1, 2, 3, 4 with p = 0.25, position 0.75 gives 1.75.
 */
#include "study/quantiles.h"

#include <cmath>
#include <stdexcept>

double quantile(std::span<const double> sorted, double p)
{
    if (sorted.empty())
        throw std::invalid_argument("the quantile of no values");
    const double position = p * static_cast<double>(sorted.size() - 1);
    const std::size_t below = static_cast<std::size_t>(std::floor(position));
    // At p = 1 there is no value above to interpolate with.
    if (below + 1 >= sorted.size())
        return sorted.back();
    const double fraction = position - static_cast<double>(below);
    return sorted[below] + fraction * (sorted[below + 1] - sorted[below]);
}
