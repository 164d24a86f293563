#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

// Arbitrary bytes as a GML file or an edge list: the one entry that the
// fuzz targets and the regression replay share. Standard library only.
//
// Writes the bytes to topologyPath (a "network.gml" or "network.edges" in a
// directory of the caller's own) and loads it with every weight rule (the
// default, hops, km, and the attribute "weight"). Each load must either
// throw std::runtime_error with a message that names the file, or give a
// Topology that keeps every promise of its type: links from < to in range,
// sorted, one per pair, weights in [0.5, 999999), whole kilometres or single
// hops where the rule says so, coordinates in range. The first topology that
// loads then goes through the engine (spanning forest, three multicast runs
// and their reports beside the file), whose records must stay in range.
// Aborts, naming what was wrong, on anything else. Returns how many of the
// loads succeeded.
int runTopologyFileInput(const std::string& topologyPath, const std::uint8_t* data, std::size_t size);
