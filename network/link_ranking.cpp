#include <algorithm>

#include "network/spanning_forest.h"

std::vector<TopologyLink> rankLinks(std::span<const TopologyLink> links)
{
    std::vector<TopologyLink> ranked(links.begin(), links.end());
    std::stable_sort(ranked.begin(), ranked.end(),
                     [](const TopologyLink& a, const TopologyLink& b) { return a.weight < b.weight; });
    return ranked;
}
