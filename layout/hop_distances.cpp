#include "layout/hop_distances.h"

#include <algorithm>

void breadthFirstSearch(const LinkAdjacency& adjacency, int source, std::vector<int>& distances,
                        std::vector<int>& order)
{
    order.clear();
    if (distances[source] != unreachable)
        return;
    distances[source] = 0;
    order.push_back(source);
    for (std::size_t head = 0; head < order.size(); ++head) {
        const int node = order[head];
        for (int neighbour : adjacency.neighboursOf(node)) {
            if (distances[neighbour] == unreachable) {
                distances[neighbour] = distances[node] + 1;
                order.push_back(neighbour);
            }
        }
    }
}

HopDistanceMatrix::HopDistanceMatrix(const LinkAdjacency& connectedPart)
    : count(connectedPart.nodeCount()), hops(std::size_t(count) * std::size_t(count))
{
    std::vector<int> distances(count);
    std::vector<int> order;
    for (int from = 0; from < count; ++from) {
        std::fill(distances.begin(), distances.end(), unreachable);
        breadthFirstSearch(connectedPart, from, distances, order);
        std::copy(distances.begin(), distances.end(), hops.begin() + std::ptrdiff_t(from) * count);
    }
}
