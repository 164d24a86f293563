#pragma once

#include <string>
#include <vector>

#include "topology/topology.h"

// A GML file or an edge list as read, before its links are weighed: the
// nodes in file order and every edge as written, self loops and parallel
// edges included. What the readers hand to weighLinks (link_weights.h).

struct FileEdge {
    int from;           // 0-based nodes, in the order the file names them
    int to;
    long long line;     // where the edge is written
    bool hasValue;      // the weight attribute or third column was there (and is a number)
    double value;
};

struct NetworkFile {
    TopologyFormat format = TopologyFormat::Gml;
    std::string fileName;
    std::vector<TopologyNode> nodes;
    std::vector<long long> nodeLines;  // per node: the line that defines it (GML) or first names it
    std::vector<FileEdge> edges;
    // What an edge's value is called in messages: the attribute name for
    // GML, "weight (third column)" for an edge list; empty when no value was read.
    std::string valueName;
    bool anyValue = false;           // some edge carries a value
    std::vector<LoadWarning> warnings;
};
