#pragma once

#include <string>

#include "topology/network_file.h"
#include "topology/topology.h"

// The --weight rules that turn the edges of a GML file or an edge list into
// the links of a Topology. Standard library only.
//
//   "km"    great-circle distance of the two ends (haversine, radius 6371 km),
//           rounded to the nearest whole kilometre and at least 1
//   "hops"  1 for every link
//   NAME    each edge's value: the GML attribute NAME; the third column of an
//           edge list, whatever NAME is (conventionally "weight")
//   1/NAME  the inverse of that value, scaled so that the smallest weight is
//           1: the largest value over each edge's value (values above 0)
//   ""      the default: km for GML when it has a link and every node that
//           has a link has coordinates, hops otherwise; an edge list's third column when
//           some line has one, hops otherwise

// The attribute a value rule reads: NAME for "1/NAME", else the rule itself.
std::string valueAttribute(const std::string& weight);

// Whether rule weight reads the edges' values for a file of this format
// (the readers then read them).
bool weighsByValue(const std::string& weight, TopologyFormat format);

// The great-circle distance between two nodes with coordinates, in whole
// kilometres, at least 1.
double greatCircleKilometres(const TopologyNode& a, const TopologyNode& b);

// The Topology of a read file under rule weight: self loops left out, one
// link per pair (the lightest of parallel edges), from < to, sorted by
// (from, to); reportBase is the file name less its extension, weightRule
// the rule used ("km", "hops" or the value's name). Self loops and parallel
// edges are counted in warnings. Takes time and memory in proportion to
// nodes plus edges.
//
// Throws std::runtime_error naming the file and line: km where a linked node
// has no coordinates (its number and label), an edge without a value under
// a value rule, a value of at most 0 under an inverse rule, a weight outside
// [0.5, 999999) (the link).
Topology weighLinks(NetworkFile file, const std::string& weight);
