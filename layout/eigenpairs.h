#pragma once

#include <array>
#include <functional>
#include <vector>

// The two eigenpairs of largest eigenvalue of a symmetric operator on
// vectors of size n, found by orthogonal iteration from a fixed start, so
// the same operator always gives the same vectors. apply(x, y) sets y = A x.
// A shift keeps the iteration on the largest eigenvalues even when the
// operator also has negative ones of greater magnitude.
struct TopEigenpairs {
    std::array<std::vector<double>, 2> vectors;  // unit length, orthogonal
    std::array<double, 2> values{};              // values[0] >= values[1]
};

using LinearOperator = std::function<void(const std::vector<double>& x, std::vector<double>& y)>;

// At most maxIterations products with A per vector (twice that with a shift).
TopEigenpairs topTwoEigenpairs(int n, const LinearOperator& apply, int maxIterations);
