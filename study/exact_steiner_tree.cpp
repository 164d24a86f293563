#include "study/exact_steiner_tree.h"

#include <algorithm>
#include <bit>
#include <limits>
#include <new>
#include <string>

namespace {

constexpr double unreached = std::numeric_limits<double>::infinity();
constexpr std::uint64_t emptyKey = ~std::uint64_t{0};
constexpr int subsetBits = 16;

std::uint64_t keyOf(int node, unsigned subset) { return static_cast<std::uint64_t>(node) << subsetBits | subset; }

}  // namespace

std::size_t ExactSteinerTables::bytesHeld() const
{
    std::size_t bytes = labels.capacity() * sizeof(Label) + queue.capacity() * sizeof(Queued) +
                        memberDistance.capacity() * sizeof(double) + linkTaken.capacity() +
                        heap.capacity() * sizeof(heap[0]);
    for (const auto& at : finalAt)
        bytes += at.capacity() * sizeof(at[0]);
    return bytes;
}

// One tree's search over the tables.
struct ExactSteinerRun {
    ExactSteinerTables& t;
    const LinkGraph& graph;  // the reduced network
    int members;             // k; the root is member k - 1
    unsigned all;            // the subset of every member but the root
    double limit = unreached;
    int shift = 64;

    ExactSteinerRun(ExactSteinerTables& tables, int memberCount)
        : t(tables), graph(tables.reduced.graph), members(memberCount), all((1u << (memberCount - 1)) - 1)
    {
    }

    void resetLabels(std::size_t size)
    {
        t.labels.assign(size, {emptyKey, unreached, -1, 0});
        t.labelCount = 0;
        shift = 64 - std::countr_zero(size);
    }

    std::size_t slotOf(std::uint64_t key) const
    {
        const std::size_t mask = t.labels.size() - 1;
        std::size_t slot = static_cast<std::size_t>((key * 0x9E3779B97F4A7C15ull) >> shift);
        while (t.labels[slot].key != key && t.labels[slot].key != emptyKey)
            slot = (slot + 1) & mask;
        return slot;
    }

    const ExactSteinerTables::Label* find(std::uint64_t key) const
    {
        const auto& label = t.labels[slotOf(key)];
        return label.key == key ? &label : nullptr;
    }

    ExactSteinerTables::Label& findOrAdd(std::uint64_t key)
    {
        std::size_t slot = slotOf(key);
        if (t.labels[slot].key == key)
            return t.labels[slot];
        if (2 * (t.labelCount + 1) > t.labels.size()) {
            std::vector<ExactSteinerTables::Label> old(2 * t.labels.size(), {emptyKey, unreached, -1, 0});
            old.swap(t.labels);
            shift = 64 - std::countr_zero(t.labels.size());
            for (const auto& label : old)
                if (label.key != emptyKey)
                    t.labels[slotOf(label.key)] = label;
            slot = slotOf(key);
        }
        ++t.labelCount;
        t.labels[slot].key = key;
        return t.labels[slot];
    }

    // The largest distance from v to a member outside subset or the root:
    // every tree that holds v and those members is at least that dear.
    double lowerBound(int v, unsigned subset) const
    {
        const double* d = &t.memberDistance[static_cast<std::size_t>(v) * members];
        double bound = d[members - 1];
        for (unsigned rest = all & ~subset; rest != 0; rest &= rest - 1)
            bound = std::max(bound, d[std::countr_zero(rest)]);
        return bound;
    }

    void offer(int v, unsigned subset, double cost, std::int32_t origin)
    {
        const double priority = cost + lowerBound(v, subset);
        if (priority > limit)
            return;
        ExactSteinerTables::Label& label = findOrAdd(keyOf(v, subset));
        if (label.final || !(cost < label.cost))
            return;
        label.cost = cost;
        label.origin = origin;
        t.queue.push_back({priority, cost, label.key});
        std::push_heap(t.queue.begin(), t.queue.end(),
                       [](const auto& a, const auto& b) { return a.priority > b.priority; });
    }

    void memberDistances()
    {
        const int n = graph.nodeCount;
        t.memberDistance.assign(static_cast<std::size_t>(n) * members, unreached);
        const auto later = std::greater<>();
        for (int m = 0; m < members; ++m) {
            auto at = [&](int v) -> double& { return t.memberDistance[static_cast<std::size_t>(v) * members + m]; };
            t.heap.clear();
            at(t.reduced.member[m]) = 0.0;
            t.heap.emplace_back(0.0, t.reduced.member[m]);
            while (!t.heap.empty()) {
                std::pop_heap(t.heap.begin(), t.heap.end(), later);
                const auto [d, v] = t.heap.back();
                t.heap.pop_back();
                if (d > at(v))
                    continue;
                for (int a = graph.arcStart[v]; a < graph.arcStart[v + 1]; ++a) {
                    const double candidate = d + graph.arcs[a].weight;
                    if (candidate < at(graph.arcs[a].to)) {
                        at(graph.arcs[a].to) = candidate;
                        t.heap.emplace_back(candidate, graph.arcs[a].to);
                        std::push_heap(t.heap.begin(), t.heap.end(), later);
                    }
                }
            }
        }
    }

    // A tree's cost over the members' shortest paths (Prim on their
    // distances), a little raised so that rounding never cuts off the
    // optimum's own labels.
    void upperBound()
    {
        std::vector<double> nearest(members, unreached);
        std::vector<char> joined(members, 0);
        nearest[0] = 0.0;
        double total = 0.0;
        for (int step = 0; step < members; ++step) {
            int next = -1;
            for (int i = 0; i < members; ++i)
                if (!joined[i] && (next < 0 || nearest[i] < nearest[next]))
                    next = i;
            joined[next] = 1;
            total += nearest[next];
            const int node = t.reduced.member[next];
            for (int i = 0; i < members; ++i)
                nearest[i] = std::min(nearest[i], t.memberDistance[static_cast<std::size_t>(node) * members + i]);
        }
        limit = total * (1.0 + 1e-9) + std::numeric_limits<double>::min();
    }

    // Makes labels final in order of priority until the root's label for
    // all members is; returns false when it never is.
    bool search()
    {
        const int n = graph.nodeCount;
        if (static_cast<int>(t.finalAt.size()) < n)
            t.finalAt.resize(n);
        for (int v = 0; v < n; ++v)
            t.finalAt[v].clear();
        t.queue.clear();
        resetLabels(std::bit_ceil(std::max<std::size_t>(1024, 4 * static_cast<std::size_t>(n))));
        for (int m = 0; m + 1 < members; ++m)
            offer(t.reduced.member[m], 1u << m, 0.0, -1);
        const int root = t.reduced.member[members - 1];
        const auto later = [](const auto& a, const auto& b) { return a.priority > b.priority; };
        while (!t.queue.empty()) {
            std::pop_heap(t.queue.begin(), t.queue.end(), later);
            const ExactSteinerTables::Queued item = t.queue.back();
            t.queue.pop_back();
            ExactSteinerTables::Label& label = t.labels[slotOf(item.key)];
            if (label.final || item.cost != label.cost)
                continue;  // made final already, or since lowered
            label.final = 1;
            const int v = static_cast<int>(item.key >> subsetBits);
            const unsigned subset = static_cast<unsigned>(item.key & ((1u << subsetBits) - 1));
            if (v == root && subset == all)
                return true;
            const double cost = item.cost;
            t.finalAt[v].push_back(static_cast<std::uint16_t>(subset));
            for (int a = graph.arcStart[v]; a < graph.arcStart[v + 1]; ++a)
                offer(graph.arcs[a].to, subset, cost + graph.arcs[a].weight, a);
            const unsigned rest = all & ~subset;
            if (rest == 0)
                continue;
            const std::vector<std::uint16_t>& finals = t.finalAt[v];
            if ((std::size_t{1} << std::popcount(rest)) < finals.size()) {
                for (unsigned other = rest; other != 0; other = (other - 1) & rest) {
                    const ExactSteinerTables::Label* partner = find(keyOf(v, other));
                    if (partner && partner->final)
                        offer(v, subset | other, cost + partner->cost, -2 - static_cast<std::int32_t>(other));
                }
            } else {
                for (std::size_t i = 0; i + 1 < finals.size(); ++i) {
                    const unsigned other = finals[i];
                    if ((other & subset) == 0)
                        offer(v, subset | other, cost + find(keyOf(v, other))->cost,
                              -2 - static_cast<std::int32_t>(other));
                }
            }
        }
        return false;
    }

    // The network's links of the tree, along the labels' origins.
    std::vector<TopologyLink> readBack(const LinkGraph& full)
    {
        t.linkTaken.resize(full.links.size(), 0);
        std::vector<TopologyLink> links;
        std::vector<int> taken;
        std::vector<std::uint64_t> pending{keyOf(t.reduced.member[members - 1], all)};
        while (!pending.empty()) {
            const std::uint64_t key = pending.back();
            pending.pop_back();
            const int v = static_cast<int>(key >> subsetBits);
            const unsigned subset = static_cast<unsigned>(key & ((1u << subsetBits) - 1));
            const std::int32_t origin = find(key)->origin;
            if (origin == -1)
                continue;  // a member's start
            if (origin < -1) {
                const unsigned other = static_cast<unsigned>(-2 - origin);
                pending.push_back(keyOf(v, other));
                pending.push_back(keyOf(v, subset ^ other));
                continue;
            }
            const LinkGraph::Arc& arc = graph.arcs[origin];
            for (int i = t.reduced.chainStart[arc.link]; i < t.reduced.chainStart[arc.link + 1]; ++i) {
                const int link = t.reduced.chainLinks[i];
                if (!t.linkTaken[link]) {
                    t.linkTaken[link] = 1;
                    taken.push_back(link);
                    links.push_back(full.links[link]);
                }
            }
            pending.push_back(keyOf(arc.from, subset));
        }
        for (int link : taken)
            t.linkTaken[link] = 0;
        return links;
    }
};

std::vector<TopologyLink> exactSteinerTree(DijkstraSearch& search, std::span<const int> group)
{
    ExactSteinerTables tables;
    return exactSteinerTree(search, group, tables);
}

std::vector<TopologyLink> exactSteinerTree(DijkstraSearch& search, std::span<const int> group,
                                           ExactSteinerTables& tables)
{
    const int memberCount = static_cast<int>(group.size());
    if (memberCount < 1 || memberCount > exactSteinerLargestGroup)
        throw std::invalid_argument("an exact Steiner tree needs 1 to " + std::to_string(exactSteinerLargestGroup) +
                                    " members, not " + std::to_string(memberCount));
    if (memberCount == 1)
        return {};
    try {
        tables.reducer.reduce(search.graph, group, tables.reduced);
        ExactSteinerRun run(tables, memberCount);
        run.memberDistances();
        run.upperBound();
        if (!run.search())
            throw std::logic_error("an exact Steiner tree search that never reached its root");
        return run.readBack(search.graph);
    } catch (const std::bad_alloc&) {
        throw ExactSteinerTooLarge("the exact Steiner tree of " + std::to_string(memberCount) +
                                   " members needs more memory than is available: " +
                                   std::to_string(tables.reduced.graph.nodeCount) + " nodes and " +
                                   std::to_string(tables.reduced.graph.links.size()) +
                                   " links after reduction, " + std::to_string(tables.labelCount) + " labels");
    }
}
