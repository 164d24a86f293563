/*
 * Measures one distribution tree. A sorted copy of the links gives the cost and is laid out as
 * neighbour rows, which a walk from the source turns into a delay for each node. The members'
 * delays then give the largest and the mean; the caller's links stay untouched.
 */
#include "study/tree_measure.h"

#include <algorithm>
#include <stdexcept>
#include <string>

#include "network/tree_distances.h"
#include "topology/link_rows.h"

namespace {

bool linkOrder(const TopologyLink& a, const TopologyLink& b)
{
    return a.from != b.from ? a.from < b.from : a.to < b.to;
}

}  // namespace

TreeMeasure measureTree(int nodeCount, std::span<const TopologyLink> links, int source, std::span<const int> group)
{
    std::vector<TopologyLink> sorted(links.begin(), links.end());
    // Floating-point sums depend on the order of their terms, so a fixed order gives the same cost
    // however the caller lists the links.
    std::sort(sorted.begin(), sorted.end(), linkOrder);

    TreeMeasure measure;
    measure.links = static_cast<int>(sorted.size());
    for (const TopologyLink& link : sorted)
        measure.cost += link.weight;
    // Each link is entered twice, once in the row of either end, so the walk can cross it both
    // ways.
    std::vector<TreeNeighbour> neighbours(2 * sorted.size());
    const std::vector<int> start = linkRows(nodeCount, sorted, [&](int i, int atFrom, int atTo) {
        neighbours[atFrom] = {sorted[i].to, sorted[i].weight};
        neighbours[atTo] = {sorted[i].from, sorted[i].weight};
    });
    std::vector<double> delay;
    std::vector<int> pending;
    walkTreeDistances(start, neighbours, source, delay, pending);

    double total = 0.0;
    int receivers = 0;
    for (int member : group) {
        if (delay[member] == unreachedDistance)
            throw std::invalid_argument("member " + std::to_string(member + 1) + " is not reached from source " +
                                        std::to_string(source + 1) + " over the tree");
        measure.maxDelay = std::max(measure.maxDelay, delay[member]);
        // The source's own delay of 0 would pull the mean down: delays 0, 4 and 8 give 12 / 2 = 6,
        // not 4.
        if (member != source) {
            total += delay[member];
            ++receivers;
        }
    }
    measure.meanDelay = receivers > 0 ? total / receivers : 0.0;
    return measure;
}
