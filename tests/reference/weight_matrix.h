#pragma once

#include <cstddef>
#include <memory>

// N rows of N doubles in one block, indexed by node: m[i][j].
// Storage is obtained without touching it, so a large matrix costs nothing
// until its cells are written.
class WeightMatrix {
public:
    WeightMatrix() = default;
    explicit WeightMatrix(int nodeCount);  // cells uninitialised; throws std::bad_alloc
    WeightMatrix(int nodeCount, double fill);
    WeightMatrix(const WeightMatrix& other);
    WeightMatrix& operator=(const WeightMatrix& other);
    WeightMatrix(WeightMatrix&&) noexcept = default;
    WeightMatrix& operator=(WeightMatrix&&) noexcept = default;

    int size() const { return n; }
    double* operator[](int row) { return cells.get() + static_cast<std::size_t>(row) * n; }
    const double* operator[](int row) const { return cells.get() + static_cast<std::size_t>(row) * n; }

    // True when an N x N matrix of doubles has a byte count that fits size_t.
    static bool sizeFits(long long nodeCount);

private:
    int n = 0;
    std::unique_ptr<double[]> cells;
};
