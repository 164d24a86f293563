#include <algorithm>

#include "network/multicast_run.h"

// An edge is kept when both of its sides hold members: the members in the
// subtree below it are neither none nor all of its tree's. That is what
// remains after non-member leaves are stripped again and again.
std::vector<char> connectGroup(const SpanningForest& forest, std::span<const int> group)
{
    const auto n = forest.treeOrder.size();
    std::vector<int> below(n, 0);  // members in the subtree at each position
    for (int m : group)
        below[forest.positionOf[m]] = 1;
    for (std::size_t p = n; p-- > 0;) {
        if (forest.upPosition[p] >= 0)
            below[forest.upPosition[p]] += below[p];
    }

    std::vector<char> kept(forest.edges.size(), 0);
    int inTree = 0;  // members in the tree of position p; a root comes before its tree
    for (std::size_t p = 0; p < n; ++p) {
        if (forest.upPosition[p] < 0)
            inTree = below[p];
        else if (below[p] > 0 && below[p] < inTree)
            kept[forest.upEdge[p]] = 1;
    }
    return kept;
}

int partsSpanned(const SpanningForest& forest, std::span<const int> group)
{
    std::vector<int> parts;
    for (int m : group) {
        if (std::find(parts.begin(), parts.end(), forest.part[m]) == parts.end())
            parts.push_back(forest.part[m]);
    }
    return static_cast<int>(parts.size());
}
