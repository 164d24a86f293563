#include "layout/cell_bits.h"

#include <algorithm>

CellBits::CellBits(int columns, int rows)
    : bits(std::size_t(std::max(rows, 0)) * std::size_t((std::max(columns, 0) + 63) / 64), 0),
      wordsPerRow((std::max(columns, 0) + 63) / 64), columnCount(std::max(columns, 0)), rowCount(std::max(rows, 0))
{
}

void CellBits::invert()
{
    for (std::uint64_t& word : bits)
        word = ~word;
    clearPastLastColumn();
}

void CellBits::clearPastLastColumn()
{
    if (columnCount % 64 == 0)
        return;
    const std::uint64_t kept = (std::uint64_t(1) << (columnCount % 64)) - 1;
    for (int row = 0; row < rowCount; ++row)
        bits[std::size_t(row) * wordsPerRow + wordsPerRow - 1] &= kept;
}

// Doubling: after each step a set bit says that the run of covered cells
// from it is set; a step of at most covered cells ANDs each bit with the
// one that far on, and covers that many more.
void CellBits::keepWhereRunRight(int span)
{
    for (int covered = 1; covered < span;) {
        const int step = std::min(covered, span - covered);
        const int wordStep = step / 64;
        const int bitStep = step % 64;
        for (int row = 0; row < rowCount; ++row) {
            std::uint64_t* words = bits.data() + std::size_t(row) * wordsPerRow;
            // Each word reads only itself and words further on, not yet changed.
            for (int word = 0; word < wordsPerRow; ++word) {
                const int from = word + wordStep;
                std::uint64_t later = from < wordsPerRow ? words[from] >> bitStep : 0;
                if (bitStep != 0 && from + 1 < wordsPerRow)
                    later |= words[from + 1] << (64 - bitStep);
                words[word] &= later;
            }
        }
        covered += step;
    }
}

void CellBits::keepWhereRunDown(int span)
{
    for (int covered = 1; covered < span;) {
        const int step = std::min(covered, span - covered);
        for (int row = 0; row < rowCount; ++row) {
            std::uint64_t* words = bits.data() + std::size_t(row) * wordsPerRow;
            if (row + step >= rowCount) {
                std::fill(words, words + wordsPerRow, 0);
                continue;
            }
            const std::uint64_t* below = words + std::size_t(step) * wordsPerRow;
            for (int word = 0; word < wordsPerRow; ++word)
                words[word] &= below[word];
        }
        covered += step;
    }
}
