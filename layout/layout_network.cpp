#include <stdexcept>
#include <string>

#include "layout/bundled_map.h"
#include "layout/computed_layout.h"
#include "layout/geographic_layout.h"
#include "layout/label_placement.h"
#include "layout/link_adjacency.h"
#include "layout/network_map.h"
#include "layout/node_sizing.h"
#include "layout/panel_area.h"
#include "layout/panel_fitting.h"
#include "network/report_format.h"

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

bool anyCoordinates(const Topology& topology)
{
    for (const TopologyNode& node : topology.nodes)
        if (node.hasCoordinates())
            return true;
    return false;
}

std::vector<MapPoint> fitted(const std::vector<MapPoint>& positions, const PanelFit& fit)
{
    std::vector<MapPoint> centres;
    centres.reserve(positions.size());
    for (const MapPoint& point : positions)
        centres.push_back(fit.apply(point));
    return centres;
}

}  // namespace

NetworkMap layoutNetwork(const Topology& topology)
{
    checkLinks(topology);
    if (isBundledNetwork(topology))
        return bundledNetworkMap();

    NetworkMap map;
    map.links = topology.links;
    for (const TopologyLink& link : map.links)
        map.linkLabelText.push_back(formatReportNumber(link.weight));

    const LinkAdjacency adjacency = buildLinkAdjacency(topology.nodeCount, topology.links);
    const double aspect = (panelArea.right - panelArea.left) / (panelArea.bottom - panelArea.top);
    const std::vector<MapPoint> positions =
        anyCoordinates(topology) ? geographicLayout(topology, adjacency) : computedLayout(adjacency, aspect);

    // The radius depends on the scale and the margin on the radius: size the
    // circles at the largest margin, then fit again with the margin they
    // need, which only spreads the centres further apart.
    map.nodeRadius = nodeRadiusFor(fitted(positions, fitIntoPanel(positions, mapMargin(largestNodeRadius))));
    map.centres = fitted(positions, fitIntoPanel(positions, mapMargin(map.nodeRadius)));
    placeLabels(map);
    return map;
}
