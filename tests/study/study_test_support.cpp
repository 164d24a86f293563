/*
 * Builds small networks and random member groups for tests, and works out reference answers by
 * slow, direct methods. The functions share no state, and randomness comes from the seed passed
 * in. The network builders end in topologyOf, which turns each link so that its lower end comes
 * first and sorts the links. isTreeOfGroup relies on that form, because it looks a tree's links up
 * by from, to and weight as they stand.
 */
#include "tests/study/study_test_support.h"

#include <algorithm>
#include <fstream>
#include <limits>
#include <numeric>
#include <random>
#include <set>
#include <stdexcept>
#include <utility>

#include "tests/support/node_parts.h"

namespace studytest {

// The links are taken by value because they are turned round and sorted in place before they move
// into the topology. A link given as 5-2 is stored as 2-5.
Topology topologyOf(int nodeCount, std::vector<TopologyLink> links)
{
    Topology topology;
    topology.nodeCount = nodeCount;
    topology.nodes.resize(nodeCount);
    for (TopologyLink& link : links)
        if (link.from > link.to)
            std::swap(link.from, link.to);
    std::sort(links.begin(), links.end(), [](const TopologyLink& a, const TopologyLink& b) {
        return a.from != b.from ? a.from < b.from : a.to < b.to;
    });
    topology.links = std::move(links);
    return topology;
}

Topology randomConnectedTopology(int nodeCount, int extraLinks, std::uint64_t seed, int largestWeight, bool halfUnits)
{
    std::mt19937_64 generator(seed);
    // Gives 0 to bound - 1, so bound must be positive. Tree links, extra links and weights draw
    // from the one generator, so changing the order of draws changes the network a seed stands
    // for.
    auto below = [&generator](int bound) { return static_cast<int>(generator() % static_cast<std::uint64_t>(bound)); };
    auto weight = [&] {
        const double w = 1 + below(largestWeight);
        return halfUnits ? w + 0.5 * below(2) : w;
    };
    std::set<std::pair<int, int>> pairs;
    std::vector<TopologyLink> links;
    std::vector<int> order(nodeCount);
    std::iota(order.begin(), order.end(), 0);
    std::shuffle(order.begin(), order.end(), generator);
    // Node i of the shuffled order is linked to one of the i nodes before it, which connects the
    // network with nodeCount - 1 links and no cycle.
    for (int i = 1; i < nodeCount; ++i) {
        const int a = order[i];
        const int b = order[below(i)];
        pairs.insert({std::min(a, b), std::max(a, b)});
        links.push_back({a, b, weight()});
    }
    // Without this cap the loop would not end once every pair is linked. Five nodes have 10 pairs
    // and the tree takes 4, so at most 6 extra links are added however many are asked for.
    const long possible = static_cast<long>(nodeCount) * (nodeCount - 1) / 2;
    for (int added = 0; added < extraLinks && static_cast<long>(pairs.size()) < possible;) {
        const int a = below(nodeCount);
        const int b = below(nodeCount);
        if (a == b || !pairs.insert({std::min(a, b), std::max(a, b)}).second)
            continue;
        links.push_back({a, b, weight()});
        ++added;
    }
    return topologyOf(nodeCount, std::move(links));
}

Topology bundledNetwork()
{
    std::ifstream in(NODVAREL_EXAMPLE_FILE);
    int n = 0;
    if (!(in >> n))
        throw std::runtime_error("cannot read " NODVAREL_EXAMPLE_FILE);
    std::vector<TopologyLink> links;
    for (int i = 0; i < n; ++i) {
        // The whole row is read to keep the stream in step, but an entry counts only above the
        // diagonal, so a link listed in both halves of the matrix is added once.
        for (int j = 0; j < n; ++j) {
            double w = 0.0;
            in >> w;
            if (j > i && w >= 0.5 && w < 999999)
                links.push_back({i, j, w});
        }
    }
    return topologyOf(n, std::move(links));
}

// A tree that is not empty needs a group that is not empty, since group[0] is the node the others
// are compared with. One member and no links pass.
testing::AssertionResult isTreeOfGroup(const Topology& topology, std::span<const TopologyLink> tree,
                                       std::span<const int> group)
{
    std::set<std::pair<int, int>> seen;
    NodeParts pieces(topology.nodeCount);
    std::vector<int> degree(topology.nodeCount, 0);
    std::set<int> nodes(group.begin(), group.end());
    for (const TopologyLink& link : tree) {
        const auto known = std::find_if(topology.links.begin(), topology.links.end(), [&](const TopologyLink& l) {
            return l.from == link.from && l.to == link.to && l.weight == link.weight;
        });
        if (known == topology.links.end())
            return testing::AssertionFailure() << "link " << link.from << "-" << link.to << " is not in the network";
        // Comes before the cycle test, which would also refuse a repeated link but with a less
        // exact message.
        if (!seen.insert({link.from, link.to}).second)
            return testing::AssertionFailure() << "link " << link.from << "-" << link.to << " appears twice";
        if (!pieces.join(link.from, link.to))
            return testing::AssertionFailure() << "link " << link.from << "-" << link.to << " closes a cycle";
        ++degree[link.from];
        ++degree[link.to];
        nodes.insert(link.from);
        nodes.insert(link.to);
    }
    // Members that no link touches are in this set too, so they are caught here as pieces of their
    // own.
    for (int node : nodes)
        if (pieces.of(node) != pieces.of(group[0]))
            return testing::AssertionFailure() << "node " << node << " is not connected to member " << group[0];
    for (int node : nodes)
        if (degree[node] == 1 && std::find(group.begin(), group.end(), node) == group.end())
            return testing::AssertionFailure() << "leaf " << node << " is not a member";
    return testing::AssertionSuccess();
}

double bruteForceSteinerCost(const Topology& topology, std::span<const int> group)
{
    std::vector<char> member(topology.nodeCount, 0);
    for (int m : group)
        member[m] = 1;
    std::vector<int> others;
    for (int v = 0; v < topology.nodeCount; ++v)
        if (!member[v])
            others.push_back(v);
    std::vector<TopologyLink> ranked = topology.links;
    std::sort(ranked.begin(), ranked.end(),
              [](const TopologyLink& a, const TopologyLink& b) { return a.weight < b.weight; });

    double best = std::numeric_limits<double>::infinity();
    // Each bit of chosen stands for one node of others: 14 nodes and 6 members leave 8 others and
    // 256 subsets. The work doubles with each further node, and others must stay smaller than the
    // bit width of unsigned long.
    for (unsigned long chosen = 0; chosen < (1ul << others.size()); ++chosen) {
        std::vector<char> inside = member;
        // Counts the group's entries, so the members must be distinct; a repeated one would make
        // the target of count - 1 links unreachable.
        int count = static_cast<int>(group.size());
        for (std::size_t i = 0; i < others.size(); ++i) {
            if (chosen >> i & 1) {
                inside[others[i]] = 1;
                ++count;
            }
        }
        NodeParts pieces(topology.nodeCount);
        double cost = 0.0;
        int joined = 0;
        // Kruskal's algorithm: the links come in rising weight, and join refuses one whose ends
        // are already connected.
        for (const TopologyLink& link : ranked) {
            if (inside[link.from] && inside[link.to] && pieces.join(link.from, link.to)) {
                cost += link.weight;
                ++joined;
            }
        }
        if (joined == count - 1)
            best = std::min(best, cost);
    }
    return best;
}

std::vector<double> referenceDistances(const Topology& topology, int source)
{
    std::vector<double> distance(topology.nodeCount, std::numeric_limits<double>::infinity());
    distance[source] = 0.0;
    // Passes go on until one changes nothing, which negative weights could prevent. An unreachable
    // node stays at infinity, since infinity plus a weight is not less than infinity.
    for (bool changed = true; changed;) {
        changed = false;
        for (const TopologyLink& link : topology.links) {
            for (auto [a, b] : {std::pair{link.from, link.to}, std::pair{link.to, link.from}}) {
                if (distance[a] + link.weight < distance[b]) {
                    distance[b] = distance[a] + link.weight;
                    changed = true;
                }
            }
        }
    }
    return distance;
}

std::vector<int> randomGroup(int nodeCount, int k, std::uint64_t seed)
{
    std::mt19937_64 generator(seed);
    std::vector<int> nodes(nodeCount);
    std::iota(nodes.begin(), nodes.end(), 0);
    std::shuffle(nodes.begin(), nodes.end(), generator);
    // k must not exceed nodeCount, or resize would fill the group up with zeros, repeating node 0.
    nodes.resize(k);
    return nodes;
}

double sumOfWeights(std::span<const TopologyLink> links)
{
    double sum = 0.0;
    for (const TopologyLink& link : links)
        sum += link.weight;
    return sum;
}

}  // namespace studytest
