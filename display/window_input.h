#pragma once

#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "layout/network_map.h"

// What the main window shows, as a plain value in the display's own terms:
// the window keeps its own copy and never changes it. Node numbers are
// 0-based; a number outside the map is skipped, so no value can make the
// paint read outside a table.

inline constexpr int multicastPanelCount = 3;  // multicast trees 1, 2 and 3

// The two ends of one tree edge; both ends one node: a slot that holds no
// edge (a forest's missing edge, a pruned one), drawn as nothing.
struct TreeLink {
    int from = 0;
    int to = 0;
};

// Which tree of its group a multicast panel shows: the spanning tree
// pruned to the group (as computed at start), the shortest-path tree from
// the source, the 2-approximate or the exact Steiner tree.
enum class ShownTreeKind { Shared, ShortestPath, Approximate, Steiner };

// One multicast tree: its group in draw order (empty: no group was drawn,
// nothing is drawn but the legend), its source and its edge slots.
struct ShownGroupTree {
    std::vector<int> members;
    int source = -1;
    std::vector<TreeLink> links;
    ShownTreeKind kind = ShownTreeKind::Shared;
    double cost = 0.0;                  // the sum of its links' weights
    std::optional<double> steinerCost;  // the exact Steiner tree's cost of the same group, when known
    std::vector<int> unreachable;       // members in another part of the network than the source
    std::string failure;                // why no group could be drawn (members empty); empty otherwise
};

// The bundled network's map, as the window shows it before any network is
// loaded.
inline NetworkMap bundledMapShown()
{
    NetworkMap map;
    map.bundled = true;
    return map;
}

struct WindowInput {
    NetworkMap map = bundledMapShown();        // where the nodes and links are drawn
    std::vector<TreeLink> spanningTree;          // in acceptance order
    std::vector<ShownGroupTree> multicastTrees;  // tree k + 1 at index k; a missing one is drawn empty
    std::vector<std::string> nodeNames;          // per node: its label in the file (empty: none)
    // What could not be read and why, when the topology was not loaded:
    // the panels then show this text and no map at all. Empty: loaded.
    std::string loadFailure;
};

// How the window asks for a new value to show (for example new groups),
// given by whoever made the first one; empty when there is none to ask.
using WindowInputSource = std::function<WindowInput()>;
