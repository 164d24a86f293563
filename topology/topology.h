#pragma once

#include <optional>
#include <string>
#include <vector>

#include "topology/load_warning.h"

// A network as read from a topology file, whatever its format: the value
// that the engine, the layout and the study tool work on. Standard library
// only.

enum class TopologyFormat { Matrix, Gml, EdgeList };

// One node: its label in the file (empty for a matrix file) and, when the
// file gives both, its coordinates in degrees.
struct TopologyNode {
    std::string label;
    std::optional<double> latitude;
    std::optional<double> longitude;

    bool hasCoordinates() const { return latitude.has_value() && longitude.has_value(); }
};

// One link: 0-based ends with from < to, and its weight.
struct TopologyLink {
    int from;
    int to;
    double weight;
};

struct Topology {
    TopologyFormat format = TopologyFormat::Matrix;
    std::string fileName;    // as given on the command line
    std::string reportBase;  // the reports' common prefix: fileName less its extension (reportBaseOf)
    std::string weightRule;  // how the weights were made: "km", "hops", an attribute name (GML), the name
                             // given to an edge list's third column ("weight" by default); "matrix" for a matrix file
    int nodeCount = 0;
    std::vector<TopologyNode> nodes;  // nodeCount entries
    // The links that can be ranked: one per pair, from < to, 0.5 <= weight < 999999, sorted by
    // (from, to), which for a matrix is the row-major order of its upper-triangle cells.
    std::vector<TopologyLink> links;
    // What the reader took as no link or skipped, one per kind, with the file place of its first
    // case ("3 cells taken as no link (...), the first at row 2, column 5 (999999) on line 3, column 9"),
    // for standard error.
    std::vector<LoadWarning> warnings;
};
