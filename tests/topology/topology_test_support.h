#pragma once

#include <string>
#include <vector>

#include "tests/support/test_files.h"
#include "topology/topology.h"

namespace topologytest {

// Loads text written as the named file of a scratch directory.
Topology loadText(const std::string& name, const std::string& text, const std::string& weight = "");

// The message loadTopology throws for text as the named file, with the
// scratch directory left out of it ("net.gml: line 2, ..."); "no failure"
// when it loads.
std::string failureOf(const std::string& name, const std::string& text, const std::string& weight = "");

// A GML graph list around the given body: "graph [\n" + body + "]\n".
std::string gml(const std::string& body);

// "node [ id I label "L" Latitude A Longitude B ]" and "edge [ source S target T EXTRA ]".
std::string gmlNode(int id, const std::string& label);
std::string gmlNode(int id, const std::string& label, double latitude, double longitude);
std::string gmlEdge(int source, int target, const std::string& extra = "");

// The nodes' labels in node order.
std::vector<std::string> labelsOf(const Topology& topology);

// The links as "from-to:weight" strings (1-based), for readable comparisons.
std::vector<std::string> linkTexts(const Topology& topology);

// Where the 24 Topology Zoo files are.
std::string zooFile(const std::string& name);

}  // namespace topologytest
