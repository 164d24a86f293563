#pragma once

#include <vector>

#include "display/window_input.h"
#include "layout/network_map.h"

// The result records: everything the computations hand on to the window.
// All of them have static storage and are empty at process start: no slot,
// no group, the bundled network's map. The computation phase fills them
// once; the window then only sorts each group's member list in place.

// Slot r: the ends of the r-th spanning-tree edge in acceptance order;
// nodeCount - 1 slots once a network is loaded, those of a forest's missing
// edges 0 and 0.
extern std::vector<int> mstFrom;
extern std::vector<int> mstTo;
// Result set i + 1 (the i-th multicast run) at index i.
extern ResultSet resultSets[resultSetCount];
// Where the network's nodes and links are drawn.
extern NetworkMap networkMap;

// Gives every slot list nodeCount - 1 slots of 0 (none for fewer than two
// nodes), for a network that has just been loaded.
void sizeResultRecords(int nodeCount);

// The records as the main window reads them.
WindowInput resultRecordsInput();
