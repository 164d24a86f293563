#pragma once

#include <string>

#include "topology/topology.h"

namespace layouttest {

// The directory of the Topology Zoo files beside the checkout.
std::string zooFile(const std::string& name);

// A Topology Zoo GML file as the program reads it, every link weighing one
// hop. Throws std::runtime_error when the file cannot be read.
Topology readZooTopology(const std::string& fileName);

// The same topology with every coordinate removed.
Topology withoutCoordinates(Topology topology);

}  // namespace layouttest
