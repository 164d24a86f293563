#include "tests/reference/weight_matrix.h"

#include <algorithm>
#include <cstdint>
#include <new>

namespace {

// Uninitialised, so that no page is touched before its cells are written.
// The non-throwing form lets allocators that refuse a size outright (as
// sanitizer runtimes do) report it as an ordinary allocation failure.
double* allocateCells(int nodeCount)
{
    double* cells = new (std::nothrow) double[static_cast<std::size_t>(nodeCount) * nodeCount];
    if (cells == nullptr)
        throw std::bad_alloc();
    return cells;
}

}  // namespace

WeightMatrix::WeightMatrix(int nodeCount) : n(nodeCount), cells(allocateCells(nodeCount)) {}

WeightMatrix::WeightMatrix(int nodeCount, double fill) : WeightMatrix(nodeCount)
{
    std::fill_n(cells.get(), static_cast<std::size_t>(n) * n, fill);
}

WeightMatrix::WeightMatrix(const WeightMatrix& other) : WeightMatrix(other.n)
{
    std::copy_n(other.cells.get(), static_cast<std::size_t>(n) * n, cells.get());
}

WeightMatrix& WeightMatrix::operator=(const WeightMatrix& other)
{
    if (this != &other) {
        WeightMatrix copy(other);
        *this = std::move(copy);
    }
    return *this;
}

bool WeightMatrix::sizeFits(long long nodeCount)
{
    if (nodeCount < 0)
        return false;
    if (nodeCount == 0)
        return true;
    const auto side = static_cast<unsigned long long>(nodeCount);
    return side <= SIZE_MAX / sizeof(double) / side;
}
