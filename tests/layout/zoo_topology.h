#pragma once

#include <string>

#include "topology/topology.h"

namespace layouttest {

// The directory of the Topology Zoo files beside the checkout.
std::string zooFile(const std::string& name);

// The nodes (label, Latitude, Longitude) and links (source, target) of a
// Topology Zoo GML file, just enough for the layout tests: links from < to,
// sorted, one per pair, self loops left out, every weight 1. Throws
// std::runtime_error when the file cannot be read.
Topology readZooTopology(const std::string& fileName);

// The same topology with every coordinate removed.
Topology withoutCoordinates(Topology topology);

}  // namespace layouttest
