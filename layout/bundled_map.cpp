#include "layout/bundled_map.h"

#include <algorithm>
#include <string>
#include <utility>
#include <vector>

#include "topology/number_text.h"

namespace {

NetworkMap makeBundledMap()
{
    NetworkMap map;
    map.bundled = true;
    const int half = nodeBoxSize / 2;
    for (int n = 0; n < mapNodeCount; ++n) {
        map.centres.push_back({double(nodeX[n] + half), double(nodeY[n] + half)});
        map.nodeNumberShown.push_back(1);
        const int length = n + 1 < 10 ? 1 : 2;
        map.nodeNumberAt.push_back({double(nodeX[n] + 8 - 3 * (length - 1)), double(nodeY[n] + 5)});
    }
    for (int i = 0; i < mapLinkCount; ++i) {
        const int a = linkFrom[i] - 1;
        const int b = linkTo[i] - 1;
        map.links.push_back({a, b, std::stod(linkLabel[i])});
        map.linkLabelShown.push_back(1);
        // Integer divisions truncating toward zero, as the display places them.
        const int x = (nodeX[a] + nodeX[b]) / 2 - (nodeX[a] - nodeX[b]) / 10;
        const int y = (nodeY[a] + nodeY[b]) / 2 - (nodeY[a] - nodeY[b]) / 6;
        map.linkLabelAt.push_back({double(x), double(y)});
        map.linkLabelText.emplace_back(linkLabel[i], linkLabelLength);
    }
    return map;
}

// formatReportNumber of weight, padded with blanks to linkLabelLength.
std::string linkLabelOf(double weight)
{
    std::string text = formatReportNumber(weight);
    if (text.size() < std::size_t(linkLabelLength))
        text.resize(std::size_t(linkLabelLength), ' ');
    return text;
}

}  // namespace

bool isBundledNetwork(const Topology& topology)
{
    if (topology.nodeCount != mapNodeCount || int(topology.links.size()) != mapLinkCount)
        return false;
    // The map's table is sorted by (from, to); the topology's links are
    // compared in the same order, whatever order they were given in.
    std::vector<std::pair<int, int>> pairs;
    for (const TopologyLink& link : topology.links)
        pairs.emplace_back(std::min(link.from, link.to), std::max(link.from, link.to));
    std::sort(pairs.begin(), pairs.end());
    for (int i = 0; i < mapLinkCount; ++i) {
        if (pairs[i] != std::pair{linkFrom[i] - 1, linkTo[i] - 1})
            return false;
    }
    return true;
}

const NetworkMap& bundledNetworkMap()
{
    static const NetworkMap map = makeBundledMap();
    return map;
}

NetworkMap bundledNetworkMap(const Topology& topology)
{
    NetworkMap map = bundledNetworkMap();
    // The table's links are sorted by (from, to) and hold no pair twice.
    for (const TopologyLink& link : topology.links) {
        const int from = std::min(link.from, link.to) + 1;
        const int to = std::max(link.from, link.to) + 1;
        for (int i = 0; i < mapLinkCount; ++i) {
            if (linkFrom[i] == from && linkTo[i] == to) {
                map.links[i].weight = link.weight;
                map.linkLabelText[i] = linkLabelOf(link.weight);
            }
        }
    }
    return map;
}
