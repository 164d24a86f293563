#pragma once

#include <string>
#include <vector>

#include "layout/network_map.h"
#include "network/group_result.h"

// What the main window draws: the trees that were computed before it
// opened and the map of their network. Whoever computed them keeps them and
// hands them over with showInMainWindow; the window only reads them, except
// that a paint sorts each group's member list in place.

inline constexpr int resultSetCount = 3;  // multicast trees 1, 2 and 3

// Outcome of one multicast run: its group record and one slot per entry of
// the run's work list, nodeCount - 1 of them. A slot holds the ends of an
// edge that stayed in the tree; a pruned slot holds 0 and 0.
struct ResultSet {
    GroupResult group{};
    std::vector<int> treeFrom;
    std::vector<int> treeTo;
};

// The records the window reads; every pointer names an object that outlives
// the window. Slot r of mstFrom/mstTo holds the ends of the r-th spanning
// tree edge in acceptance order.
struct WindowInput {
    const std::vector<int>* mstFrom = nullptr;
    const std::vector<int>* mstTo = nullptr;
    ResultSet* resultSets = nullptr;  // resultSetCount entries: tree k + 1 at index k
    const NetworkMap* map = nullptr;
    // What could not be read and why, when the topology was not loaded:
    // the panels then show this text and no map at all.
    const std::string* loadFailure = nullptr;
};

// What every later paint of the main window draws. Until the first call the
// window draws the bundled network's map without any tree.
void showInMainWindow(const WindowInput& input);
// The input of the last showInMainWindow, or an empty one.
const WindowInput& mainWindowInput();
