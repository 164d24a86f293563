#include <algorithm>
#include <stdexcept>
#include <string>
#include <utility>

#include "layout/bundled_map.h"
#include "layout/computed_layout.h"
#include "layout/geographic_layout.h"
#include "layout/geographic_projection.h"
#include "layout/label_placement.h"
#include "layout/link_adjacency.h"
#include "layout/network_map.h"
#include "layout/node_sizing.h"
#include "layout/panel_area.h"
#include "layout/panel_fitting.h"
#include "topology/number_text.h"

namespace {

void checkLinks(const Topology& topology)
{
    if (int(topology.nodes.size()) != topology.nodeCount)
        throw std::invalid_argument("topology of " + std::to_string(topology.nodeCount) + " nodes holds " +
                                    std::to_string(topology.nodes.size()) + " node entries");
    for (const TopologyLink& link : topology.links) {
        if (link.from < 0 || link.to < 0 || link.from >= topology.nodeCount || link.to >= topology.nodeCount)
            throw std::invalid_argument("link " + std::to_string(link.from + 1) + " - " + std::to_string(link.to + 1) +
                                        " names a node outside 1 .. " + std::to_string(topology.nodeCount));
    }
}

// Coordinates shape the map when at least a fifth of the nodes have them:
// with fewer (8 sites of 127, say) the rest would crowd around those few,
// and the links alone give the better map.
bool enoughCoordinates(const Topology& topology)
{
    int placed = 0;
    for (const TopologyNode& node : topology.nodes)
        if (hasUsableCoordinates(node))
            ++placed;
    return placed > 0 && 5 * placed >= int(topology.nodes.size());
}

std::vector<MapPoint> fitted(const std::vector<MapPoint>& positions, const PanelFit& fit)
{
    std::vector<MapPoint> centres;
    centres.reserve(positions.size());
    for (const MapPoint& point : positions)
        centres.push_back(fit.apply(point));
    return centres;
}

// Mirror image 0 is the layout itself, 1 flips it left to right, 2 upside
// down, 3 both.
std::vector<MapPoint> mirrored(std::vector<MapPoint> positions, int mirror)
{
    for (MapPoint& p : positions)
        p = {(mirror & 1) ? -p.x : p.x, (mirror & 2) ? -p.y : p.y};
    return positions;
}

// A layout from the links alone has no left and right or up and down of its
// own: of it and its mirror images, the one that the panel holds largest
// (a node in the legend's corner shrinks the fit).
std::vector<MapPoint> mirroredToFit(std::vector<MapPoint> positions)
{
    const double margin = mapMargin(largestNodeRadius);
    int best = 0;
    double bestScale = fitIntoPanel(positions, margin).scale;
    for (int mirror = 1; mirror < 4; ++mirror) {
        const double scale = fitIntoPanel(mirrored(positions, mirror), margin).scale;
        if (scale > bestScale * (1.0 + 1e-9)) {
            bestScale = scale;
            best = mirror;
        }
    }
    return mirrored(std::move(positions), best);
}

// A mirror image turns the grid of single nodes (layout/part_packing.h)
// round: its spots, all alike, go to the single nodes again in reading
// order, by number row by row from the top left.
std::vector<MapPoint> singlesInReadingOrder(const LinkAdjacency& adjacency, std::vector<MapPoint> positions)
{
    std::vector<int> singles;
    for (const std::vector<int>& part : connectedParts(adjacency))
        if (part.size() == 1)
            singles.push_back(part.front());
    std::vector<MapPoint> spots;
    for (int node : singles)
        spots.push_back(positions[node]);
    std::sort(singles.begin(), singles.end());
    std::sort(spots.begin(), spots.end(), [](MapPoint a, MapPoint b) { return a.y != b.y ? a.y < b.y : a.x < b.x; });
    for (std::size_t k = 0; k < singles.size(); ++k)
        positions[singles[k]] = spots[k];
    return positions;
}

}  // namespace

NetworkMap layoutNetwork(const Topology& topology)
{
    checkLinks(topology);
    if (isBundledNetwork(topology))
        return bundledNetworkMap(topology);

    NetworkMap map;
    map.labelHeight = nodeNumberHeight;
    map.labelCharWidth = digitWidthShare * nodeNumberHeight;
    map.weightHeight = weightLabelHeight;
    map.weightCharWidth = digitWidthShare * weightLabelHeight;
    map.links = topology.links;
    for (const TopologyLink& link : map.links)
        map.linkLabelText.push_back(formatReportNumber(link.weight));

    const LinkAdjacency adjacency = buildLinkAdjacency(topology.nodeCount, topology.links);
    const std::vector<MapPoint> positions =
        enoughCoordinates(topology)
            ? geographicLayout(topology, adjacency)
            : singlesInReadingOrder(adjacency, mirroredToFit(computedLayout(adjacency, panelAspect)));

    // The radius depends on the scale and the margin on the radius: size the
    // circles at the largest margin, then fit again with the margin they
    // need, which only spreads the centres further apart.
    map.nodeRadius = nodeRadiusFor(fitted(positions, fitIntoPanel(positions, mapMargin(largestNodeRadius))));
    map.centres = fitted(positions, fitIntoPanel(positions, mapMargin(map.nodeRadius)));
    placeLabels(map);
    return map;
}
