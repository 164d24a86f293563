#include "layout/eigenpairs.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <utility>

namespace {

constexpr double convergence = 1e-10;

double dot(const std::vector<double>& a, const std::vector<double>& b)
{
    double sum = 0.0;
    for (std::size_t i = 0; i < a.size(); ++i)
        sum += a[i] * b[i];
    return sum;
}

// Removes a's direction from b, twice, which is enough for orthogonality
// in floating point; returns the length left.
double removeDirection(const std::vector<double>& a, std::vector<double>& b)
{
    for (int pass = 0; pass < 2; ++pass) {
        const double along = dot(a, b);
        for (std::size_t i = 0; i < b.size(); ++i)
            b[i] -= along * a[i];
    }
    return std::sqrt(dot(b, b));
}

// Makes b orthogonal to the unit vector a and of unit length. When nothing
// of b is left beside a, at the scale of reference, b becomes the fallback
// made orthogonal to a instead (or, failing that, the axis a has least of):
// an eigenvalue of 0 leaves only rounding noise, which must not turn into a
// direction.
void orthonormalize(const std::vector<double>& a, std::vector<double>& b, double reference,
                    const std::vector<double>& fallback)
{
    double length = removeDirection(a, b);
    if (!(length > 1e-10 * reference && length > 0.0)) {
        b = fallback;
        length = removeDirection(a, b);
    }
    if (!(length > 1e-10)) {
        std::size_t axis = 0;
        for (std::size_t i = 1; i < a.size(); ++i)
            if (std::abs(a[i]) < std::abs(a[axis]))
                axis = i;
        std::fill(b.begin(), b.end(), 0.0);
        b[axis] = 1.0;
        length = removeDirection(a, b);
    }
    for (double& value : b)
        value /= length;
}

void normalize(std::vector<double>& a)
{
    const double length = std::sqrt(dot(a, a));
    if (length > 1e-300) {
        for (double& value : a)
            value /= length;
    } else {
        std::fill(a.begin(), a.end(), 0.0);
        if (!a.empty())
            a[0] = 1.0;
    }
}

// A fixed pseudo-random start (a 64-bit linear congruential sequence), the
// same on every platform.
std::vector<double> startVector(int n, std::uint64_t seed)
{
    std::vector<double> x(n);
    std::uint64_t state = seed;
    for (double& value : x) {
        state = state * 6364136223846793005ULL + 1442695040888963407ULL;
        value = double(state >> 11) / double(1ULL << 53) - 0.5;
    }
    return x;
}

TopEigenpairs iterate(int n, const LinearOperator& apply, int maxIterations, double shift)
{
    TopEigenpairs pairs;
    std::array<std::vector<double>, 2>& v = pairs.vectors;
    v[0] = startVector(n, 1);
    v[1] = startVector(n, 2);
    normalize(v[0]);
    orthonormalize(v[0], v[1], 0.0, v[1]);
    std::array<std::vector<double>, 2> next{std::vector<double>(n), std::vector<double>(n)};
    for (int iteration = 0; iteration < maxIterations; ++iteration) {
        for (int k = 0; k < 2; ++k) {
            apply(v[k], next[k]);
            for (int i = 0; i < n; ++i)
                next[k][i] += shift * v[k][i];
        }
        const double reference = std::sqrt(dot(next[0], next[0]));
        normalize(next[0]);
        orthonormalize(next[0], next[1], reference, v[1]);
        const double change = std::min(1.0 - std::abs(dot(next[0], v[0])), 1.0) +
                              std::min(1.0 - std::abs(dot(next[1], v[1])), 1.0);
        std::swap(v, next);
        if (change < convergence)
            break;
    }
    std::vector<double> image(n);
    for (int k = 0; k < 2; ++k) {
        apply(v[k], image);
        pairs.values[k] = dot(v[k], image);
    }
    if (pairs.values[1] > pairs.values[0]) {
        std::swap(pairs.values[0], pairs.values[1]);
        std::swap(v[0], v[1]);
    }
    return pairs;
}

}  // namespace

TopEigenpairs topTwoEigenpairs(int n, const LinearOperator& apply, int maxIterations)
{
    if (n == 1) {
        TopEigenpairs single;
        std::vector<double> one{1.0};
        std::vector<double> image(1);
        apply(one, image);
        single.vectors = {one, std::vector<double>{0.0}};
        single.values = {image[0], 0.0};
        return single;
    }
    TopEigenpairs pairs = iterate(n, apply, maxIterations, 0.0);
    // Orthogonal iteration finds the eigenvalues of greatest magnitude; when
    // one of them is negative, shifting by it makes the positive ones lead.
    const double mostNegative = std::min(pairs.values[0], pairs.values[1]);
    if (mostNegative < 0.0)
        pairs = iterate(n, apply, maxIterations, -mostNegative);
    return pairs;
}
