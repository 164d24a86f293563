#pragma once

#include <string>

#include "topology/network_file.h"
#include "topology/topology.h"

// Weighted edge lists, as networkx's write_weighted_edgelist writes them:
//   # comment
//   Sydney Perth 3290
//   Perth Darwin 2650
// Standard library only. Meant for networks too large for a matrix file:
// reading takes time and memory in proportion to the file.

// One edge per line, "u v" or "u v weight", separated by blanks or tabs;
// CR, LF and CR LF each end a line; '#' starts a comment that runs to the
// end of the line; blank lines are passed over. Nodes are named by any token and numbered in the order they
// first appear (a self loop "u u" introduces u too); a node's label is its
// token.
//
// With readValues the third column is each edge's value: it must then be a
// number ("expected a number as the link's weight but found 'x'"); without,
// it is passed over. Throws std::runtime_error with the whole located
// message, also for a line with one token or more than three.
NetworkFile readEdgeListFile(const std::string& fileName, bool readValues);

// Writes "u v weight" per link in (from, to) order. Nodes are named by their
// labels when every label is a distinct token (no blank, no '#'), otherwise
// all by their numbers 1..N. Reading the file back gives the same links
// between the same names; nodes are then numbered in order of first
// appearance, and nodes without links are not in the file. Throws
// std::runtime_error when the file cannot be written.
void writeEdgeList(const Topology& topology, const std::string& fileName);
