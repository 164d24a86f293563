#pragma once

#include <string>

#include "topology/topology.h"

// The nodes report, <name>_nodes.txt, that lets the numbers of the other
// reports be read as places. Tab-separated, one header line, then one line
// per node in number order:
//
//   node<TAB>label<TAB>latitude<TAB>longitude
//   1<TAB>New York<TAB>40.71427<TAB>-74.00597
//   2<TAB>Chicago<TAB>41.85003<TAB>-87.65005
//   3<TAB>Sat Dish<TAB><TAB>
//
// Numbers are 1-based, as in every report; coordinates are in degrees as
// the file gave them (the shortest text that reads back to the same
// value), empty where the node has none; control characters and
// backslashes in a label are escaped (\t, \n, \x00, \\). Written in text mode.
//
// Replaces the file through ReplacingFile; throws WriteFailure
// "Kdl_nodes.txt: cannot be written: REASON".
void writeNodesReport(const Topology& topology, const std::string& fileName);
