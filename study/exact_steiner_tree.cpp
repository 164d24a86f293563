#include "study/exact_steiner_tree.h"

#include <algorithm>
#include <array>
#include <bit>
#include <cmath>
#include <cstdint>
#include <functional>
#include <limits>
#include <memory>
#include <new>
#include <string>

#include "study/subset_splits.h"

namespace {

constexpr double unreached = std::numeric_limits<double>::infinity();

}  // namespace

std::size_t ExactSteinerTables::tableBytes(int reducedNodes, int members)
{
    // An entry per node and subset, and per subset its place and its words
    // (each an index, the bits and a count).
    const std::size_t subsets = std::size_t{1} << (members - 1);
    return static_cast<std::size_t>(reducedNodes) * subsets * sizeof(double) + blockSize * sizeof(double) +
           static_cast<std::size_t>((reducedNodes + 63) / 64) * subsets * 16 + subsets * 3 * sizeof(std::size_t);
}

std::size_t ExactSteinerTables::workerBytes(int nodeCount, std::size_t linkCount, int members)
{
    const std::size_t n = static_cast<std::size_t>(nodeCount) + 1;
    const std::size_t m = linkCount + 1;
    const std::size_t k = static_cast<std::size_t>(members);
    // Per node: the rows of distances to the members (the reducer's and the
    // programme's, single precision), the working row, bounds, marks, the
    // reducer's two sets of marks and the node arrays of its networks, and
    // the searches. Per link: the reducer's networks (the first, the trimmed
    // one, the second and the result held: their links, two arcs each and
    // chains), its lists of links, the heaps (an entry per arc at most) and
    // the programme's own arrays.
    const std::size_t perNode = 8 * k + 180;
    const std::size_t perLink = 4 * (16 + 2 * sizeof(LinkGraph::Arc) + 8) + 40 + 3 * 2 * 16 + 8;
    return tableBytes(nodeCount, members) + n * perNode + m * perLink + 8 * k * k;
}

std::size_t ExactSteinerTables::bytesHeld() const
{
    return (blocks.size() * blockSize + denseCost.capacity()) * sizeof(double) + work.capacity() * sizeof(double) +
           (rowStart.capacity() + rowWordBegin.capacity() + rowWordEnd.capacity()) * sizeof(std::size_t) +
           (wordIndex.capacity() + wordRank.capacity()) * sizeof(std::uint32_t) +
           (wordBits.capacity() + current.capacity()) * sizeof(std::uint64_t) +
           (memberDistance.capacity() + boundValue.capacity()) * sizeof(double) + nodeDistance.capacity() * sizeof(float) +
           boundStamp.capacity() * sizeof(std::uint32_t) + heap.capacity() * sizeof(heap[0]) + linkTaken.capacity();
}

void ExactSteinerTables::releaseLarge()
{
    if (blocks.size() * blockSize * sizeof(double) > (std::size_t{4} << 20))
        std::vector<std::unique_ptr<double[]>>().swap(blocks);
    ::releaseLarge(rowStart);
    ::releaseLarge(rowWordBegin);
    ::releaseLarge(rowWordEnd);
    ::releaseLarge(wordIndex);
    ::releaseLarge(wordBits);
    ::releaseLarge(wordRank);
    ::releaseLarge(current);
    ::releaseLarge(work);
    ::releaseLarge(nodeDistance);
    ::releaseLarge(boundStamp);
    ::releaseLarge(boundValue);
    ::releaseLarge(memberOf);
    ::releaseLarge(live);
    ::releaseLarge(heap);
    ::releaseLarge(inTree);
    ::releaseLarge(linkTaken);
    ::releaseLarge(sortedLinks);
    ::releaseLarge(parent);
    ::releaseLarge(setNodes);
    releaseLargeArrays(reduced);
}

namespace {

// What the exact trees may take of the memory available: three quarters,
// so that the rest of the process and of the machine keep room.
std::size_t usableMemory(std::size_t available) { return available / 4 * 3; }

}  // namespace

ExactSteinerThreads exactSteinerThreads(int nodeCount, std::size_t linkCount, int members, int wanted,
                                        std::size_t available)
{
    ExactSteinerThreads result{std::max(1, wanted), 0, available};
    if (members < 2)
        return result;
    result.bytesPerThread = ExactSteinerTables::workerBytes(nodeCount, linkCount, members);
    if (result.available > 0) {
        const std::size_t fit = usableMemory(result.available) / std::max<std::size_t>(1, result.bytesPerThread);
        result.threads = static_cast<int>(std::clamp<std::size_t>(fit, 1, static_cast<std::size_t>(result.threads)));
    }
    return result;
}

// One tree's dynamic programme over the tables.
struct ExactSteinerRun {
    ExactSteinerTables& t;
    const LinkGraph& graph;  // the reduced network
    const int n;
    const int members;  // the root is member members - 1
    const unsigned all;  // every member but the root
    double limit = unreached;
    bool dense = false;  // a place in each row for every node

    ExactSteinerRun(ExactSteinerTables& tables, int memberCount)
        : t(tables),
          graph(tables.reduced.graph),
          n(tables.reduced.graph.nodeCount),
          members(memberCount),
          all((1u << (memberCount - 1)) - 1)
    {
    }

    // A finished row holds only its finite entries, in node order, from
    // rowStart in the store of blocks, and the words of its set of finite
    // entries that are not empty: for each, its place among the row's 64-node
    // words, its bits and the row's finite entries before it. An entry's
    // place is the row's start plus those before it.
    // Where a row per node of every subset takes little memory, each row has
    // a place for every node instead, which is faster to reach.
    double stored(std::size_t at) const
    {
        if (dense)
            return t.denseCost[at];
        return t.blocks[at >> ExactSteinerTables::blockShift][at & (ExactSteinerTables::blockSize - 1)];
    }
    // The place of the entry in word `word` of a row that starts at start,
    // at bit `bit`, which is set.
    std::size_t placeIn(std::size_t start, std::size_t word, int bit) const
    {
        if (dense)
            return start + (static_cast<std::size_t>(t.wordIndex[word]) << 6) + static_cast<std::size_t>(bit);
        const std::uint64_t below = t.wordBits[word] & ((std::uint64_t{1} << bit) - 1);
        return start + t.wordRank[word] + static_cast<std::size_t>(std::popcount(below));
    }
    // The entry of a finished row; infinity where there is none.
    double entry(unsigned subset, int v) const
    {
        const auto first = t.wordIndex.begin() + static_cast<std::ptrdiff_t>(t.rowWordBegin[subset]);
        const auto last = t.wordIndex.begin() + static_cast<std::ptrdiff_t>(t.rowWordEnd[subset]);
        const auto at = std::lower_bound(first, last, static_cast<std::uint32_t>(v >> 6));
        if (at == last || *at != static_cast<std::uint32_t>(v >> 6))
            return unreached;
        const std::size_t word = static_cast<std::size_t>(at - t.wordIndex.begin());
        if ((t.wordBits[word] >> (v & 63) & 1) == 0)
            return unreached;
        return stored(placeIn(t.rowStart[subset], word, v & 63));
    }
    bool empty(unsigned subset) const { return t.rowWordBegin[subset] == t.rowWordEnd[subset]; }

    // Moves the working row's finite entries into the store and clears it.
    void finish(unsigned subset)
    {
        std::uint64_t* bits = t.current.data();
        double* costs = t.work.data();
        const std::size_t start = dense ? static_cast<std::size_t>(subset) * n : t.storedCount;
        t.rowStart[subset] = start;
        t.rowWordBegin[subset] = t.wordIndex.size();
        std::uint32_t count = 0;
        for (int w = 0; w < words; ++w) {
            if (bits[w] == 0)
                continue;
            t.wordIndex.push_back(static_cast<std::uint32_t>(w));
            t.wordBits.push_back(bits[w]);
            t.wordRank.push_back(count);
            for (std::uint64_t left = bits[w]; left != 0; left &= left - 1) {
                const int v = w * 64 + std::countr_zero(left);
                if (dense)
                    t.denseCost[start + v] = costs[v];
                else
                    store(costs[v]);
                costs[v] = unreached;
                ++count;
            }
            bits[w] = 0;
        }
        t.rowWordEnd[subset] = t.wordIndex.size();
    }

    void store(double value)
    {
        const std::size_t block = t.storedCount >> ExactSteinerTables::blockShift;
        while (block >= t.blocks.size()) {
            const std::size_t bytes = (t.blocks.size() + 1) * ExactSteinerTables::blockSize * sizeof(double);
            if (bytes > (std::size_t{64} << 20) && t.blocks.size() >= t.blocksChecked) {
                const std::size_t available = t.memoryAvailable ? t.memoryAvailable() : 0;
                if (available > 0 && bytes > usableMemory(available))
                    throw std::bad_alloc();
                t.blocksChecked = t.blocks.size() + 64;  // the next look after 32 MiB more
            }
            t.blocks.push_back(std::make_unique<double[]>(ExactSteinerTables::blockSize));
        }
        t.blocks[block][t.storedCount & (ExactSteinerTables::blockSize - 1)] = value;
        ++t.storedCount;
    }
    // A member's distances to the members.
    const double* distanceRow(int member) const { return &t.memberDistance[static_cast<std::size_t>(member) * members]; }

    const int words = (n + 63) / 64;  // of a row's set of finite entries
    unsigned boundSubset = 0;         // what boundAt is for
    unsigned boundRest = 0;
    double boundTree = 0.0;
    std::uint32_t boundStamp = 0;
    double reach = unreached;       // the row's cheapest entry at a member outside its subset, or the root
    double reachLimit = unreached;  // and a little more

    // Dijkstra over the reduced network from the given nodes' costs, to the
    // nodes keep(node, cost) allows. It starts only from the nodes that
    // lower a neighbour: one that lowers none never will, as its own cost
    // never falls unless the search reaches it.
    template <class Keep>
    void extend(double* costs, std::span<const int> starts, Keep keep)
    {
        if (n <= 64) {
            extendSmall(costs, starts, keep);
            return;
        }
        const auto later = std::greater<>();
        t.heap.clear();
        for (int v : starts) {
            for (int a = graph.arcStart[v]; a < graph.arcStart[v + 1]; ++a) {
                const double candidate = costs[v] + graph.arcs[a].weight;
                if (candidate < costs[graph.arcs[a].to] && keep(graph.arcs[a].to, candidate)) {
                    t.heap.emplace_back(costs[v], v);
                    break;
                }
            }
        }
        std::make_heap(t.heap.begin(), t.heap.end(), later);
        while (!t.heap.empty()) {
            std::pop_heap(t.heap.begin(), t.heap.end(), later);
            const auto [d, v] = t.heap.back();
            t.heap.pop_back();
            if (d > costs[v])
                continue;
            for (int a = graph.arcStart[v]; a < graph.arcStart[v + 1]; ++a) {
                const LinkGraph::Arc& arc = graph.arcs[a];
                const double candidate = d + arc.weight;
                if (candidate < costs[arc.to] && keep(arc.to, candidate)) {
                    costs[arc.to] = candidate;
                    t.heap.emplace_back(candidate, arc.to);
                    std::push_heap(t.heap.begin(), t.heap.end(), later);
                }
            }
        }
    }

    // The same on a reduced network of at most 64 nodes: the nodes still to
    // settle are a set of bits, and the next is the cheapest of them.
    template <class Keep>
    void extendSmall(double* costs, std::span<const int> starts, Keep keep)
    {
        std::uint64_t open = 0;
        for (int v : starts) {
            for (int a = graph.arcStart[v]; a < graph.arcStart[v + 1]; ++a) {
                const double candidate = costs[v] + graph.arcs[a].weight;
                if (candidate < costs[graph.arcs[a].to] && keep(graph.arcs[a].to, candidate)) {
                    open |= std::uint64_t{1} << v;
                    break;
                }
            }
        }
        while (open != 0) {
            int v = std::countr_zero(open);
            for (std::uint64_t left = open & (open - 1); left != 0; left &= left - 1) {
                const int u = std::countr_zero(left);
                if (costs[u] < costs[v])
                    v = u;
            }
            open &= ~(std::uint64_t{1} << v);
            const double d = costs[v];
            for (int a = graph.arcStart[v]; a < graph.arcStart[v + 1]; ++a) {
                const LinkGraph::Arc& arc = graph.arcs[a];
                const double candidate = d + arc.weight;
                if (candidate < costs[arc.to] && keep(arc.to, candidate)) {
                    costs[arc.to] = candidate;
                    open |= std::uint64_t{1} << arc.to;
                }
            }
        }
    }

    // The row's entries within the limit, extended; its set of finite
    // entries kept up to date.
    void extendRow()
    {
        double* costs = t.work.data();
        std::uint64_t* bits = t.current.data();
        t.live.clear();
        for (int w = 0; w < words; ++w)
            for (std::uint64_t left = bits[w]; left != 0; left &= left - 1)
                t.live.push_back(w * 64 + std::countr_zero(left));
        setReach(costs, bits);
        extend(costs, t.live, [&](int v, double cost) {
            if (cost > reachLimit || cost + boundAt(v) > limit)
                return false;
            bits[v >> 6] |= std::uint64_t{1} << (v & 63);
            if (cost < reach && outside(v)) {
                reach = cost;
                reachLimit = reach * (1.0 + 1e-12);
            }
            return true;
        });
        dropBeyondReach(costs, bits);
    }

    // Whether reduced node v is a member outside the current subset, or the root.
    bool outside(int v) const
    {
        const int m = t.memberOf[v];
        return m >= 0 && (m == members - 1 || (boundRest >> m & 1) != 0);
    }

    // An entry (S, v) of an optimal tree (the part of it that holds S and
    // v, while the rest joins v to the members outside S and the root)
    // costs no more than the cheapest entry (S, r) at such a member r: the
    // optimum is at least (S, v) plus a tree over those members, and at
    // most that tree plus (S, r). So the row's entries beyond its cheapest
    // one at a member outside the subset are left out (a little beyond, so
    // that rounding never cuts off one that costs the same).
    void setReach(const double* costs, const std::uint64_t* bits)
    {
        reach = unreached;
        for (unsigned rest = boundRest | (1u << (members - 1)); rest != 0; rest &= rest - 1) {
            const int node = t.reduced.member[std::countr_zero(rest)];
            if ((bits[node >> 6] >> (node & 63) & 1) != 0)
                reach = std::min(reach, costs[node]);
        }
        reachLimit = reach * (1.0 + 1e-12);
    }

    void dropBeyondReach(double* costs, std::uint64_t* bits) const
    {
        if (reach == unreached)
            return;
        for (int w = 0; w < words; ++w) {
            for (std::uint64_t left = bits[w]; left != 0; left &= left - 1) {
                const int v = w * 64 + std::countr_zero(left);
                if (costs[v] > reachLimit) {
                    costs[v] = unreached;
                    bits[w] &= ~(std::uint64_t{1} << (v & 63));
                }
            }
        }
    }

    // Each member's distances to the reduced nodes, a row per node (for
    // lower bounds only, so in single precision rounded down), and between
    // the members; one search per member in the working row.
    void memberDistances()
    {
        t.nodeDistance.resize(static_cast<std::size_t>(n) * members);
        t.memberDistance.resize(static_cast<std::size_t>(members) * members);
        double* distance = t.work.data();
        for (int m = 0; m < members; ++m) {
            const int start = t.reduced.member[m];
            distance[start] = 0.0;
            extend(distance, std::span<const int>(&start, 1), [](int, double) { return true; });
            for (int other = 0; other < members; ++other)
                t.memberDistance[static_cast<std::size_t>(m) * members + other] = distance[t.reduced.member[other]];
            for (int v = 0; v < n; ++v) {
                float lower = static_cast<float>(distance[v]);
                if (lower > distance[v])
                    lower = std::nextafter(lower, -std::numeric_limits<float>::infinity());
                t.nodeDistance[static_cast<std::size_t>(v) * members + m] = lower;
                distance[v] = unreached;
            }
        }
    }

    // The limit: a little below the cost of the cheapest tree known (so
    // that entries of trees that cost no less are left out, while rounding
    // never cuts off a cheaper tree's), or a little above the cost of a tree
    // over the members' shortest paths (Prim on their distances), where that
    // is lower (no optimum is then cut off). When the programme then finds
    // no tree, the tree known is an optimum.
    void setLimit()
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
            const double* distance = distanceRow(next);
            for (int i = 0; i < members; ++i)
                nearest[i] = std::min(nearest[i], distance[i]);
        }
        limit = std::min(knownTree() * (1.0 - 1e-13), total * (1.0 + 1e-9));
    }

    // The reduced links by weight, for Kruskal.
    void sortLinks()
    {
        t.sortedLinks.resize(graph.links.size());
        for (std::size_t i = 0; i < graph.links.size(); ++i)
            t.sortedLinks[i] = static_cast<int>(i);
        std::stable_sort(t.sortedLinks.begin(), t.sortedLinks.end(),
                         [&](int a, int b) { return graph.links[a].weight < graph.links[b].weight; });
    }

    // Trees grown from a member by the shortest path to the nearest member
    // not yet in it, until all are (Takahashi and Matsuyama), from each
    // member in turn for groups of 8 or more on small reduced networks (where
    // the programme's work outweighs that of the searches), else from the
    // last one; each then made a minimum spanning tree of the nodes it holds,
    // its non-member leaves cut off. The cheapest one's cost; its reduced
    // links in t.knownTree.
    double knownTree()
    {
        sortLinks();
        DijkstraSearch search(graph);
        std::vector<char>& inTree = t.inTree;
        std::vector<int> tree, outside, links;
        double best = unreached;
        const int firstRoot = n <= 64 && members >= 8 ? 0 : members - 1;
        for (int root = members - 1; root >= firstRoot; --root) {
            inTree.assign(n, 0);
            tree.assign(1, t.reduced.member[root]);
            inTree[tree[0]] = 1;
            outside.clear();
            for (int m = 0; m < members; ++m)
                if (m != root)
                    outside.push_back(t.reduced.member[m]);
            while (!outside.empty()) {
                const int reached = search.nearestTarget(tree, outside);
                if (reached < 0)
                    return unreached;
                for (int v = reached; !inTree[v]; v = graph.arcs[search.viaArc[v]].from) {
                    inTree[v] = 1;
                    tree.push_back(v);
                }
                std::erase_if(outside, [&](int member) { return inTree[member] != 0; });
            }
            const double cost = spanningTreeOf(inTree, links);
            if (cost < best) {
                best = cost;
                t.knownTree = links;
            }
        }
        return best;
    }

    // Kruskal's minimum spanning tree of the marked nodes' part of the
    // reduced network (they are connected), then its non-member leaves cut
    // off until none is left: its cost, its links in `links`.
    double spanningTreeOf(const std::vector<char>& marked, std::vector<int>& links)
    {
        std::vector<int>& parent = t.parent;
        parent.resize(n);
        for (int v = 0; v < n; ++v)
            parent[v] = v;
        const auto root = [&parent](int v) {
            while (parent[v] != v) {
                parent[v] = parent[parent[v]];
                v = parent[v];
            }
            return v;
        };
        links.clear();
        for (int i : t.sortedLinks) {
            const TopologyLink& link = graph.links[i];
            if (!marked[link.from] || !marked[link.to])
                continue;
            const int a = root(link.from), b = root(link.to);
            if (a != b) {
                parent[a] = b;
                links.push_back(i);
            }
        }
        std::vector<int>& degree = t.parent;  // the union-find is done with
        std::fill(degree.begin(), degree.end(), 0);
        for (int i : links) {
            ++degree[graph.links[i].from];
            ++degree[graph.links[i].to];
        }
        for (int m : t.reduced.member)
            degree[m] += n;  // never a leaf to cut
        for (bool cut = true; cut;) {
            cut = false;
            std::erase_if(links, [&](int i) {
                const TopologyLink& link = graph.links[i];
                if (degree[link.from] != 1 && degree[link.to] != 1)
                    return false;
                --degree[link.from];
                --degree[link.to];
                cut = true;
                return true;
            });
        }
        double cost = 0.0;
        for (int i : links)
            cost += graph.links[i].weight;
        return cost;
    }

    // The cheapest tree over the members' distances for each set of
    // members outside a subset, with the root (Prim).
    void spanningTrees()
    {
        t.outsideTree.assign(all + 1, 0.0);
        std::vector<int> outside;
        std::vector<double> nearest;
        for (unsigned subset = 0; subset <= all; ++subset) {
            outside.assign(1, members - 1);
            for (unsigned rest = all & ~subset; rest != 0; rest &= rest - 1)
                outside.push_back(std::countr_zero(rest));
            const std::size_t count = outside.size();
            nearest.assign(count, unreached);
            nearest[0] = 0.0;
            double total = 0.0;
            for (std::size_t joined = 0; joined < count; ++joined) {
                std::size_t next = joined;
                for (std::size_t i = joined + 1; i < count; ++i)
                    if (nearest[i] < nearest[next])
                        next = i;
                std::swap(outside[joined], outside[next]);
                std::swap(nearest[joined], nearest[next]);
                total += nearest[joined];
                const double* distance = distanceRow(outside[joined]);
                for (std::size_t i = joined + 1; i < count; ++i)
                    nearest[i] = std::min(nearest[i], distance[outside[i]]);
            }
            t.outsideTree[subset] = total;
        }
    }

    // A lower bound per node v on the cheapest tree that joins v to the
    // members outside a subset and the root (the set T): the largest
    // distance from v to one of them, and half of v's two shortest
    // distances into T plus the cheapest tree over T's distances (twice an
    // optimum is a closed walk through v and T, which holds a path over T).
    void setBound(unsigned subset)
    {
        boundSubset = subset;
        boundRest = all & ~subset;
        boundTree = t.outsideTree[subset];
        ++boundStamp;
    }

    double boundAt(int v)
    {
        if (t.boundStamp[v] == boundStamp)
            return t.boundValue[v];
        const float* d = &t.nodeDistance[static_cast<std::size_t>(v) * members];
        double largest = d[members - 1], first = largest, second = unreached;
        for (unsigned left = boundRest; left != 0; left &= left - 1) {
            const double x = d[std::countr_zero(left)];
            largest = std::max(largest, x);
            second = std::min(second, std::max(first, x));
            first = std::min(first, x);
        }
        const double bound = boundRest == 0 ? largest : std::max(largest, 0.5 * (first + second + boundTree));
        t.boundStamp[v] = boundStamp;
        t.boundValue[v] = bound;
        return bound;
    }

    // Cheapest ways to hold the subset at each node as two smaller trees
    // meeting there, over the nodes where both are finite; then those over
    // the limit left out.
    void merge(unsigned subset)
    {
        double* costs = t.work.data();
        std::uint64_t* bits = t.current.data();
        forEachSplit(subset, [&](unsigned side) {
            const unsigned other = subset ^ side;
            if (empty(side) || empty(other))
                return false;
            const std::size_t sideStart = t.rowStart[side];
            const std::size_t otherStart = t.rowStart[other];
            std::size_t i = t.rowWordBegin[side], j = t.rowWordBegin[other];
            const std::size_t iEnd = t.rowWordEnd[side], jEnd = t.rowWordEnd[other];
            while (i < iEnd && j < jEnd) {
                const std::uint32_t w = t.wordIndex[i];
                if (w != t.wordIndex[j]) {
                    if (w < t.wordIndex[j])
                        ++i;
                    else
                        ++j;
                    continue;
                }
                const std::uint64_t both = t.wordBits[i] & t.wordBits[j];
                bits[w] |= both;
                for (std::uint64_t left = both; left != 0; left &= left - 1) {
                    const int bit = std::countr_zero(left);
                    const double a = stored(placeIn(sideStart, i, bit));
                    const double b = stored(placeIn(otherStart, j, bit));
                    const int v = static_cast<int>(w) * 64 + bit;
                    costs[v] = std::min(costs[v], a + b);
                }
                ++i;
                ++j;
            }
            return false;
        });
        setReach(costs, bits);
        for (int w = 0; w < words; ++w) {
            for (std::uint64_t left = bits[w]; left != 0; left &= left - 1) {
                const int v = w * 64 + std::countr_zero(left);
                if (costs[v] > reachLimit || costs[v] + boundAt(v) > limit) {
                    costs[v] = unreached;
                    bits[w] &= ~(std::uint64_t{1} << (v & 63));
                }
            }
        }
    }

    bool solve()
    {
        // The entries are looked at as their blocks fill: a table that the
        // system could only promise and not keep would end the process later,
        // so one larger than most of the memory available is refused.
        const std::size_t subsets = std::size_t{1} << (members - 1);
        dense = (static_cast<std::size_t>(n) << (members - 1)) <= t.denseEntries;
        t.work.assign(n, unreached);
        if (dense)
            t.denseCost.resize(static_cast<std::size_t>(n) << (members - 1));
        t.rowStart.assign(subsets, 0);
        t.rowWordBegin.assign(subsets, 0);
        t.rowWordEnd.assign(subsets, 0);
        t.wordIndex.clear();
        t.wordBits.clear();
        t.wordRank.clear();
        t.current.assign(words, 0);
        t.storedCount = 0;
        t.blocksChecked = 0;
        t.boundStamp.assign(n, 0);
        t.memberOf.assign(n, -1);
        for (int m = 0; m < members; ++m)
            t.memberOf[t.reduced.member[m]] = m;
        t.boundValue.resize(n);
        memberDistances();
        setLimit();
        spanningTrees();
        for (int i = 0; i + 1 < members; ++i) {
            const unsigned subset = 1u << i;
            const int node = t.reduced.member[i];
            t.work[node] = 0.0;
            t.current[node >> 6] |= std::uint64_t{1} << (node & 63);
            setBound(subset);
            extendRow();
            finish(subset);
        }
        for (unsigned subset = 3; subset <= all; ++subset) {
            if ((subset & (subset - 1)) == 0)
                continue;
            setBound(subset);
            merge(subset);
            extendRow();
            finish(subset);
        }
        return entry(all, t.reduced.member[members - 1]) < unreached;
    }

    // Every entry the tree needs is a member's own start (cost 0), a merge
    // of two smaller subsets at the same node, or the same subset one link
    // nearer; each was computed as exactly that sum from entries kept, so
    // the sum that gives the entry's value again is what made it. Weights
    // are positive, so every step reaches a smaller subset or a smaller cost.
    std::vector<TopologyLink> readBack(const LinkGraph& full)
    {
        t.linkTaken.resize(full.links.size(), 0);
        std::vector<TopologyLink> links;
        std::vector<int> taken;
        std::vector<std::pair<unsigned, int>> pending{{all, t.reduced.member[members - 1]}};
        while (!pending.empty()) {
            const unsigned subset = pending.back().first;
            const int node = pending.back().second;
            pending.pop_back();
            const double value = entry(subset, node);
            if (value == 0.0)
                continue;
            const bool merged = (subset & (subset - 1)) != 0 && forEachSplit(subset, [&](unsigned side) {
                if (entry(side, node) + entry(subset ^ side, node) != value)
                    return false;
                pending.emplace_back(side, node);
                pending.emplace_back(subset ^ side, node);
                return true;
            });
            if (merged)
                continue;
            int arc = graph.arcStart[node];
            while (arc < graph.arcStart[node + 1] && entry(subset, graph.arcs[arc].to) + graph.arcs[arc].weight != value)
                ++arc;
            if (arc == graph.arcStart[node + 1])
                throw std::logic_error("an exact Steiner tree entry that nothing made");
            expand(graph.arcs[arc].link, full, links, taken);
            pending.emplace_back(subset, graph.arcs[arc].to);
        }
        for (int link : taken)
            t.linkTaken[link] = 0;
        return links;
    }

    // The network's links of a reduced link's chain that are not yet in
    // links, added (and marked in linkTaken, their numbers in taken).
    void expand(int reducedLink, const LinkGraph& full, std::vector<TopologyLink>& links, std::vector<int>& taken)
    {
        for (int i = t.reduced.chainStart[reducedLink]; i < t.reduced.chainStart[reducedLink + 1]; ++i) {
            const int link = t.reduced.chainLinks[i];
            if (!t.linkTaken[link]) {
                t.linkTaken[link] = 1;
                taken.push_back(link);
                links.push_back(full.links[link]);
            }
        }
    }

    // Whether the spanning trees below are to be tried: the reduced network
    // has at most 64 nodes and few non-members, and they are asked for or
    // take less work than the merges by an estimate in steps: a merge step
    // per split of each subset at each node, against a link looked at per
    // set of non-members.
    bool spanningTreesChosen() const
    {
        const int others = n - members;
        if (n > 64 || others > ExactSteinerTables::spanningTreeNonMembers)
            return false;
        if (t.method != ExactSteinerMethod::Cheaper)
            return t.method == ExactSteinerMethod::SpanningTrees;
        const double merges = std::pow(3.0, members - 1) * n;
        const double trees = std::ldexp(static_cast<double>(graph.links.size()), others);
        return trees < merges;
    }

    // The cheapest tree as a minimum spanning tree: a minimum Steiner tree
    // costs at least a minimum spanning tree of the network its own nodes
    // span (its links are one spanning tree of it), and every such spanning
    // tree over the members and some non-members is a tree of the group;
    // so the cheapest over all sets of non-members is an optimum. A set in
    // which a non-member has fewer than two neighbours is left out (that
    // node would be a leaf, and the tree cheaper without it), as is one whose
    // tree already costs more than the best known before it is complete.
    std::vector<TopologyLink> spanningTreeSearch(const LinkGraph& full)
    {
        std::uint64_t memberSet = 0;
        for (int m : t.reduced.member)
            memberSet |= std::uint64_t{1} << m;
        std::vector<int> others;
        for (int v = 0; v < n; ++v)
            if ((memberSet >> v & 1) == 0)
                others.push_back(v);
        std::array<std::uint64_t, 64> neighbours{};
        for (const TopologyLink& link : graph.links) {
            neighbours[link.from] |= std::uint64_t{1} << link.to;
            neighbours[link.to] |= std::uint64_t{1} << link.from;
        }
        sortLinks();

        // A set of non-members is a number of others.size() bits; its nodes
        // are looked up for its low and its high half.
        const int bits = static_cast<int>(others.size());
        const int lowBits = bits / 2;
        const std::size_t lowCount = std::size_t{1} << lowBits;
        t.setNodes.assign(lowCount + (std::size_t{1} << (bits - lowBits)), 0);
        for (std::size_t s = 1; s < t.setNodes.size(); ++s) {
            const std::size_t base = s >= lowCount ? lowCount : 0;
            const std::size_t half = s - base;
            if (half == 0)
                continue;
            const int top = std::bit_width(half) - 1;
            t.setNodes[s] = t.setNodes[base + (half ^ (std::size_t{1} << top))] |
                            std::uint64_t{1} << others[top + (base != 0 ? lowBits : 0)];
        }
        double best = unreached;
        std::uint64_t bestNodes = 0;
        for (std::size_t s = std::size_t{1} << bits; s-- > 0;) {  // all non-members first: a bound at once
            const std::uint64_t nodes = memberSet | t.setNodes[s & (lowCount - 1)] | t.setNodes[lowCount + (s >> lowBits)];
            bool leaf = false;
            for (std::uint64_t left = nodes & ~memberSet; left != 0 && !leaf; left &= left - 1)
                leaf = std::popcount(neighbours[std::countr_zero(left)] & nodes) < 2;
            if (leaf)
                continue;
            const double cost = spanningTree(nodes, best, nullptr);
            if (cost < best) {
                best = cost;
                bestNodes = nodes;
            }
        }
        std::vector<int> chosen;
        if (spanningTree(bestNodes, unreached, &chosen) == unreached)
            throw std::logic_error("an exact Steiner tree that never reached its root");
        return expanded(chosen, full);
    }

    // The network's links of the reduced links.
    std::vector<TopologyLink> expanded(std::span<const int> reducedLinks, const LinkGraph& full)
    {
        t.linkTaken.resize(full.links.size(), 0);
        std::vector<TopologyLink> links;
        std::vector<int> taken;
        for (int reducedLink : reducedLinks)
            expand(reducedLink, full, links, taken);
        for (int link : taken)
            t.linkTaken[link] = 0;
        return links;
    }

    // Kruskal's minimum spanning tree of the nodes' part of the reduced
    // network, its links added to chosen when given; infinity when the nodes
    // are not connected there, or when it cannot cost less than bound (each
    // link still to come weighs at least as much as the last one taken).
    double spanningTree(std::uint64_t nodes, double bound, std::vector<int>* chosen) const
    {
        std::array<std::int8_t, 64> parent;
        for (std::uint64_t left = nodes; left != 0; left &= left - 1)
            parent[std::countr_zero(left)] = static_cast<std::int8_t>(std::countr_zero(left));
        const auto root = [&parent](int v) {
            while (parent[v] != v) {
                parent[v] = parent[parent[v]];
                v = parent[v];
            }
            return v;
        };
        int needed = std::popcount(nodes) - 1;
        double total = 0.0;
        const double cutoff = bound * (1.0 + 1e-12);  // rounding never cuts off an equal or cheaper tree
        for (std::size_t i = 0; i < t.sortedLinks.size() && needed > 0; ++i) {
            const TopologyLink& link = graph.links[t.sortedLinks[i]];
            if ((nodes >> link.from & 1) == 0 || (nodes >> link.to & 1) == 0)
                continue;
            const int a = root(link.from), b = root(link.to);
            if (a == b)
                continue;
            parent[a] = static_cast<std::int8_t>(b);
            total += link.weight;
            --needed;
            if (chosen)
                chosen->push_back(t.sortedLinks[i]);
            if (total + needed * link.weight > cutoff)
                return unreached;
        }
        return needed == 0 ? total : unreached;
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
    struct Release {
        ExactSteinerTables& tables;
        ~Release() { tables.releaseLarge(); }
    } release{tables};
    try {
        tables.reducer.reduce(search.graph, group, tables.reduced);
        if (memberCount == 1)
            return {};
        ExactSteinerRun run(tables, memberCount);
        if (run.spanningTreesChosen())
            return run.spanningTreeSearch(search.graph);
        if (!run.solve())
            return run.expanded(tables.knownTree, search.graph);  // no cheaper tree than the one known
        return run.readBack(search.graph);
    } catch (const std::bad_alloc&) {
        const int nodes = tables.reduced.graph.nodeCount;
        throw ExactSteinerTooLarge(
            "the exact Steiner tree of " + std::to_string(memberCount) + " members needs more memory than is free: " +
            std::to_string(ExactSteinerTables::tableBytes(nodes, memberCount) >> 20) + " MiB for its table over " +
            std::to_string(nodes) + " nodes left of the network's " + std::to_string(search.graph.nodeCount));
    }
}
