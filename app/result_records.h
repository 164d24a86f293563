#pragma once

#include "network/group_result.h"

// The result records: everything the computations hand on to the window.
// All of them have static storage and hold 0 in every element at start; the
// computation phase fills them once, the window procedure then only stores
// the client size and sorts each group's member list in place.

inline constexpr int mstSlotCount = 14;     // spanning-tree edges of up to 15 nodes
inline constexpr int treeSlotCount = 21;    // multicast edge slots of up to 22 nodes
inline constexpr int resultSetCount = 3;    // multicast runs 1, 2 and 3

// Outcome of one multicast run: its group record and the ends of the
// work-list entries that stayed in its tree (pruned slots keep 0 and 0).
struct ResultSet {
    GroupResult group;
    int treeFrom[treeSlotCount];
    int treeTo[treeSlotCount];
};

// Slot r: the ends of the r-th spanning-tree edge in acceptance order.
extern int mstFrom[mstSlotCount];
extern int mstTo[mstSlotCount];
// Result set i + 1 (the i-th multicast run) at index i.
extern ResultSet resultSets[resultSetCount];
// The main window's client area, stored at every size change.
extern int clientWidth;
extern int clientHeight;
