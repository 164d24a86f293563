#pragma once

#include <cstddef>
#include <memory>
#include <vector>

#include "layout/link_adjacency.h"
#include "layout/task_team.h"

// The hop counts between the nodes of a connected part in batches of 64
// consecutive nodes: for every two batches a <= b a tile of 64 x 64 bytes,
// tile(a, b)[j * 64 + k] the count from node 64a + k to node 64b + j, and 0
// where either is past the last node (and from a node to itself). A node
// that the searches from batch a reach is told which of its nodes reach it:
// one run of 64 bytes to write. Also the sum of every node's stress
// weights d^-2 over all its pairs. One byte a pair of nodes, half of them:
// 200 MB for 20 000 nodes. The searches run on the team's threads.
class BatchHops {
public:
    static constexpr int batch = 64;
    static constexpr std::size_t tileBytes = std::size_t(batch) * batch;
    static constexpr int mostHops = 255;

    // Needs a connected part of at most mostHops hops between any two nodes.
    BatchHops(const LinkAdjacency& part, TaskTeam& team);

    int batchCount() const { return batches; }
    // The most hops between two nodes of the part.
    int longest() const { return most; }
    double weightOf(int node) const { return weights[node]; }
    const unsigned char* tile(int a, int b) const { return bytes.get() + tileIndex(a, b) * tileBytes; }

private:
    unsigned char* tile(int a, int b) { return bytes.get() + tileIndex(a, b) * tileBytes; }
    // The tiles of the rows before a, then b - a into row a.
    std::size_t tileIndex(int a, int b) const
    {
        return std::size_t(a) * std::size_t(batches) - std::size_t(a) * std::size_t(a - 1) / 2 + std::size_t(b - a);
    }

    int batches;
    int most = 0;
    std::unique_ptr<unsigned char[]> bytes;
    std::vector<double> weights;
};
