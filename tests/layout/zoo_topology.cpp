/*
 * Finds Topology Zoo files under a directory set by a macro, loads them with hop weights, and
 * strips coordinates from a copy of a topology.
 */
#include "tests/layout/zoo_topology.h"

#include "topology/load_topology.h"

namespace layouttest {

std::string zooFile(const std::string& name) { return std::string(NODVAREL_ZOO_DIR) + "/" + name; }

Topology readZooTopology(const std::string& fileName) { return loadTopology(fileName, "hops"); }

Topology withoutCoordinates(Topology topology)
{
    for (TopologyNode& node : topology.nodes) {
        node.latitude.reset();
        node.longitude.reset();
    }
    return topology;
}

}  // namespace layouttest
