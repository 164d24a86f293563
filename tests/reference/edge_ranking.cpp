#include <algorithm>
#include <new>
#include <stdexcept>

#include "tests/reference/graph.h"

namespace {
constexpr double rankedMark = 999999;
}

CellPosition Graph::findLightestEdge() const
{
    double best = rankedMark;
    CellPosition found{-1, -1};
    for (int i = 0; i < nodeCount; ++i) {
        const double* row = workWeights[i];
        for (int j = i + 1; j < nodeCount; ++j) {
            if (row[j] >= 0.5 && row[j] < best) {
                best = row[j];
                found = {i, j};
            }
        }
    }
    return found;
}

// Cells findLightestEdge can find: above the diagonal, 0.5 <= w < 999999.
int Graph::rankableCellCount() const
{
    int count = 0;
    for (int i = 0; i < nodeCount; ++i) {
        const double* row = workWeights[i];
        for (int j = i + 1; j < nodeCount; ++j)
            count += row[j] >= 0.5 && row[j] < rankedMark;
    }
    return count;
}

void Graph::rankEdges()
{
    // Every rankable cell gets an entry, also when arcCount / 2 promises
    // fewer (links of exactly 0.5, which arcCount leaves out; self loops,
    // which it counts but the ranking never takes).
    const int length = std::max(arcCount / 2, rankableCellCount());
    try {
        rankedEdges.assign(static_cast<std::size_t>(length), Edge());
    } catch (const std::bad_alloc&) {
        throw "Memory can not be allocated for sorted edges matrix";
    } catch (const std::length_error&) {
        throw "Memory can not be allocated for sorted edges matrix";
    }

    for (int k = 0; k < length; ++k) {
        const CellPosition cell = findLightestEdge();
        // Fewer rankable cells than arcCount promised (a link in the lower
        // triangle alone, a cell of 999999 or more): the rest of the list
        // keeps its default entries.
        if (cell.row < 0)
            break;
        rankedEdges[k].set(cell.row, cell.column, workWeights[cell.row][cell.column]);
        workWeights[cell.row][cell.column] = rankedMark;
    }
}
