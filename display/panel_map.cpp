#include "display/panel_map.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "layout/bundled_map.h"

namespace {

std::string decimal(int number)
{
    char text[16];
    const int length = std::snprintf(text, sizeof text, "%d", number);
    return std::string(text, static_cast<std::size_t>(length));
}

int logical(double panelUnits) { return static_cast<int>(std::lround(panelUnits * computedMapUnit)); }

}  // namespace

PanelMap bundledPanelMap()
{
    PanelMap map;
    const int half = nodeBoxSize / 2;
    for (int n = 0; n < mapNodeCount; ++n)
        map.centres.push_back({nodeX[n] + half, nodeY[n] + half});
    for (int i = 0; i < mapLinkCount; ++i) {
        const int from = linkFrom[i] - 1;
        const int to = linkTo[i] - 1;
        map.links.push_back({from, to});
        // Near the middle of the link; the divisions truncate toward zero,
        // so -116 / 6 is -19.
        const int xa = nodeX[from], ya = nodeY[from], xb = nodeX[to], yb = nodeY[to];
        map.linkLabels.push_back(
            {{(xa + xb) / 2 - (xa - xb) / 10, (ya + yb) / 2 - (ya - yb) / 6}, std::string(linkLabel[i], linkLabelLength), -1});
    }
    // Centred in the node circles: one digit from X + 8, two from X + 5.
    for (int n = 0; n < mapNodeCount; ++n) {
        const std::string number = decimal(n + 1);
        const int length = static_cast<int>(number.size());
        map.nodeNumbers.push_back({{nodeX[n] + 8 - 3 * (length - 1), nodeY[n] + 5}, number, n});
    }
    return map;
}

PanelMap panelMapOf(const NetworkMap& network)
{
    if (network.bundled) {
        // The fixed places; the labels of the network's own weights.
        PanelMap map = bundledPanelMap();
        for (std::size_t i = 0; i < map.linkLabels.size() && i < network.linkLabelText.size(); ++i)
            map.linkLabels[i].text = network.linkLabelText[i];
        return map;
    }

    PanelMap map;
    map.unit = computedMapUnit;
    map.nodeRadius = std::max(1, logical(network.nodeRadius));
    map.memberRadius = std::max(map.nodeRadius, computedMapUnit * 7 / 2);
    // The grey of a dense map thins with its circles, so that it stays
    // under the trees instead of burying them.
    map.lineWidth = std::clamp(logical(network.nodeRadius / 5.0), computedMapUnit / 4, 2 * computedMapUnit);
    map.labelHeight = std::max(1, logical(network.labelHeight));
    // Digits in a font of the face's own proportions are no wider than the
    // character width the labels were placed with (digitWidthShare); a font
    // stretched to an average character width would draw them wider.
    map.labelWidth = 0;
    map.weightHeight = std::max(1, logical(network.weightHeight));

    map.centres.reserve(network.centres.size());
    for (const MapPoint& centre : network.centres)
        map.centres.push_back({logical(centre.x), logical(centre.y)});

    map.links.reserve(network.links.size());
    for (std::size_t i = 0; i < network.links.size(); ++i) {
        const TopologyLink& link = network.links[i];
        map.links.push_back({link.from, link.to});
        const bool shown = i < network.linkLabelShown.size() && network.linkLabelShown[i] &&
                           i < network.linkLabelAt.size() && i < network.linkLabelText.size();
        if (shown) {
            const MapPoint at = network.linkLabelAt[i];
            map.linkLabels.push_back({{logical(at.x), logical(at.y)}, network.linkLabelText[i], -1});
        }
    }

    for (std::size_t n = 0; n < map.centres.size(); ++n) {
        if (n < network.nodeNumberShown.size() && network.nodeNumberShown[n] && n < network.nodeNumberAt.size()) {
            const MapPoint at = network.nodeNumberAt[n];
            map.nodeNumbers.push_back({{logical(at.x), logical(at.y)}, decimal(static_cast<int>(n) + 1), static_cast<int>(n)});
        }
    }
    return map;
}
