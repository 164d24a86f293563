#pragma once

#include <string>

#include "topology/network_file.h"
#include "topology/topology.h"

// GML topology files as the Internet Topology Zoo and networkx write them:
//   graph [ node [ id 0 label "New York" Latitude 40.71 Longitude -74.01 ] ...
//           edge [ source 0 target 1 ] ... ]
// Standard library only.

// Reads the one "graph" list of a GML file: its nodes in file order (they
// are numbered 1..N in that order, 0-based here), each with a unique id
// (integer or string), an optional label and optional Latitude/Longitude
// in degrees; its edges, each with a source and a target naming node ids.
// Other keys, at any level, are accepted and passed over, as are the
// "directed" and "multigraph" flags (links are undirected here).
//
// attribute names the edge attribute to read as each edge's value, or is
// empty for none. The value is a number, or a string holding just a number
// (the Zoo writes LinkSpeed "2.5"); an edge without it has no value.
//
// Throws std::runtime_error with the whole located message: a malformed
// text ("line L, column C: expected X but found Y"), no graph or a second
// one, a node without id or with an id used before, coordinates that are
// not numbers or beyond [-90, 90] / [-180, 180], an edge without source or
// target or to an unknown node, a non-numeric value of the attribute.
NetworkFile readGmlFile(const std::string& fileName, const std::string& attribute);

// Writes topology as GML that readGmlFile reads back to the same nodes and
// links: node ids 0..N-1 in order, labels, coordinates where known, and each
// link's weight as the edge attribute "weight" (read it back with --weight
// weight, or let km be computed again). Throws std::runtime_error when the
// file cannot be written.
void writeGml(const Topology& topology, const std::string& fileName);
