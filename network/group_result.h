#pragma once

// Outcome of one multicast run, as the display reads it. All node numbers
// are 0-based; a zero-initialised record stands for "not computed".
struct GroupResult {
    static constexpr int memberCapacity = 14;

    int members[memberCapacity];  // the group in draw order; first memberCount entries
    int memberCount;              // 6 to 11
    int edgeSlotCount;            // N - 1, or the caller's array size if smaller: slots of treeFrom/treeTo the run covered
    int source;                   // the chosen source node, one of the members
};
