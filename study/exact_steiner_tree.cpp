#include "study/exact_steiner_tree.h"

#include <limits>
#include <stdexcept>
#include <string>

namespace {

constexpr double unreached = std::numeric_limits<double>::infinity();

// How a table entry was made: >= 0 the arc that extended the tree of the same
// subset from a neighbour; fromMember for a member's own entry; otherwise the
// merge of subset T with its complement, encoded as -2 - T.
constexpr int fromMember = -1;
int mergeOf(unsigned subset) { return -2 - static_cast<int>(subset); }
unsigned mergedSubset(int entry) { return static_cast<unsigned>(-2 - entry); }

}  // namespace

void ExactSteinerTables::reset(int nodes, int others)
{
    nodeCount = nodes;
    const std::size_t entries = static_cast<std::size_t>(nodes) << others;
    cost.assign(entries, unreached);
    madeBy.assign(entries, fromMember);
}

// After the merges of this subset: extend every entry along the links.
void ExactSteinerTables::extend(unsigned subset, DijkstraSearch& search)
{
    double* row = costRow(subset);
    int* made = madeByRow(subset);
    search.fromLabels(std::span<const double>(row, nodeCount));
    for (int v = 0; v < nodeCount; ++v) {
        row[v] = search.distance[v];
        if (search.viaArc[v] >= 0)
            made[v] = search.viaArc[v];
    }
}

// Cheapest way to hold the subset at v as two smaller trees meeting at v;
// each split counted once, by keeping the subset's lowest member on one side.
void ExactSteinerTables::merge(unsigned subset)
{
    double* row = costRow(subset);
    int* made = madeByRow(subset);
    const unsigned lowest = subset & (~subset + 1);
    const unsigned rest = subset ^ lowest;
    unsigned part = rest;
    do {
        part = (part - 1) & rest;
        const unsigned side = lowest | part;
        const double* a = costRow(side);
        const double* b = costRow(subset ^ side);
        for (int v = 0; v < nodeCount; ++v) {
            const double joined = a[v] + b[v];
            if (joined < row[v]) {
                row[v] = joined;
                made[v] = mergeOf(side);
            }
        }
    } while (part != 0);
}

std::vector<TopologyLink> exactSteinerTree(DijkstraSearch& search, std::span<const int> group)
{
    ExactSteinerTables tables;
    return exactSteinerTree(search, group, tables);
}

std::vector<TopologyLink> exactSteinerTree(DijkstraSearch& search, std::span<const int> group,
                                           ExactSteinerTables& table)
{
    const int memberCount = static_cast<int>(group.size());
    if (memberCount < 1 || memberCount > exactSteinerMemberLimit)
        throw std::invalid_argument("an exact Steiner tree needs 1 to " + std::to_string(exactSteinerMemberLimit) +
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

    // Read the tree back: an entry is an arc plus the same subset one node
    // nearer, two merged subsets at the same node, or a member's own start.
    std::vector<char> linkTaken(graph.links.size(), 0);
    std::vector<TopologyLink> links;
    std::vector<std::pair<unsigned, int>> pending{{all, root}};
    while (!pending.empty()) {
        const auto [subset, node] = pending.back();
        pending.pop_back();
        const int made = table.madeByRow(subset)[node];
        if (made >= 0) {
            const LinkGraph::Arc& arc = graph.arcs[made];
            if (!linkTaken[arc.link]) {
                linkTaken[arc.link] = 1;
                links.push_back(graph.links[arc.link]);
            }
            pending.emplace_back(subset, arc.from);
        } else if (made != fromMember) {
            const unsigned side = mergedSubset(made);
            pending.emplace_back(side, node);
            pending.emplace_back(subset ^ side, node);
        }
    }
    return links;
}
