#include "network/multicast_run.h"

#include <cstdlib>
#include <filesystem>
#include <system_error>

#include "network/node_draw.h"
#include "network/report_format.h"

namespace {

// k distinct nodes in draw order, each drawNode(N) (rand() % N up to
// RAND_MAX + 1 nodes), repeats drawn again.
std::vector<int> drawGroup(int size, int nodeCount)
{
    std::vector<char> drawn(static_cast<std::size_t>(nodeCount), 0);
    std::vector<int> group;
    group.reserve(static_cast<std::size_t>(size));
    while (static_cast<int>(group.size()) < size) {
        const int node = drawNode(nodeCount);
        if (!drawn[node]) {
            drawn[node] = 1;
            group.push_back(node);
        }
    }
    return group;
}

// A report of this number from an earlier start must not pass for this one's.
std::string removeStaleReport(const std::string& reportFile)
{
    std::error_code error;
    std::filesystem::remove(reportFile, error);
    if (error)
        return "Report file can not be removed: " + reportFile + ": " + error.message();
    return {};
}

std::string reportText(const SpanningForest& forest, const MulticastOutcome& outcome)
{
    std::string text = std::to_string(outcome.group.size()) + "  nodes are selected for multicast group:\n";
    for (int m : outcome.group)
        text += std::to_string(m + 1) + ' ';
    text += "\nSourceNode: " + std::to_string(outcome.source + 1) + '\n';
    // Work-list order: reverse acceptance order.
    for (int e = static_cast<int>(forest.edges.size()) - 1; e >= 0; --e) {
        if (outcome.kept[e])
            appendEdgeLine(text, forest.edges[e].from, forest.edges[e].to, forest.edges[e].weight);
    }
    return text;
}

}  // namespace

MulticastOutcome runMulticast(const SpanningForest& forest, const std::string& reportFile)
{
    MulticastOutcome outcome;
    const int nodeCount = forest.nodeCount;
    outcome.drawnSize = std::rand() % 6 + 6;
    if (nodeCount < outcome.drawnSize) {
        outcome.failure = "a group of " + std::to_string(outcome.drawnSize) + " nodes cannot be drawn from " +
                          std::to_string(nodeCount);
        outcome.reportFailure = removeStaleReport(reportFile);
        return outcome;
    }

    outcome.group = drawGroup(outcome.drawnSize, nodeCount);
    outcome.kept = connectGroup(forest, outcome.group);
    outcome.source = chooseSource(forest, outcome.kept, outcome.group);
    outcome.partsSpanned = partsSpanned(forest, outcome.group);

    const auto slots = static_cast<std::size_t>(nodeCount - 1);
    outcome.slotFrom.assign(slots, 0);
    outcome.slotTo.assign(slots, 0);
    for (int e = 0; e < static_cast<int>(forest.edges.size()); ++e) {
        if (!outcome.kept[e])
            continue;
        outcome.slotFrom[workListSlot(forest, e)] = forest.edges[e].from;
        outcome.slotTo[workListSlot(forest, e)] = forest.edges[e].to;
    }

    outcome.reportFailure = replaceReport(reportFile, reportText(forest, outcome));
    return outcome;
}
