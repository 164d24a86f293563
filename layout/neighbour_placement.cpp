/*
 * Gives positions to nodes that have none, working outward from those already placed. A
 * breadth-first pass fixes the order and an offset for each new node, then each goes to the mean
 * of its placed neighbours plus that offset, and repeated rounds even the result out. Nodes with
 * no path to a placed one keep their position and stay unplaced.
 */
#include "layout/neighbour_placement.h"

#include <cmath>

namespace {

constexpr int smoothingRounds = 30;
constexpr double goldenAngle = 2.399963229728653;

}  // namespace

// Siblings lie on a spiral: rank 0 at one spacing, rank 3 at two. Adding the parent's number turns
// the spiral, so first children of different parents set off in different directions.
MapPoint siblingOffset(int parent, int rank, double spacing)
{
    const double angle = goldenAngle * (double(rank) + double(parent));
    const double reach = spacing * std::sqrt(double(rank) + 1.0);
    return {reach * std::cos(angle), reach * std::sin(angle)};
}

void placeNearNeighbours(const LinkAdjacency& adjacency, std::vector<MapPoint>& positions, std::vector<char>& placed,
                         double spacing)
{
    const int nodeCount = adjacency.nodeCount();
    std::vector<int> order;  // nodes placed here, in breadth-first order
    std::vector<MapPoint> offsets(nodeCount, MapPoint{0.0, 0.0});
    std::vector<int> childrenFound(nodeCount, 0);
    // Kept apart from placed, which may only be set once a node has a position; otherwise the
    // means would take in positions not yet computed.
    std::vector<char> reached(placed.begin(), placed.end());
    std::vector<int> frontier;
    for (int node = 0; node < nodeCount; ++node)
        if (placed[node])
            frontier.push_back(node);
    // Goes by index because the loop appends to frontier.
    for (std::size_t head = 0; head < frontier.size(); ++head) {
        const int parent = frontier[head];
        for (int neighbour : adjacency.neighboursOf(parent)) {
            if (!reached[neighbour]) {
                reached[neighbour] = 1;
                frontier.push_back(neighbour);
                order.push_back(neighbour);
                offsets[neighbour] = siblingOffset(parent, childrenFound[parent]++, spacing);
            }
        }
    }
    // Needs at least one placed neighbour, or it divides by zero. Breadth-first order ensures
    // this, as a node's parent is placed before it.
    const auto meanOfPlacedNeighbours = [&](int node) {
        double x = 0.0;
        double y = 0.0;
        int count = 0;
        for (int neighbour : adjacency.neighboursOf(node)) {
            if (placed[neighbour]) {
                x += positions[neighbour].x;
                y += positions[neighbour].y;
                ++count;
            }
        }
        return MapPoint{x / count + offsets[node].x, y / count + offsets[node].y};
    };
    for (int node : order) {
        positions[node] = meanOfPlacedNeighbours(node);
        placed[node] = 1;
    }
    // Updates in place, so later nodes already use this round's positions. Nodes placed beforehand
    // are not in order and stay fixed.
    for (int round = 0; round < smoothingRounds; ++round)
        for (int node : order)
            positions[node] = meanOfPlacedNeighbours(node);
}
