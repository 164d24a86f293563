#include <algorithm>

#include "network/eccentricity.h"
#include "network/multicast_run.h"
#include "network/tree_distances.h"
#include "topology/link_rows.h"

namespace {

// The kept edges as a small tree of their own: nodes renumbered 0 .. m - 1
// in the order the edges name them, neighbours in compressed rows, so that
// the walks stay in a few kilobytes however large the network.
class KeptTree {
public:
    KeptTree(const SpanningForest& forest, std::span<const char> kept)
        : localOfNode(static_cast<std::size_t>(forest.nodeCount), -1)
    {
        int localCount = 0;
        auto number = [&](int node) {
            if (localOfNode[node] < 0)
                localOfNode[node] = localCount++;
            return localOfNode[node];
        };
        std::vector<TopologyLink> keptLinks;
        for (int e = 0; e < static_cast<int>(kept.size()); ++e) {
            if (kept[e])
                keptLinks.push_back({number(forest.edges[e].from), number(forest.edges[e].to), forest.edges[e].weight});
        }
        neighbours.resize(2 * keptLinks.size());
        start = linkRows(localCount, keptLinks, [&](int i, int atFrom, int atTo) {
            neighbours[atFrom] = {keptLinks[i].to, keptLinks[i].weight};
            neighbours[atTo] = {keptLinks[i].from, keptLinks[i].weight};
        });
    }

    // The local number of a node, or -1 when no kept edge touches it.
    int localOf(int node) const { return localOfNode[node]; }

    // Exact distances from a local node to every local node it reaches,
    // summed from the start outward as the cost search sums them;
    // unreachedDistance for the others.
    const std::vector<double>& walkFrom(int local)
    {
        walkTreeDistances(start, neighbours, local, distance, pending);
        return distance;
    }

private:
    std::vector<int> localOfNode;  // per node of the forest
    std::vector<int> start;
    std::vector<TreeNeighbour> neighbours;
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
                if (h == g || local[h] < 0 || distance[local[h]] == unreachedDistance)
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
