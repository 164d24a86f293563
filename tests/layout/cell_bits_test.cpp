// The bit raster against a plain array of cells: runs set and tested, and
// the runs to the right and down kept, on rasters whose rows end inside a
// word, on a word's end and past a word's width.

#include <gtest/gtest.h>

#include <random>
#include <vector>

#include "layout/cell_bits.h"

namespace {

// Size of a raster in cells. Columns decide how the last word of a row is filled, which is where
// the word-wise operations have their edge cases.
struct Shape {
    int columns;
    int rows;
};

using Cells = std::vector<std::vector<bool>>;

// The seed is passed in, so a failing raster comes out the same on the next run with the same
// library.
Cells randomCells(Shape shape, double setShare, unsigned seed)
{
    std::mt19937 random(seed);
    std::bernoulli_distribution set(setShare);
    Cells cells(shape.rows, std::vector<bool>(shape.columns));
    for (auto& row : cells)
        for (std::size_t c = 0; c < row.size(); ++c)
            row[c] = set(random);
    return cells;
}

// Sets one cell at a time as a run of length one, so the raster does not depend on longer runs
// being set correctly.
CellBits bitsOf(const Cells& cells, Shape shape)
{
    CellBits bits(shape.columns, shape.rows);
    for (int r = 0; r < shape.rows; ++r)
        for (int c = 0; c < shape.columns; ++c)
            if (cells[r][c])
                bits.setRun(r, c, c);
    return bits;
}

// Compares each cell and then looks at the stored words themselves, since test() cannot show stray
// bits beyond the last column.
void expectCells(const CellBits& bits, const Cells& cells, const char* what)
{
    for (int r = 0; r < bits.rows(); ++r)
        for (int c = 0; c < bits.columns(); ++c)
            ASSERT_EQ(bits.test(r, c), cells[r][c]) << what << ": row " << r << " column " << c;
    // With a whole number of words per row there are no spare bits, and the shift below would be
    // by 0 and report the cells themselves.
    if (bits.columns() % 64 == 0)
        return;
    for (int r = 0; r < bits.rows(); ++r) {
        // With 130 columns a row takes three words and the last holds 2 cells, so shifting it
        // right by 2 leaves just the spare bits, which must be 0.
        ASSERT_EQ(bits.bits[std::size_t(r) * bits.wordsPerRow + bits.wordsPerRow - 1] >> (bits.columns() % 64), 0u)
            << what << ": a bit past the last column of row " << r;
    }
}

// Widths just below, at and just above one word of 64, and some with several words; 1 by 1 is the
// smallest raster.
constexpr Shape shapes[] = {{1, 1}, {5, 3}, {63, 4}, {64, 7}, {65, 2}, {130, 9}, {200, 31}};

TEST(CellBits, RunsSetAndTestedAsCellByCell)
{
    for (const Shape shape : shapes) {
        std::mt19937 random(unsigned(shape.columns * 31 + shape.rows));
        CellBits bits(shape.columns, shape.rows);
        Cells cells(shape.rows, std::vector<bool>(shape.columns));
        for (int k = 0; k < 40; ++k) {
            const int row = int(random() % unsigned(shape.rows));
            int first = int(random() % unsigned(shape.columns));
            int last = int(random() % unsigned(shape.columns));
            if (first > last)
                std::swap(first, last);
            // The expected answer is worked out before the run is set, so each query meets the
            // raster as earlier runs left it.
            bool any = false;
            for (int c = first; c <= last; ++c)
                any = any || cells[row][c];
            ASSERT_EQ(bits.anyInRun(row, first, last), any) << shape.columns << " columns, run " << first << ".." << last;
            // One run in three is set, 14 of the 40, which leaves clear stretches for the queries
            // to find.
            if (k % 3 == 0) {
                bits.setRun(row, first, last);
                for (int c = first; c <= last; ++c)
                    cells[row][c] = true;
            }
        }
        expectCells(bits, cells, "after the runs");
        // Inverting whole words would also turn the spare bits on; the check that follows demands
        // that they stay clear.
        bits.invert();
        for (auto& row : cells)
            for (std::size_t c = 0; c < row.size(); ++c)
                row[c] = !row[c];
        expectCells(bits, cells, "inverted");
    }
}

TEST(CellBits, KeepsTheRunsRightAndDownOfEveryLength)
{
    for (const Shape shape : shapes) {
        // Spans below, at and above a word's width, and some longer than the smaller rasters,
        // where nothing may be kept: 22 cells do not fit into 5 columns.
        for (int span : {1, 2, 3, 7, 22, 64, 65, 100}) {
            // Mostly set, so that long runs are there to keep.
            const Cells cells = randomCells(shape, 0.93, unsigned(span * 1000 + shape.columns));
            Cells right(shape.rows, std::vector<bool>(shape.columns));
            Cells down(shape.rows, std::vector<bool>(shape.columns));
            for (int r = 0; r < shape.rows; ++r)
                for (int c = 0; c < shape.columns; ++c) {
                    // A run that would leave the raster does not count. With 5 columns and a span
                    // of 3, columns 0 to 2 can start a run and columns 3 and 4 cannot.
                    bool allRight = c + span <= shape.columns;
                    for (int k = 0; allRight && k < span; ++k)
                        allRight = cells[r][c + k];
                    right[r][c] = allRight;
                    bool allDown = r + span <= shape.rows;
                    for (int k = 0; allDown && k < span; ++k)
                        allDown = cells[r + k][c];
                    down[r][c] = allDown;
                }
            // Each direction starts from a fresh raster, because the keep operations change it in
            // place.
            CellBits keptRight = bitsOf(cells, shape);
            keptRight.keepWhereRunRight(span);
            expectCells(keptRight, right, "runs to the right");
            CellBits keptDown = bitsOf(cells, shape);
            keptDown.keepWhereRunDown(span);
            expectCells(keptDown, down, "runs down");
        }
    }
}

}  // namespace
