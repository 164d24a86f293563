#pragma once

#include <optional>
#include <vector>

#include "app/computation_phase.h"
#include "display/window_input.h"
#include "layout/network_map.h"
#include "network/multicast_run.h"
#include "study/tree_kind.h"
#include "topology/topology.h"

// Which tree a multicast panel shows of its run's group (app/shown_groups.h
// changes it): the shared tree, the run's own pruned forest, or another
// kind over the network's links for the same group and source.
struct PanelTree {
    TreeKind kind = TreeKind::Shared;
    std::vector<TopologyLink> links;   // the tree's links unless it is the shared tree
    double cost = 0.0;                 // the sum of the shown tree's link weights
    std::optional<double> steinerCost; // the exact Steiner tree's cost of this group, once it was shown
};

// One run's result as one value: everything the computations hand on, to
// the reports and to the window. Made by computationPhase; nothing else
// holds any of it.
struct RunResult {
    Topology network;                         // as loaded; empty when the load failed
    NetworkMap map = bundledMapShown();       // where its nodes and links are drawn
    SpanningForest forest;                    // the spanning forest, edges in acceptance order
    std::vector<MulticastOutcome> multicast;  // run i + 1 at index i: its group, source and tree
    std::vector<PanelTree> shownTrees;        // beside multicast: the tree its panel shows (none: the shared)
    PhaseReport report;                       // notes, warnings, the reports' outcome, the failure
};

// What the window shows of a run: its map, the spanning forest's edges, each
// run's group, source and work-list slots; loadFailure as the window's text
// when the load failed (the run then shows no map).
WindowInput windowInputOf(const RunResult& run, const std::string& loadFailure = {});

// The weights of the forest edges the run's shared tree keeps, summed in
// acceptance order.
double sharedTreeCost(const SpanningForest& forest, const MulticastOutcome& outcome);
