/*
 * Changes one run's multicast group, or the kind of tree shown for it, in place on the RunResult
 * and rewrites that run's report at once. Both changes first check the index, then build the tree
 * into the run's entry of shownTrees, and write the report last, because its text is read back
 * from that entry. A build that fails leaves the entry as it was, so the caller can turn to
 * another kind.
 */
#include "app/shown_groups.h"

#include <algorithm>
#include <new>

#include "app/run_reports.h"
#include "network/report_format.h"
#include "study/approximate_steiner_tree.h"
#include "study/dijkstra_search.h"
#include "study/exact_steiner_tree.h"
#include "study/link_graph.h"
#include "study/shortest_path_tree.h"

namespace {

// The bounds are tested before the subscript, so a bad index is refused without touching the
// vector. An empty group counts as no group.
bool hasGroup(const RunResult& run, int tree)
{
    return tree >= 0 && tree < static_cast<int>(run.multicast.size()) && !run.multicast[tree].group.empty();
}

// Expects an index that hasGroup accepted. Growing the vector may move its entries, but once it is
// as long as multicast, later calls return the same object; toggleGroupMember relies on that while
// it holds the reference.
PanelTree& panelTreeOf(RunResult& run, int tree)
{
    if (run.shownTrees.size() < run.multicast.size())
        run.shownTrees.resize(run.multicast.size());
    return run.shownTrees[tree];
}

double costOf(const std::vector<TopologyLink>& links)
{
    double cost = 0.0;
    for (const TopologyLink& link : links)
        cost += link.weight;
    return cost;
}

// The members of each part of the network that holds any, each part's in
// draw order, the source's part first.
std::vector<std::vector<int>> membersByPart(const SpanningForest& forest, const MulticastOutcome& outcome)
{
    // The two vectors run in step: parts[i] holds the members of the part partIds[i]. With source
    // 4 and group 2, 4, 7, where 4 and 7 share a part, the result is {4, 7}, {2}.
    std::vector<std::vector<int>> parts;
    std::vector<int> partIds;
    const auto add = [&](int member) {
        const auto at = std::find(partIds.begin(), partIds.end(), forest.part[member]);
        if (at == partIds.end()) {
            partIds.push_back(forest.part[member]);
            parts.push_back({member});
            return;
        }
        std::vector<int>& part = parts[static_cast<std::size_t>(at - partIds.begin())];
        if (std::find(part.begin(), part.end(), member) == part.end())
            part.push_back(member);
    };
    add(outcome.source);
    for (int member : outcome.group)
        add(member);
    return parts;
}

// The tree of one kind other than the shared one over the run's network
// for the run's group: within each part that holds members, from the
// source in its own part and from the part's first member elsewhere.
std::vector<TopologyLink> treeOfKind(const RunResult& run, const MulticastOutcome& outcome, TreeKind kind)
{
    const LinkGraph graph = makeLinkGraph(run.network);
    DijkstraSearch search(graph);
    std::vector<TopologyLink> links;
    for (std::vector<int>& part : membersByPart(run.forest, outcome)) {
        // A lone member needs no link, so its part adds nothing to the tree or its cost.
        if (part.size() < 2)
            continue;
        std::vector<TopologyLink> joined;
        switch (kind) {
        case TreeKind::ShortestPath: {
            // The root is copied before the erase, after which front() would be the next member:
            // {4, 7, 9} gives root 4 and targets 7 and 9.
            const int root = part.front();
            part.erase(part.begin());
            joined = shortestPathTree(search, root, part);
            break;
        }
        case TreeKind::Approximate:
            joined = approximateSteinerTree(search, part);
            break;
        case TreeKind::Steiner:
            joined = exactSteinerTree(search, part);
            break;
        case TreeKind::Shared:
            break;
        }
        links.insert(links.end(), joined.begin(), joined.end());
    }
    return links;
}

// Builds the panel's tree of `kind` for the run's group; false when that
// kind cannot be had for it (the exact tree of a large group).
bool buildPanelTree(RunResult& run, int tree, TreeKind kind)
{
    const MulticastOutcome& outcome = run.multicast[tree];
    PanelTree& shown = panelTreeOf(run, tree);
    if (kind == TreeKind::Shared) {
        shown.kind = kind;
        shown.links.clear();
        shown.cost = sharedTreeCost(run.forest, outcome);
        return true;
    }
    if (kind == TreeKind::Steiner && static_cast<int>(outcome.group.size()) > exactSteinerMemberLimit)
        return false;
    // The tree is built in a local, so an exception leaves the panel's entry untouched.
    std::vector<TopologyLink> links;
    try {
        links = treeOfKind(run, outcome, kind);
    } catch (const ExactSteinerTooLarge&) {
        return false;
    } catch (const std::bad_alloc&) {
        return false;
    }
    shown.kind = kind;
    // The cost has to be summed before the next line moves the links away.
    shown.cost = costOf(links);
    shown.links = std::move(links);
    if (kind == TreeKind::Steiner)
        shown.steinerCost = shown.cost;
    return true;
}

TreeKind nextKind(TreeKind kind)
{
    return allTreeKinds[(treeIndex(kind) + 1) % treeKindCount];
}

void rewriteReport(RunResult& run, int tree)
{
    // File names count from 1: run 0 writes the report ending in _broadcast1.txt. Both lists are
    // cleared first, so afterwards they tell of this one write alone.
    const std::string name = run.report.reportBase + "_broadcast" + std::to_string(tree + 1) + ".txt";
    run.report.reportsWritten.clear();
    run.report.reportFailures.clear();
    if (std::string failure = replaceReport(name, shownTreeReportText(run, tree)); !failure.empty())
        run.report.reportFailures.push_back(std::move(failure));
    else
        run.report.reportsWritten.push_back(name);
}

}  // namespace

bool toggleGroupMember(RunResult& run, int tree, int node)
{
    if (!hasGroup(run, tree) || node < 0 || node >= run.forest.nodeCount)
        return false;
    // Works on a copy, so a refused removal leaves the run unchanged. A group of 3 may lose a
    // member, a group of 2 may not.
    std::vector<int> group = run.multicast[tree].group;
    const auto at = std::find(group.begin(), group.end(), node);
    if (at == group.end())
        group.push_back(node);
    else if (group.size() > 2)
        group.erase(at);
    else
        return false;
    run.multicast[tree] = groupOutcome(run.forest, std::move(group));
    PanelTree& shown = panelTreeOf(run, tree);
    // The exact cost belonged to the old group. It goes before the rebuild, which sets it anew if
    // the panel shows the exact tree.
    shown.steinerCost.reset();
    // The links held so far join the old group, so they must not stay when this kind cannot be
    // built; the shared tree can be built for any group.
    if (!buildPanelTree(run, tree, shown.kind))
        buildPanelTree(run, tree, TreeKind::Shared);
    rewriteReport(run, tree);
    return true;
}

bool cycleTreeKind(RunResult& run, int tree)
{
    if (!hasGroup(run, tree))
        return false;
    TreeKind kind = nextKind(panelTreeOf(run, tree).kind);
    // Kinds that cannot be built are passed over. The loop ends at the shared tree at the latest,
    // since building that one returns true.
    while (!buildPanelTree(run, tree, kind))
        kind = nextKind(kind);
    rewriteReport(run, tree);
    return true;
}

std::string shownTreeReportText(const RunResult& run, int tree)
{
    const MulticastOutcome& outcome = run.multicast[tree];
    if (tree >= static_cast<int>(run.shownTrees.size()) || run.shownTrees[tree].kind == TreeKind::Shared)
        return multicastReportText(run.forest, outcome);
    // Sorts a copy, so the panel's links keep their order and direction. Links 7-2, 5-3, 2-4 come
    // out as 2-4, 2-7, 3-5.
    std::vector<TopologyLink> links = run.shownTrees[tree].links;
    for (TopologyLink& link : links) {
        if (link.from > link.to)
            std::swap(link.from, link.to);
    }
    std::sort(links.begin(), links.end(), [](const TopologyLink& a, const TopologyLink& b) {
        return a.from != b.from ? a.from < b.from : a.to < b.to;
    });
    std::string text = multicastReportHead(outcome.group, outcome.source);
    for (const TopologyLink& link : links)
        appendEdgeLine(text, link.from, link.to, link.weight);
    return text;
}
