/*
 * Defines the process-wide records that the window reads through pointers, so they must outlive it
 * and not be replaced by other objects while it is open.
 */
#include "app/result_records.h"

#include <algorithm>

std::vector<int> mstFrom;
std::vector<int> mstTo;
ResultSet resultSets[resultSetCount];

namespace {

// Until a network is loaded the window shows the bundled network's map.
NetworkMap bundledMap()
{
    NetworkMap map;
    map.bundled = true;
    return map;
}

}  // namespace

NetworkMap networkMap = bundledMap();

void sizeResultRecords(int nodeCount)
{
    // The max keeps 0 nodes from giving -1, which would turn into a huge size.
    const std::size_t slots = static_cast<std::size_t>(std::max(nodeCount - 1, 0));
    mstFrom.assign(slots, 0);
    mstTo.assign(slots, 0);
    for (ResultSet& set : resultSets) {
        set.treeFrom.assign(slots, 0);
        set.treeTo.assign(slots, 0);
    }
}

WindowInput resultRecordsInput() { return {&mstFrom, &mstTo, resultSets, &networkMap}; }
