/*
 * Draws a multicast group, derives its tree and source from the spanning forest, and formats the
 * result as text. runMulticast takes the size and then the members from the random source, and
 * hands them to groupOutcome, which also serves groups chosen elsewhere. The report functions read
 * a finished outcome and turn 0-based nodes into 1-based numbers.
 */
#include "network/multicast_run.h"

#include <algorithm>
#include <utility>

#include "network/node_draw.h"
#include "network/report_format.h"

namespace {

// k distinct nodes in draw order, each drawNode(N) from random, repeats
// drawn again.
std::vector<int> drawGroup(int size, int nodeCount, const RandomSource& random)
{
    std::vector<char> drawn(static_cast<std::size_t>(nodeCount), 0);
    std::vector<int> group;
    group.reserve(static_cast<std::size_t>(size));
    // Ends only when size distinct nodes have turned up, so size must not exceed nodeCount;
    // runMulticast checks that first.
    while (static_cast<int>(group.size()) < size) {
        const int node = drawNode(nodeCount, random.next, random.max);
        if (!drawn[node]) {
            drawn[node] = 1;
            group.push_back(node);
        }
    }
    return group;
}

}  // namespace

std::string multicastReportHead(std::span<const int> group, int source)
{
    std::string text = std::to_string(group.size()) + "  nodes are selected for multicast group:\n";
    for (int m : group)
        text += std::to_string(m + 1) + ' ';
    text += "\nSourceNode: " + std::to_string(source + 1) + '\n';
    return text;
}

std::string multicastReportText(const SpanningForest& forest, const MulticastOutcome& outcome)
{
    std::string text = multicastReportHead(outcome.group, outcome.source);
    // Work-list order: reverse acceptance order.
    for (int e = static_cast<int>(forest.edges.size()) - 1; e >= 0; --e) {
        if (outcome.kept[e])
            appendEdgeLine(text, forest.edges[e].from, forest.edges[e].to, forest.edges[e].weight);
    }
    return text;
}

MulticastOutcome runMulticast(const SpanningForest& forest, const RandomSource& random)
{
    const int nodeCount = forest.nodeCount;
    // The remainder 0 to 5 gives sizes 6 to 11: a draw of 14 leaves 2, so 8 nodes.
    const int drawnSize = random.next() % 6 + 6;
    if (nodeCount < drawnSize) {
        MulticastOutcome outcome;
        outcome.drawnSize = drawnSize;
        outcome.failure =
            "a group of " + std::to_string(drawnSize) + " nodes cannot be drawn from " + std::to_string(nodeCount);
        // The group stays empty and source stays -1; one draw has been consumed.
        return outcome;
    }
    return groupOutcome(forest, drawGroup(drawnSize, nodeCount, random));
}

MulticastOutcome groupOutcome(const SpanningForest& forest, std::vector<int> group)
{
    MulticastOutcome outcome;
    outcome.drawnSize = static_cast<int>(group.size());
    // group is moved from here, so its size is taken before and the later steps read
    // outcome.group.
    outcome.group = std::move(group);
    outcome.kept = connectGroup(forest, outcome.group);
    // Needs the kept flags from connectGroup, since members are compared over kept edges.
    outcome.source = chooseSource(forest, outcome.kept, outcome.group);
    outcome.partsSpanned = partsSpanned(forest, outcome.group);

    // Without the floor at 0, an empty forest's -1 would become a huge unsigned size.
    const auto slots = static_cast<std::size_t>(std::max(forest.nodeCount - 1, 0));
    outcome.slotFrom.assign(slots, 0);
    outcome.slotTo.assign(slots, 0);
    for (int e = 0; e < static_cast<int>(forest.edges.size()); ++e) {
        if (!outcome.kept[e])
            continue;
        // Slots run against acceptance order: with 5 nodes, edge 0 goes to slot 3 and edge 3 to
        // slot 0.
        outcome.slotFrom[workListSlot(forest, e)] = forest.edges[e].from;
        outcome.slotTo[workListSlot(forest, e)] = forest.edges[e].to;
    }
    return outcome;
}
