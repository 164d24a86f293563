/*
 * Nodes with projected coordinates are fixed first, those on one spot are spread, and the rest of
 * their parts are filled in near neighbours. Parts with no placed node are then laid out on their
 * own and moved beside the map. The vectors positions and placed carry the state between these
 * steps, and one typical link length, measured before anything is spread, scales every offset.
 */
#include "layout/geographic_layout.h"

#include <algorithm>
#include <cmath>

#include "layout/computed_layout.h"
#include "layout/geographic_projection.h"
#include "layout/neighbour_placement.h"
#include "layout/part_packing.h"
#include "layout/same_spot.h"

namespace {

// Offsets and rings as fractions of the typical link length.
constexpr double neighbourOffset = 0.3;
constexpr double sameSpotRing = 0.15;

// The median length of the links between placed nodes on different spots;
// failing that, a length from the size of the placed area; failing that, 1.
double typicalLinkLength(const LinkAdjacency& adjacency, const std::vector<MapPoint>& positions,
                         const std::vector<char>& placed)
{
    std::vector<double> lengths;
    std::vector<MapPoint> placedPoints;
    for (int node = 0; node < adjacency.nodeCount(); ++node) {
        if (!placed[node])
            continue;
        placedPoints.push_back(positions[node]);
        for (int neighbour : adjacency.neighboursOf(node)) {
            // Taking a link from its smaller node alone counts it once.
            if (neighbour > node && placed[neighbour]) {
                const double length =
                    std::hypot(positions[node].x - positions[neighbour].x, positions[node].y - positions[neighbour].y);
                // Links between sites on one spot would pull the median toward 0, and with it
                // every offset derived from it.
                if (length > 0.0)
                    lengths.push_back(length);
            }
        }
    }
    if (!lengths.empty()) {
        // Only the middle element needs its sorted place. An even count takes the upper middle: of
        // 1, 2, 4, 9 it is index 2, so 4.
        std::nth_element(lengths.begin(), lengths.begin() + lengths.size() / 2, lengths.end());
        return lengths[lengths.size() / 2];
    }
    const PointBounds bounds = boundsOf(placedPoints);
    const double diagonal = std::hypot(bounds.width(), bounds.height());
    // Roughly the spacing of evenly spread points: 100 points over a diagonal of 50 give 50 / 10 =
    // 5.
    return diagonal > 0.0 ? diagonal / std::sqrt(double(placedPoints.size())) : 1.0;
}

}  // namespace

std::vector<MapPoint> geographicLayout(const Topology& topology, const LinkAdjacency& adjacency)
{
    const int nodeCount = adjacency.nodeCount();
    const std::vector<std::optional<MapPoint>> projected = projectCoordinates(topology.nodes);
    std::vector<MapPoint> positions(nodeCount, MapPoint{0.0, 0.0});
    std::vector<char> placed(nodeCount, 0);
    for (int node = 0; node < nodeCount; ++node) {
        if (projected[node]) {
            positions[node] = *projected[node];
            placed[node] = 1;
        }
    }
    const double linkLength = typicalLinkLength(adjacency, positions, placed);
    // Gathered before placeNearNeighbours runs, so that only nodes with coordinates of their own
    // are set apart.
    std::vector<int> projectedNodes;
    for (int node = 0; node < nodeCount; ++node)
        if (placed[node])
            projectedNodes.push_back(node);
    // Sites in one building.
    setApartOnOneSpot(positions, projectedNodes, sameSpotRing * linkLength);
    placeNearNeighbours(adjacency, positions, placed, neighbourOffset * linkLength);

    std::vector<std::vector<int>> unanchored;
    std::vector<MapPoint> mapPoints;
    for (const std::vector<int>& part : connectedParts(adjacency)) {
        // The first node answers for its whole part, which relies on placeNearNeighbours having
        // run before: a part with any coordinates is placed by now.
        if (placed[part.front()]) {
            for (int node : part)
                mapPoints.push_back(positions[node]);
        } else {
            unanchored.push_back(part);
        }
    }
    if (unanchored.empty())
        return positions;
    std::vector<std::vector<MapPoint>> partPositions;
    for (const std::vector<int>& part : unanchored) {
        std::vector<MapPoint> local = layoutPart(adjacency, part);
        // Brought to the map's scale before packing, since packBeside weighs these points against
        // mapPoints.
        for (MapPoint& point : local)
            point = {point.x * linkLength, point.y * linkLength};
        partPositions.push_back(std::move(local));
    }
    const std::vector<MapPoint> shifts = packBeside(mapPoints, partPositions, linkLength, panelScore);
    for (std::size_t k = 0; k < unanchored.size(); ++k) {
        for (std::size_t i = 0; i < unanchored[k].size(); ++i) {
            const MapPoint local = partPositions[k][i];
            // partPositions[k][i] belongs to node unanchored[k][i], so both must keep their order.
            // One shift per part leaves its shape unchanged.
            positions[unanchored[k][i]] = {shifts[k].x + local.x, shifts[k].y + local.y};
        }
    }
    return positions;
}
