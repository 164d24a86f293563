/*
 * Ranks links by repeated selection: each round scans workWeights from the diagonal rightwards for
 * its lightest cell, copies it to rankedEdges and marks the cell as taken. The ranking thus uses
 * up the weights in workWeights.
 */
#include <new>
#include <stdexcept>

#include "network/graph.h"

namespace {
constexpr double rankedMark = 999999;
}

CellPosition Graph::findLightestEdge() const
{
    double best = rankedMark;
    CellPosition found{-1, -1};
    for (int i = 0; i < nodeCount; ++i) {
        const double* row = workWeights[i];
        for (int j = i; j < nodeCount; ++j) {
            // The strict comparison leaves ties to the first cell in row order, and passes over
            // cells already holding the mark.
            if (row[j] >= 0.5 && row[j] < best) {
                best = row[j];
                found = {i, j};
            }
        }
    }
    return found;
}

void Graph::rankEdges()
{
    const int length = arcCount / 2;
    try {
        rankedEdges.assign(static_cast<std::size_t>(length), Edge());
    } catch (const std::bad_alloc&) {
        throw "Memory can not be allocated for sorted edges matrix";
    } catch (const std::length_error&) {
        throw "Memory can not be allocated for sorted edges matrix";
    }

    for (int k = 0; k < length; ++k) {
        const CellPosition cell = findLightestEdge();
        // Fewer eligible cells than arcCount promised (an asymmetric matrix):
        // the rest of the list keeps its default entries.
        if (cell.row < 0)
            break;
        // The weight must be copied before the mark overwrites it.
        rankedEdges[k].set(cell.row, cell.column, workWeights[cell.row][cell.column]);
        workWeights[cell.row][cell.column] = rankedMark;
    }
}
