#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

// A raster of cells, one bit each, row by row in 64-bit words: cell c of a
// row is bit c % 64 of its word c / 64. The bits past the last column of a
// row stay clear.
class CellBits {
public:
    CellBits(int columns, int rows);

    int columns() const { return columnCount; }
    int rows() const { return rowCount; }

    bool test(int row, int column) const
    {
        return (bits[wordOf(row, column)] >> (unsigned(column) % 64u) & 1u) != 0;
    }

    // Calls visit(word index, mask) for each word that holds cells first to
    // last (inclusive) of the row, the mask selecting those cells, until
    // visit returns false; returns false then.
    template <typename Visit>
    bool forRunWords(int row, int first, int last, Visit visit) const
    {
        for (int word = first / 64; word <= last / 64; ++word) {
            const int from = word == first / 64 ? first % 64 : 0;
            const int to = word == last / 64 ? last % 64 : 63;
            const std::uint64_t mask = (~std::uint64_t(0) >> (63 - to)) & (~std::uint64_t(0) << from);
            if (!visit(std::size_t(row) * wordsPerRow + word, mask))
                return false;
        }
        return true;
    }

    void setRun(int row, int first, int last)
    {
        forRunWords(row, first, last, [&](std::size_t word, std::uint64_t mask) {
            bits[word] |= mask;
            return true;
        });
    }

    bool anyInRun(int row, int first, int last) const
    {
        return !forRunWords(row, first, last, [&](std::size_t word, std::uint64_t mask) { return (bits[word] & mask) == 0; });
    }

    // Every bit flipped, past the last column too (cleared again).
    void invert();
    // Keeps a cell set only where it and the next span - 1 cells to its
    // right are set, all within the row.
    void keepWhereRunRight(int span);
    // Keeps a cell set only where it and the span - 1 cells below it are
    // set, all within the raster.
    void keepWhereRunDown(int span);

    std::vector<std::uint64_t> bits;
    int wordsPerRow;

private:
    std::size_t wordOf(int row, int column) const { return std::size_t(row) * wordsPerRow + std::size_t(column) / 64; }
    void clearPastLastColumn();

    int columnCount;
    int rowCount;
};
