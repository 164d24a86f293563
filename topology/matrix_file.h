#pragma once

#include <string>

#include "topology/topology.h"

// Reads a matrix topology file: the node count N, a whole number, then the
// N x N weights row by row, all white-space separated decimal numbers in any
// layout. Streams the file, keeping only the links, so memory grows with
// N + links, and with the cells actually read whatever N the file claims.
//
// The result: format Matrix, reportBase = fileName less its extension
// (reportBaseOf), weightRule "matrix", N nodes with
// empty labels, and links = the upper-triangle cells [i][j], i < j, with
// 0.5 <= w < 999999, in row-major order. The lower triangle and the diagonal
// are never taken as links.
//
// Warnings, one line per kind, each naming the first cell by row and column
// and by its line and column in the file: for cells taken as no link
// (negative, or 999999 and more; above 0 and below 0.5), for a matrix that
// is not symmetric, for nonzero diagonal cells, for text after the last
// weight (ignored) and for a UTF-8 byte-order mark that was skipped.
//
// Throws std::runtime_error whose message starts with the text the program
// has always given for the failure, then names the file and says where and
// what: "Graph can not be read to matrix from file: network.txt: line 3,
// column 7: expected the weight of row 2, column 3 but found 'abc'".
Topology readMatrixFile(const std::string& fileName);
