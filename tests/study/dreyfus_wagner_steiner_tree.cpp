#include "tests/study/dreyfus_wagner_steiner_tree.h"

#include <algorithm>
#include <limits>
#include <stdexcept>
#include <string>

#include "study/subset_splits.h"

namespace {

constexpr double unreached = std::numeric_limits<double>::infinity();

}  // namespace

void DreyfusWagnerTables::reset(int nodes, int others)
{
    nodeCount = nodes;
    cost.assign(static_cast<std::size_t>(nodes) << others, unreached);
}

// After the merges of this subset: extend every entry along the links.
void DreyfusWagnerTables::extend(unsigned subset, DijkstraSearch& search)
{
    double* row = costRow(subset);
    search.fromLabels(std::span<const double>(row, nodeCount));
    std::copy(search.distance.begin(), search.distance.end(), row);
}

// Cheapest way to hold the subset at v as two smaller trees meeting at v.
void DreyfusWagnerTables::merge(unsigned subset)
{
    double* row = costRow(subset);
    forEachSplit(subset, [&](unsigned side) {
        const double* a = costRow(side);
        const double* b = costRow(subset ^ side);
        for (int v = 0; v < nodeCount; ++v)  // a minimum alone, so that it runs in vector registers
            row[v] = std::min(row[v], a[v] + b[v]);
        return false;
    });
}

std::vector<TopologyLink> dreyfusWagnerSteinerTree(DijkstraSearch& search, std::span<const int> group)
{
    DreyfusWagnerTables tables;
    return dreyfusWagnerSteinerTree(search, group, tables);
}

std::vector<TopologyLink> dreyfusWagnerSteinerTree(DijkstraSearch& search, std::span<const int> group,
                                           DreyfusWagnerTables& table)
{
    const int memberCount = static_cast<int>(group.size());
    if (memberCount < 1 || memberCount > dreyfusWagnerMemberLimit)
        throw std::invalid_argument("an exact Steiner tree needs 1 to " + std::to_string(dreyfusWagnerMemberLimit) +
                                    " members, not " + std::to_string(memberCount));
    const LinkGraph& graph = search.graph;
    const int others = memberCount - 1;
    const int root = group[others];
    if (others == 0)
        return {};

    table.reset(graph.nodeCount, others);
    for (int i = 0; i < others; ++i) {
        const unsigned subset = 1u << i;
        table.costRow(subset)[group[i]] = 0.0;
        table.extend(subset, search);
    }
    const unsigned all = (1u << others) - 1;
    for (unsigned subset = 3; subset <= all; ++subset) {
        if ((subset & (subset - 1)) == 0)
            continue;
        table.merge(subset);
        table.extend(subset, search);
    }
    if (table.costRow(all)[root] == unreached)
        throw std::invalid_argument("the members are not in one connected part");

    // Read the tree back. Every entry is a member's own start (cost 0), a
    // merge of two smaller subsets at the same node, or the same subset one
    // link nearer; each was computed as exactly that sum, so the sum that
    // gives the entry's value again is what made it. Weights are positive,
    // so every step reaches a smaller subset or a smaller cost.
    std::vector<char> linkTaken(graph.links.size(), 0);
    std::vector<TopologyLink> links;
    std::vector<std::pair<unsigned, int>> pending{{all, root}};
    while (!pending.empty()) {
        const unsigned subset = pending.back().first;
        const int node = pending.back().second;
        pending.pop_back();
        const double value = table.costRow(subset)[node];
        if (value == 0.0)
            continue;  // a member of a one-member subset, at itself
        const bool merged = (subset & (subset - 1)) != 0 && forEachSplit(subset, [&](unsigned side) {
            if (table.costRow(side)[node] + table.costRow(subset ^ side)[node] != value)
                return false;
            pending.emplace_back(side, node);
            pending.emplace_back(subset ^ side, node);
            return true;
        });
        if (merged)
            continue;
        const double* row = table.costRow(subset);
        int arc = graph.arcStart[node];
        while (arc < graph.arcStart[node + 1] && row[graph.arcs[arc].to] + graph.arcs[arc].weight != value)
            ++arc;
        if (arc == graph.arcStart[node + 1])
            throw std::logic_error("an exact Steiner tree entry that nothing made");
        const int link = graph.arcs[arc].link;
        if (!linkTaken[link]) {
            linkTaken[link] = 1;
            links.push_back(graph.links[link]);
        }
        pending.emplace_back(subset, graph.arcs[arc].to);
    }
    return links;
}
