#pragma once

#include <cstddef>
#include <span>
#include <vector>

#include "topology/topology.h"

// Links seen from both ends, in compressed rows: row v holds one slot for
// every link at node v, in link order, and the rows lie one after another.
// Calls place(link index, its slot in the row of from, its slot in the row
// of to) for every link in order, and returns where each row starts
// (nodeCount + 1 entries, the last 2 * links.size()), so that the caller
// fills arrays of 2 * links.size() slots with what it keeps per link end.
// Needs every end in 0 .. nodeCount - 1.
template <typename Place>
std::vector<int> linkRows(int nodeCount, std::span<const TopologyLink> links, Place place)
{
    std::vector<int> start(static_cast<std::size_t>(nodeCount) + 1, 0);
    for (const TopologyLink& link : links) {
        ++start[link.from + 1];
        ++start[link.to + 1];
    }
    for (int v = 0; v < nodeCount; ++v)
        start[v + 1] += start[v];
    std::vector<int> next(start.begin(), start.end() - 1);
    for (std::size_t i = 0; i < links.size(); ++i) {
        const int atFrom = next[links[i].from]++;
        const int atTo = next[links[i].to]++;
        place(static_cast<int>(i), atFrom, atTo);
    }
    return start;
}
