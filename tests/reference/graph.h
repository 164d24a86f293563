#pragma once

#include <span>
#include <string>
#include <vector>

#include "tests/reference/edge.h"
#include "tests/reference/weight_matrix.h"

// Outcome of one multicast run, as the first window read it. All node
// numbers are 0-based; a zero-initialised record stands for "not computed".
struct GroupResult {
    static constexpr int memberCapacity = 14;

    int members[memberCapacity];  // the group in draw order; first memberCount entries
    int memberCount;              // 6 to 11
    int edgeSlotCount;            // N - 1, or the caller's array size if smaller: slots of treeFrom/treeTo the run covered
    int source;                   // the chosen source node, one of the members
};

// Number of multicast runs started in this process; numbers their reports.
extern int multicastRunCount;

// Row and column of one cell of a weight matrix; (-1, -1) when none was found.
struct CellPosition {
    int row;
    int column;
};

// The loaded network and everything computed on it. Failures are thrown as
// their message text (const char*).
class Graph {
public:
    // Reads the topology file (node count, then N x N weights) and seeds the
    // process-wide random generator with the calendar time.
    // Throws "Graph file can not be opened for reading",
    //        "Memory can not be allocated for graph matrix",
    //        "Graph can not be read to matrix from file".
    explicit Graph(std::string fileName);

    // Builds rankedEdges from workWeights (lightest first, row-major among
    // equal weights) and marks each ranked cell with 999999. The list holds
    // max(arcCount / 2, rankableCellCount()) entries: every rankable cell,
    // then default entries. Throws "Memory can not be allocated for sorted edges matrix".
    void rankEdges();
    // Lightest rankable cell: above the diagonal (i < j), 0.5 <= w < 999999;
    // (-1, -1) if none.
    CellPosition findLightestEdge() const;
    int rankableCellCount() const;

    // Kruskal's spanning tree (forest) over rankedEdges: fills treeEdges,
    // treeWeights and components, cuts name to its report base (reportBaseOf), writes
    // <name>_kruskal.txt and stores edge r in fromNodes[r]/toNodes[r] for every
    // r that fits both spans. Throws what rankEdges throws. A report that
    // cannot be written is named on stderr; everything else is filled as usual.
    void spanningTree(std::span<int> fromNodes, std::span<int> toNodes);

    // One multicast run: draws a group, prunes the spanning forest to the
    // links that some two members need (each tree keeps what its own members
    // need), picks the source (the member reaching the most fellow members,
    // then the least eccentric over those by exact distance, then the first
    // drawn), writes
    // <name>_broadcast<run>.txt and fills result and the slots of
    // treeFrom/treeTo that fit. Lets no failure out; a run that cannot draw
    // its group removes the report of that number an earlier start left.
    void buildMulticastTree(GroupResult& result, std::span<int> treeFrom, std::span<int> treeTo);
    // k distinct node indices in draw order, each drawNode(nodeCount) over std::rand
    // (network/node_draw.h), a repeat drawn again; empty when no such group exists.
    std::vector<int> pickGroup(int k);
    WeightMatrix copyTreeWeights() const;

    int nodeCount = 0;
    int arcCount = 0;
    WeightMatrix workWeights;
    WeightMatrix treeWeights;
    std::string name;
    std::vector<Edge> rankedEdges;
    std::vector<Edge> treeEdges;
    std::vector<int> components;  // nodeCount rows of nodeCount entries, row-major
};
