#pragma once

#include <string>

#include "topology/located_error.h"
#include "topology/topology.h"

// Reads a topology file, its format chosen by its extension: ".gml" GML,
// ".edges" a weighted edge list, anything else the N x N matrix.
//
// weight chooses the link weights of GML and edge lists (the rules in
// topology/link_weights.h): "km", "hops", or the name of a numeric edge
// attribute (GML) / any name for an edge list's third column; empty for the
// default (km for GML with links whose nodes all have coordinates, hops
// otherwise; the third column when there is one, else hops, for an edge
// list). It must be empty for a matrix file.
//
// Throws TopologyError (topology/located_error.h): the file, the place, what
// was expected and found, as a value; its what() is the whole message,
// "Kdl.gml: line 12, column 3: expected ']' but found 'node'".
// For a matrix file the message starts with the text the program has always
// given, e.g. "Graph file can not be opened for reading: network.txt: it is
// a directory". A weight for a matrix file:
// "network.txt: --weight applies to GML files and edge lists".
//
// The writers that read back through here: writeGml (topology/gml_file.h)
// and writeEdgeList (topology/edge_list_file.h).
Topology loadTopology(const std::string& fileName, const std::string& weight = "");

// The format loadTopology reads fileName in: by its extension, in any case.
TopologyFormat formatOf(const std::string& fileName);
