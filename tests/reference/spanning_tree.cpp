#include <algorithm>
#include <cstddef>
#include <utility>

#include "tests/reference/graph.h"
#include "tests/reference/report_file.h"
#include "topology/report_names.h"

namespace {

// Rows of the component table that hold nodes a and b, in one pass over the
// table; every node stands in exactly one cell.
std::pair<int, int> componentRows(const std::vector<int>& components, int nodeCount, int a, int b)
{
    int rowA = -1;
    int rowB = -1;
    const int* cell = components.data();
    for (int row = 0; row < nodeCount && (rowA < 0 || rowB < 0); ++row) {
        for (int s = 0; s < nodeCount; ++s, ++cell) {
            rowA = *cell == a ? row : rowA;
            rowB = *cell == b ? row : rowB;
        }
    }
    return {rowA, rowB};
}

}  // namespace

void Graph::spanningTree(std::span<int> fromNodes, std::span<int> toNodes)
{
    const auto n = static_cast<std::size_t>(nodeCount);
    std::vector<Edge> tree(n - 1);
    std::size_t accepted = 0;

    components.assign(n * n, -1);
    for (std::size_t r = 0; r < n; ++r)
        components[r * n] = static_cast<int>(r);

    rankEdges();

    for (const Edge& ranked : rankedEdges) {
        const int a = ranked.getFrom();
        const int b = ranked.getTo();
        if (a < 0)
            continue;  // an entry the ranking could not fill
        const auto [rowA, rowB] = componentRows(components, nodeCount, a, b);
        if (rowA == rowB)
            continue;

        int* joined = &components[static_cast<std::size_t>(rowA) * n];
        int* merged = &components[static_cast<std::size_t>(rowB) * n];
        std::size_t k = 0;
        while (joined[k] != -1)
            ++k;
        for (std::size_t s = 0; s < n; ++s) {
            if (merged[s] != -1) {
                joined[k++] = merged[s];
                merged[s] = -1;
            }
        }
        tree[accepted++] = ranked;

        // Only row 0 is watched: once its members have moved to another row
        // the walk runs to the end of the list, and the tree is the same.
        bool rowZeroFull = true;
        for (std::size_t s = 0; s < n && rowZeroFull; ++s)
            rowZeroFull = components[s] != -1;
        if (rowZeroFull)
            break;
    }

    name = reportBaseOf(name);

    ReportFile report(name + "_kruskal.txt");
    const std::size_t storable = std::min(fromNodes.size(), toNodes.size());
    double total = 0.0;
    for (std::size_t r = 0; r < tree.size() && tree[r].getFrom() != -1; ++r) {
        const Edge& edge = tree[r];
        report.writeLine(formatEdgeLine(edge.getFrom(), edge.getTo(), edge.getWeight()));
        total += edge.getWeight();
        if (r < storable) {
            fromNodes[r] = edge.getFrom();
            toNodes[r] = edge.getTo();
        }
        treeWeights[edge.getFrom()][edge.getTo()] = edge.getWeight();
        treeWeights[edge.getTo()][edge.getFrom()] = edge.getWeight();
    }
    report.writeLine("Total Cost : " + formatReportNumber(total));

    treeEdges = std::move(tree);
}
