#include <algorithm>
#include <utility>

#include "network/eccentricity.h"
#include "network/multicast_run.h"

namespace {

// The kept edges as a small tree of their own: nodes renumbered 0 .. m - 1
// in the order the edges name them, neighbours in compressed rows, so that
// the walks stay in a few kilobytes however large the network.
class KeptTree {
public:
    KeptTree(const SpanningForest& forest, std::span<const char> kept)
        : localOfNode(static_cast<std::size_t>(forest.nodeCount), -1)
    {
        std::vector<int> keptEdges;
        for (int e = 0; e < static_cast<int>(kept.size()); ++e) {
            if (kept[e])
                keptEdges.push_back(e);
        }
        auto number = [this](int node) {
            if (localOfNode[node] < 0) {
                localOfNode[node] = static_cast<int>(start.size());
                start.push_back(0);
            }
            return localOfNode[node];
        };
        for (int e : keptEdges) {
            ++start[number(forest.edges[e].from)];
            ++start[number(forest.edges[e].to)];
        }
        nodeCount = start.size();
        // Each node's count of edges becomes the start of its row.
        std::size_t sum = 0;
        for (int& row : start)
            row = static_cast<int>(std::exchange(sum, sum + static_cast<std::size_t>(row)));
        start.push_back(static_cast<int>(sum));
        neighbours.resize(sum);
        std::vector<int> next(start.begin(), start.end() - 1);
        for (int e : keptEdges) {
            const int a = localOfNode[forest.edges[e].from];
            const int b = localOfNode[forest.edges[e].to];
            neighbours[next[a]++] = {b, forest.edges[e].weight};
            neighbours[next[b]++] = {a, forest.edges[e].weight};
        }
        distance.assign(nodeCount, -1.0);
    }

    // The local number of a node, or -1 when no kept edge touches it.
    int localOf(int node) const { return localOfNode[node]; }

    // Exact distances from a local node to every local node it reaches,
    // summed from the start outward as the cost search sums them; -1 for
    // the others.
    const std::vector<double>& walkFrom(int local)
    {
        std::fill(distance.begin(), distance.end(), -1.0);
        distance[local] = 0.0;
        pending.assign(1, local);
        while (!pending.empty()) {
            const int node = pending.back();
            pending.pop_back();
            for (int i = start[node]; i < start[node + 1]; ++i) {
                const auto [next, weight] = neighbours[i];
                if (distance[next] >= 0)
                    continue;
                distance[next] = distance[node] + weight;
                pending.push_back(next);
            }
        }
        return distance;
    }

private:
    struct Neighbour {
        int node;
        double weight;
    };

    std::vector<int> localOfNode;  // per node of the forest
    std::size_t nodeCount = 0;
    std::vector<int> start;
    std::vector<Neighbour> neighbours;
    std::vector<double> distance;
    std::vector<int> pending;
};

}  // namespace

int chooseSource(const SpanningForest& forest, std::span<const char> kept, std::span<const int> group)
{
    KeptTree tree(forest, kept);
    std::vector<int> local(group.size());
    for (std::size_t i = 0; i < group.size(); ++i)
        local[i] = tree.localOf(group[i]);

    int source = -1;
    int bestReached = -1;
    double bestEccentricity = 0.0;
    for (std::size_t g = 0; g < group.size(); ++g) {
        int reached = 0;
        double eccentricity = 0.0;
        if (local[g] >= 0) {
            const std::vector<double>& distance = tree.walkFrom(local[g]);
            for (std::size_t h = 0; h < group.size(); ++h) {
                if (h == g || local[h] < 0 || distance[local[h]] < 0)
                    continue;
                ++reached;
                eccentricity = std::max(eccentricity, distance[local[h]]);
            }
        }
        if (reached > bestReached || (reached == bestReached && clearlyNearer(eccentricity, bestEccentricity))) {
            bestReached = reached;
            bestEccentricity = eccentricity;
            source = group[g];
        }
    }
    return source;
}
