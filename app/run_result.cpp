#include "app/run_result.h"

WindowInput windowInputOf(const RunResult& run, const std::string& loadFailure)
{
    WindowInput input;
    input.map = run.map;
    input.loadFailure = loadFailure;
    for (const TopologyLink& edge : run.forest.edges)
        input.spanningTree.push_back({edge.from, edge.to});
    for (const MulticastOutcome& outcome : run.multicast) {
        ShownGroupTree& tree = input.multicastTrees.emplace_back();
        if (outcome.group.empty())
            continue;
        tree.members = outcome.group;
        tree.source = outcome.source;
        for (std::size_t s = 0; s < outcome.slotFrom.size() && s < outcome.slotTo.size(); ++s)
            tree.links.push_back({outcome.slotFrom[s], outcome.slotTo[s]});
    }
    return input;
}
