#include "study/tree_measure.h"

#include <algorithm>
#include <limits>
#include <stdexcept>
#include <string>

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
    std::sort(sorted.begin(), sorted.end(), linkOrder);

    TreeMeasure measure;
    measure.links = static_cast<int>(sorted.size());
    for (const TopologyLink& link : sorted)
        measure.cost += link.weight;
    std::vector<int> neighbour(2 * sorted.size());
    std::vector<double> weight(2 * sorted.size());
    const std::vector<int> start = linkRows(nodeCount, sorted, [&](int i, int atFrom, int atTo) {
        neighbour[atFrom] = sorted[i].to;
        weight[atFrom] = sorted[i].weight;
        neighbour[atTo] = sorted[i].from;
        weight[atTo] = sorted[i].weight;
    });

    constexpr double unreached = std::numeric_limits<double>::infinity();
    std::vector<double> delay(nodeCount, unreached);
    std::vector<int> stack{source};
    delay[source] = 0.0;
    while (!stack.empty()) {
        const int node = stack.back();
        stack.pop_back();
        for (int i = start[node]; i < start[node + 1]; ++i) {
            if (delay[neighbour[i]] == unreached) {
                delay[neighbour[i]] = delay[node] + weight[i];
                stack.push_back(neighbour[i]);
            }
        }
    }

    double total = 0.0;
    int receivers = 0;
    for (int member : group) {
        if (delay[member] == unreached)
            throw std::invalid_argument("member " + std::to_string(member + 1) + " is not reached from source " +
                                        std::to_string(source + 1) + " over the tree");
        measure.maxDelay = std::max(measure.maxDelay, delay[member]);
        if (member != source) {
            total += delay[member];
            ++receivers;
        }
    }
    measure.meanDelay = receivers > 0 ? total / receivers : 0.0;
    return measure;
}
