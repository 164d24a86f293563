#include "app/run_result.h"

WindowInput windowInputOf(const RunResult& run, const std::string& loadFailure)
{
    WindowInput input;
    input.map = run.map;
    input.loadFailure = loadFailure;
    for (const TopologyLink& edge : run.forest.edges)
        input.spanningTree.push_back({edge.from, edge.to});
    for (const TopologyNode& node : run.network.nodes)
        input.nodeNames.push_back(node.label);
    const std::vector<int>& part = run.forest.part;
    for (const MulticastOutcome& outcome : run.multicast) {
        ShownGroupTree& tree = input.multicastTrees.emplace_back();
        tree.failure = outcome.failure;
        if (outcome.group.empty())
            continue;
        tree.members = outcome.group;
        tree.source = outcome.source;
        for (std::size_t s = 0; s < outcome.slotFrom.size() && s < outcome.slotTo.size(); ++s)
            tree.links.push_back({outcome.slotFrom[s], outcome.slotTo[s]});
        for (std::size_t e = 0; e < outcome.kept.size() && e < run.forest.edges.size(); ++e) {
            if (outcome.kept[e])
                tree.cost += run.forest.edges[e].weight;
        }
        const auto partOf = [&part](int node) {
            return node >= 0 && node < static_cast<int>(part.size()) ? part[node] : -1;
        };
        for (int member : outcome.group) {
            if (partOf(member) != partOf(outcome.source))
                tree.unreachable.push_back(member);
        }
    }
    return input;
}
