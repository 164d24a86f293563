/*
 * Shrinks a network for one group's minimum Steiner tree and records which full links each
 * remaining link stands for. reduceSteps calls reduceOnce to prune leaves and join chains,
 * keepUndetouredLinks to drop links that have a cheaper substitute, and, if any were dropped,
 * reduceOnce again on the rest. That second result is in the first one's numbers and is translated
 * back through its fullNode and chainLinks. The steps hand data on through member arrays such as
 * kept, keptLink and distance, so their order is fixed and one reducer can serve only one group at
 * a time.
 */
#include "study/steiner_reduction.h"

#include <algorithm>
#include <cmath>
#include <functional>
#include <limits>
#include <stdexcept>
#include <string>

// A mark is set when it equals stamp, so raising stamp clears seen, removed and isMember without
// touching every node. degree and reducedId keep old values, which does no harm because reduceOnce
// writes them for every node of the part before it reads them.
void SteinerReducer::Marks::resize(int nodeCount)
{
    if (static_cast<int>(seen.size()) != nodeCount) {
        seen.assign(nodeCount, 0);
        removed.assign(nodeCount, 0);
        isMember.assign(nodeCount, 0);
        degree.assign(nodeCount, 0);
        reducedId.assign(nodeCount, -1);
        // The increment below makes this 1, so the zeroes just assigned count as unset.
        stamp = 0;
    }
    if (++stamp == 0) {  // wrapped: start the marks afresh
        std::fill(seen.begin(), seen.end(), 0);
        std::fill(removed.begin(), removed.end(), 0);
        std::fill(isMember.begin(), isMember.end(), 0);
        stamp = 1;
    }
}

// The order of the steps matters: the pruning needs the degrees, the choice of nodes that stay
// needs the degrees after pruning, and the chain walk needs reducedId for the whole part. An empty
// group gives a reduction without nodes.
void SteinerReducer::reduceOnce(Marks& marks, const LinkGraph& full, std::span<const int> group,
                                SteinerReduction& out)
{
    marks.resize(full.nodeCount);
    std::vector<int>& seen = marks.seen;
    std::vector<int>& removed = marks.removed;
    std::vector<int>& isMember = marks.isMember;
    std::vector<int>& degree = marks.degree;
    std::vector<int>& reducedId = marks.reducedId;
    const int stamp = marks.stamp;
    for (int m : group) {
        if (m < 0 || m >= full.nodeCount)
            throw std::invalid_argument("a group member " + std::to_string(m) + " outside the network's " +
                                        std::to_string(full.nodeCount) + " nodes");
        if (isMember[m] == stamp)
            throw std::invalid_argument("node " + std::to_string(m) + " is in the group twice");
        isMember[m] = stamp;
    }

    // The part that holds the first member, and every node's degree there
    // (a link from a node to itself does not count).
    part.clear();
    if (!group.empty()) {
        part.push_back(group.front());
        seen[group.front()] = stamp;
    }
    // part is both the search's queue and its result. It grows inside the loop, hence the index
    // instead of an iterator.
    for (std::size_t i = 0; i < part.size(); ++i) {
        const int v = part[i];
        int d = 0;
        for (int a = full.arcStart[v]; a < full.arcStart[v + 1]; ++a) {
            const int w = full.arcs[a].to;
            if (w == v)
                continue;
            // Parallel links count one each, so the degree is a number of links, not of
            // neighbours.
            ++d;
            if (seen[w] != stamp) {
                seen[w] = stamp;
                part.push_back(w);
            }
        }
        degree[v] = d;
    }
    for (int m : group)
        if (seen[m] != stamp)
            throw std::invalid_argument("the members are not in one connected part");

    // Non-member leaves, until none is left.
    pending.clear();
    for (int v : part)
        if (degree[v] <= 1 && isMember[v] != stamp)
            pending.push_back(v);
    while (!pending.empty()) {
        const int v = pending.back();
        pending.pop_back();
        removed[v] = stamp;
        for (int a = full.arcStart[v]; a < full.arcStart[v + 1]; ++a) {
            const int w = full.arcs[a].to;
            if (w == v || removed[w] == stamp)
                continue;
            // Degrees only fall, so each passes 1 at most once and no node is queued twice. With a
            // member a and the path a - x - y, removing y takes x from 2 to 1, and x goes next; a
            // drops to 0 but is never queued.
            if (--degree[w] == 1 && isMember[w] != stamp)
                pending.push_back(w);
        }
    }

    // The nodes that stay: members and the nodes of any degree but two.
    out.fullNode.clear();
    for (int v : part) {
        // After the pruning a non-member has at least two links left. With exactly two it is the
        // inside of a chain; a member stays even then, because the tree has to hold it.
        const bool stays = removed[v] != stamp && (isMember[v] == stamp || degree[v] != 2);
        reducedId[v] = stays ? static_cast<int>(out.fullNode.size()) : -1;
        if (stays)
            out.fullNode.push_back(v);
    }
    out.member.clear();
    // Members always stay, so none of these is -1.
    for (int m : group)
        out.member.push_back(reducedId[m]);

    // The links between them: each chain walked from its end with the
    // lower number (a chain between two ends is found once from each end).
    links.clear();
    // One entry more than there are links, so the range of the last link has an end too.
    out.chainStart.assign(1, 0);
    out.chainLinks.clear();
    const int reducedCount = static_cast<int>(out.fullNode.size());
    for (int from = 0; from < reducedCount; ++from) {
        const int start = out.fullNode[from];
        for (int a = full.arcStart[start]; a < full.arcStart[start + 1]; ++a) {
            int node = full.arcs[a].to;
            if (node == start || removed[node] == stamp)
                continue;
            // The chain is written to out before its far end is known; this is where to cut back
            // if it is not kept.
            const std::size_t chainBegin = out.chainLinks.size();
            int cameBy = full.arcs[a].link;
            double weight = full.arcs[a].weight;
            out.chainLinks.push_back(cameBy);
            while (reducedId[node] < 0) {  // a non-member with two links that stay
                int next = full.arcStart[node];
                // Needs no bound on next: a node inside a chain has exactly two links that stay,
                // and one of them is cameBy. The test is on the link and not on the node it came
                // from, so two parallel links are told apart.
                while (full.arcs[next].link == cameBy || full.arcs[next].to == node ||
                       removed[full.arcs[next].to] == stamp)
                    ++next;
                cameBy = full.arcs[next].link;
                weight += full.arcs[next].weight;
                out.chainLinks.push_back(cameBy);
                node = full.arcs[next].to;
            }
            const int to = reducedId[node];
            // A chain between reduced nodes 0 and 2 is kept when walked from 0 and dropped when
            // walked from 2. Parallel chains between the same ends stay as separate links.
            if (to <= from) {  // found from the other end, or a loop
                out.chainLinks.resize(chainBegin);
                continue;
            }
            // Link and chain end are pushed together, so link i and chain i keep the same number.
            links.push_back({from, to, weight});
            out.chainStart.push_back(static_cast<int>(out.chainLinks.size()));
        }
    }
    out.graph = makeLinkGraph(reducedCount, links);
    releaseLarge(links);
}

// Each member's distances over graph, and the largest link on the path
// between each two members in the minimum spanning tree of the members'
// distances (Prim: a member joins by its link to one in the tree, whose
// path to every other member in the tree it extends).
void SteinerReducer::memberBottlenecks(const LinkGraph& graph, std::span<const int> members)
{
    // With greater, the standard heap functions put the smallest distance on top.
    const auto later = std::greater<>();
    const std::size_t n = static_cast<std::size_t>(graph.nodeCount);
    const std::size_t k = members.size();
    memberDistance.resize(n * k);
    distance.assign(n, std::numeric_limits<double>::infinity());
    for (std::size_t m = 0; m < k; ++m) {
        double* row = distance.data();
        row[members[m]] = 0.0;
        heap.assign(1, {0.0, members[m]});
        while (!heap.empty()) {
            std::pop_heap(heap.begin(), heap.end(), later);
            const auto [d, v] = heap.back();
            heap.pop_back();
            // An outdated entry: the node was reached by a shorter way after this one was pushed.
            if (d > row[v])
                continue;
            for (int a = graph.arcStart[v]; a < graph.arcStart[v + 1]; ++a) {
                const double candidate = d + graph.arcs[a].weight;
                if (candidate < row[graph.arcs[a].to]) {
                    row[graph.arcs[a].to] = candidate;
                    heap.emplace_back(candidate, graph.arcs[a].to);
                    std::push_heap(heap.begin(), heap.end(), later);
                }
            }
        }
        for (std::size_t v = 0; v < n; ++v) {
            float upper = static_cast<float>(row[v]);
            // The conversion to float may round down. A distance stored too low would lower the
            // bound in keepUndetouredLinks and could drop a link the optimum needs, so it is moved
            // up to the next float.
            if (upper < row[v])
                upper = std::nextafter(upper, std::numeric_limits<float>::infinity());
            memberDistance[m * n + v] = upper;
            // Leaves the row at infinity for the next member's search.
            row[v] = std::numeric_limits<double>::infinity();
        }
    }
    bottleneck.assign(k * k, 0.0);
    std::vector<double> nearest(k, std::numeric_limits<double>::infinity());
    std::vector<std::size_t> via(k, 0);
    std::vector<std::size_t> joined;
    std::vector<char> in(k, 0);
    // Makes member 0 the start of the tree, all others being at infinity.
    if (k > 0)
        nearest[0] = 0.0;
    for (std::size_t step = 0; step < k; ++step) {
        std::size_t next = k;
        // The test next == k accepts the first member left even at an infinite distance, so next
        // is a valid index afterwards.
        for (std::size_t i = 0; i < k; ++i)
            if (!in[i] && (next == k || nearest[i] < nearest[next]))
                next = i;
        in[next] = 1;
        for (std::size_t other : joined) {
            // The path to other runs through via[next]. Joining by a link of 5 to a member whose
            // largest link towards other is 3 gives 5; were that 8, it would give 8. For via[next]
            // itself the zero on the diagonal leaves the joining link alone.
            const double largest = std::max(bottleneck[via[next] * k + other], nearest[next]);
            bottleneck[next * k + other] = bottleneck[other * k + next] = largest;
        }
        joined.push_back(next);
        for (std::size_t i = 0; i < k; ++i) {
            const double d = memberDistance[next * n + members[i]];  // at least the distance: bottlenecks no lower
            if (!in[i] && d < nearest[i]) {
                nearest[i] = d;
                via[i] = next;
            }
        }
    }
}

// Keeps the links of first.graph that no cheaper path between their ends
// replaces (a search from one end, over the other links and no farther than
// the link's weight, that does not reach the other end sooner) and that are
// no dearer than the bound on their ends' bottleneck Steiner distance.
void SteinerReducer::keepUndetouredLinks(const LinkGraph& graph, std::span<const int> members)
{
    const auto later = std::greater<>();
    // Has to come before the searches below, as it uses distance and heap as well.
    memberBottlenecks(graph, members);
    const std::size_t n = static_cast<std::size_t>(graph.nodeCount);
    const std::size_t k = members.size();
    distance.assign(graph.nodeCount, std::numeric_limits<double>::infinity());
    kept.clear();
    keptLink.clear();
    for (std::size_t i = 0; i < graph.links.size(); ++i) {
        const TopologyLink& link = graph.links[i];
        // From link.from to a member i, along the tree to member j, on to link.to.
        double steinerDistance = std::numeric_limits<double>::infinity();
        // If link.from is 3 from member m, the largest tree link from m to j is 4 and link.to is 2
        // from j, the bound is 4: a link of 5 is dropped, one of 4 stays. A stretch that runs over
        // the link itself is at least as long as the link, so a link is not dropped on its own
        // account. Without members the bound stays infinite and drops nothing.
        for (std::size_t j = 0; j < k; ++j) {
            double toJ = std::numeric_limits<double>::infinity();
            for (std::size_t m = 0; m < k; ++m)
                toJ = std::min(toJ, std::max<double>(memberDistance[m * n + link.from], bottleneck[m * k + j]));
            steinerDistance = std::min(steinerDistance, std::max<double>(toJ, memberDistance[j * n + link.to]));
        }
        if (link.weight > steinerDistance * (1.0 + 1e-12))  // never for a difference of rounding
            continue;
        reached.clear();
        heap.clear();
        distance[link.from] = 0.0;
        reached.push_back(link.from);
        heap.emplace_back(0.0, link.from);
        bool detour = false;
        while (!heap.empty() && !detour) {
            std::pop_heap(heap.begin(), heap.end(), later);
            const auto [d, v] = heap.back();
            heap.pop_back();
            if (d > distance[v])
                continue;
            for (int a = graph.arcStart[v]; a < graph.arcStart[v + 1]; ++a) {
                const LinkGraph::Arc& arc = graph.arcs[a];
                const double candidate = d + arc.weight;
                // Both comparisons are strict. For a link of 5 a way of 2 + 3 is no detour and one
                // of 2 + 2 is, so of two equal parallel links neither removes the other.
                if (arc.link == static_cast<int>(i) || !(candidate < link.weight) || !(candidate < distance[arc.to]))
                    continue;
                if (arc.to == link.to) {
                    detour = true;
                    break;
                }
                // Still at infinity means first reached, so each node is listed once for the
                // reset.
                if (distance[arc.to] == std::numeric_limits<double>::infinity())
                    reached.push_back(arc.to);
                distance[arc.to] = candidate;
                heap.emplace_back(candidate, arc.to);
                std::push_heap(heap.begin(), heap.end(), later);
            }
        }
        // Resets only what this search touched, also after a detour was found. The next link's
        // search relies on every distance being infinite, and filling the whole array for each
        // link would cost far more.
        for (int v : reached)
            distance[v] = std::numeric_limits<double>::infinity();
        if (!detour) {
            kept.push_back(link);
            keptLink.push_back(static_cast<int>(i));
        }
    }
}

void releaseLargeArrays(SteinerReduction& r)
{
    releaseLarge(r.graph.links);
    releaseLarge(r.graph.arcStart);
    releaseLarge(r.graph.arcs);
    releaseLarge(r.fullNode);
    releaseLarge(r.chainStart);
    releaseLarge(r.chainLinks);
}

// The arrays are given back only here, since reduceSteps still needs first, second and keptLink
// while it translates the result.
void SteinerReducer::reduce(const LinkGraph& full, std::span<const int> group, SteinerReduction& out)
{
    reduceSteps(full, group, out);
    releaseLargeArrays(first);
    releaseLargeArrays(second);
    releaseLarge(links);
    releaseLarge(kept);
    releaseLarge(keptLink);
    releaseLarge(memberDistance);
    releaseLarge(distance);
    releaseLarge(heap);
    releaseLarge(part);
    releaseLarge(pending);
    releaseLarge(reached);
}

void SteinerReducer::reduceSteps(const LinkGraph& full, std::span<const int> group, SteinerReduction& out)
{
    reduceOnce(fullMarks, full, group, first);
    keepUndetouredLinks(first.graph, first.member);
    // Nothing was dropped, so first is the result and already speaks of the full network's nodes
    // and links. The swap avoids a copy and leaves out's old arrays to be reused.
    if (kept.size() == first.graph.links.size()) {
        std::swap(out, first);
        return;
    }
    // A link's number in trimmed is its place in kept, which keptLink turns back into its number
    // in first.graph.
    LinkGraph trimmed = makeLinkGraph(first.graph.nodeCount, kept);
    releaseLarge(kept);
    releaseLarge(first.graph.links);  // what the trimmed network and the chains need stays
    releaseLarge(first.graph.arcStart);
    releaseLarge(first.graph.arcs);
    // The group is given in first's node numbers, as trimmed uses them. Separate marks keep the
    // two node counts from forcing a new assignment of the arrays on every call.
    reduceOnce(reducedMarks, trimmed, first.member, second);
    trimmed = LinkGraph{};

    // The second reduction in the network's own numbers.
    out.graph = std::move(second.graph);
    out.member.clear();
    // These number the nodes of out.graph, which came from second, so they need no translation.
    for (int m : second.member)
        out.member.push_back(m);
    out.fullNode.clear();
    for (int v : second.fullNode)
        out.fullNode.push_back(first.fullNode[v]);
    out.chainStart.assign(1, 0);
    out.chainLinks.clear();
    // Each link is unfolded twice. If a chain of second is 4, 1, with keptLink[4] = 6 and
    // keptLink[1] = 2, and the chains of first are 10, 11 for link 6 and 3 for link 2, the result
    // is 10, 11, 3.
    for (std::size_t i = 0; i + 1 < second.chainStart.size(); ++i) {
        for (int c = second.chainStart[i]; c < second.chainStart[i + 1]; ++c) {
            const int firstLink = keptLink[second.chainLinks[c]];
            for (int f = first.chainStart[firstLink]; f < first.chainStart[firstLink + 1]; ++f)
                out.chainLinks.push_back(first.chainLinks[f]);
        }
        out.chainStart.push_back(static_cast<int>(out.chainLinks.size()));
    }
}
