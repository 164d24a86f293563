#pragma once

#include <vector>

#include "app/computation_phase.h"
#include "display/window_input.h"
#include "layout/network_map.h"
#include "network/multicast_run.h"
#include "topology/topology.h"

// One run's result as one value: everything the computations hand on, to
// the reports and to the window. Made by computationPhase; nothing else
// holds any of it.
struct RunResult {
    Topology network;                         // as loaded; empty when the load failed
    NetworkMap map = bundledMapShown();       // where its nodes and links are drawn
    SpanningForest forest;                    // the spanning forest, edges in acceptance order
    std::vector<MulticastOutcome> multicast;  // run i + 1 at index i: its group, source and tree
    PhaseReport report;                       // notes, warnings, the reports' outcome, the failure
};

// What the window shows of a run: its map, the spanning forest's edges, each
// run's group, source and work-list slots; loadFailure as the window's text
// when the load failed (the run then shows no map).
WindowInput windowInputOf(const RunResult& run, const std::string& loadFailure = {});
