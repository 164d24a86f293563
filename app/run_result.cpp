/*
 * Translates a finished run into the plain input that the window draws: map, node names, spanning
 * tree and one entry for each multicast run. A panel shows either the outcome's own shared tree or
 * the other kind of tree stored for it in shownTrees.
 */
#include "app/run_result.h"

namespace {

ShownTreeKind shownKindOf(TreeKind kind)
{
    switch (kind) {
    case TreeKind::ShortestPath:
        return ShownTreeKind::ShortestPath;
    case TreeKind::Approximate:
        return ShownTreeKind::Approximate;
    case TreeKind::Steiner:
        return ShownTreeKind::Steiner;
    case TreeKind::Shared:
        break;
    }
    // Shared leaves the switch and lands here, as would a value outside the enumeration.
    return ShownTreeKind::Shared;
}

}  // namespace

double sharedTreeCost(const SpanningForest& forest, const MulticastOutcome& outcome)
{
    double cost = 0.0;
    // kept runs parallel to the forest's edges: with weights 4, 2.5 and 1 and the first and third
    // kept, the cost is 5.
    for (std::size_t e = 0; e < outcome.kept.size() && e < forest.edges.size(); ++e) {
        if (outcome.kept[e])
            cost += forest.edges[e].weight;
    }
    return cost;
}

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
    for (std::size_t i = 0; i < run.multicast.size(); ++i) {
        const MulticastOutcome& outcome = run.multicast[i];
        // Added before the group is tested, so that a run without a group still has its entry and
        // the indexes of panels and runs agree.
        ShownGroupTree& tree = input.multicastTrees.emplace_back();
        tree.failure = outcome.failure;
        if (outcome.group.empty())
            continue;
        tree.members = outcome.group;
        tree.source = outcome.source;
        // shownTrees may be shorter than multicast, or empty after new groups were drawn; the
        // shared tree is then shown.
        const PanelTree* shown = i < run.shownTrees.size() ? &run.shownTrees[i] : nullptr;
        if (shown != nullptr && shown->kind != TreeKind::Shared) {
            tree.kind = shownKindOf(shown->kind);
            for (const TopologyLink& link : shown->links)
                tree.links.push_back({link.from, link.to});
            tree.cost = shown->cost;
        } else {
            for (std::size_t s = 0; s < outcome.slotFrom.size() && s < outcome.slotTo.size(); ++s)
                tree.links.push_back({outcome.slotFrom[s], outcome.slotTo[s]});
            tree.cost = sharedTreeCost(run.forest, outcome);
        }
        // Taken for a stored shared tree too, not just for the other kinds.
        if (shown != nullptr)
            tree.steinerCost = shown->steinerCost;
        const auto partOf = [&part](int node) {
            // A node outside the list gets -1, which differs from the part of a listed source as
            // long as parts are numbered from 0.
            return node >= 0 && node < static_cast<int>(part.size()) ? part[node] : -1;
        };
        for (int member : outcome.group) {
            // Members in another part than the source cannot be joined to it by links, so they are
            // listed for the window.
            if (partOf(member) != partOf(outcome.source))
                tree.unreachable.push_back(member);
        }
    }
    return input;
}
