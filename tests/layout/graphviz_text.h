#pragma once

#include <istream>
#include <string>
#include <vector>

#include "layout/network_map.h"
#include "topology/topology.h"

// A network as Graphviz reads it and the positions Graphviz gives back, for
// comparing our layout with neato and sfdp.
namespace layouttest {

// The network as an undirected Graphviz graph with mode=major: node v is
// "n<v>", one line per node and per link.
std::string dotText(const Topology& topology);

// Reads the "node NAME X Y ..." lines of Graphviz's -Tplain output into
// positions[v] for every node named "n<v>", v below positions.size();
// returns how many such lines it read.
int readPlainPositions(std::istream& plain, std::vector<MapPoint>& positions);

}  // namespace layouttest
