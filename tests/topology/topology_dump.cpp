// topology-dump FILE [WEIGHT [COPY]]: the topology as loadTopology reads it,
// for comparing with an independent reader. Prints "nodes N", "rule R", one
// "node I LAT LON LABEL" line per node (- for missing coordinates), one
// "link FROM TO WEIGHT" line per link (1-based), and the warnings; a load
// failure is "error MESSAGE" with exit code 1. With COPY (ending in .gml or
// .edges) it also writes the topology there with writeGml or writeEdgeList,
// for the independent reader to read back.

#include <cstdio>
#include <exception>
#include <string>

#include "topology/edge_list_file.h"
#include "topology/gml_file.h"
#include "topology/load_topology.h"
#include "topology/number_text.h"

int main(int argc, char** argv)
{
    if (argc < 2 || argc > 4) {
        std::fprintf(stderr, "usage: topology-dump FILE [WEIGHT [COPY]]\n");
        return 2;
    }
    try {
        const Topology topology = loadTopology(argv[1], argc >= 3 ? argv[2] : "");
        if (argc == 4) {
            if (formatOf(argv[3]) == TopologyFormat::Gml)
                writeGml(topology, argv[3]);
            else
                writeEdgeList(topology, argv[3]);
        }
        std::printf("nodes %d\nrule %s\n", topology.nodeCount, topology.weightRule.c_str());
        for (std::size_t i = 0; i < topology.nodes.size(); ++i) {
            const TopologyNode& node = topology.nodes[i];
            std::printf("node %zu %s %s %s\n", i + 1,
                        node.latitude ? exactNumberText(*node.latitude).c_str() : "-",
                        node.longitude ? exactNumberText(*node.longitude).c_str() : "-", node.label.c_str());
        }
        for (const TopologyLink& link : topology.links)
            std::printf("link %d %d %s\n", link.from + 1, link.to + 1, exactNumberText(link.weight).c_str());
        for (const std::string& warning : describeWarnings(topology.warnings))
            std::printf("warning %s\n", warning.c_str());
    } catch (const std::exception& failure) {
        std::printf("error %s\n", failure.what());
        return 1;
    }
    return 0;
}
