#pragma once

#include <random>
#include <string>
#include <vector>

#include "topology/topology.h"

// One topology run through the reference model (Graph and its operations)
// and through the engine (runNetwork), each in a scratch directory of its
// own with the same random seed, and what each gave, for comparing them
// byte for byte and slot for slot.

struct ModelRun {
    bool drawn = false;           // a group was drawn
    std::vector<int> members;     // draw order
    int edgeSlotCount = 0;
    int source = 0;
    std::vector<int> slotFrom;    // N - 1 slots, 0 and 0 where nothing was kept
    std::vector<int> slotTo;
    int partsSpanned = 0;         // the engine's count of trees holding members; not compared
};

struct ModelOutcome {
    std::vector<std::string> reports;  // kruskal, broadcast1 .. 3: the text, or "(no file)"
    std::vector<std::pair<int, int>> treeEdges;  // acceptance order
    std::vector<ModelRun> runs;
};

// The reference model on a matrix file's text: Graph, spanningTree, three
// buildMulticastTree runs after std::srand(seed).
ModelOutcome referenceOutcome(const std::string& matrixText, unsigned seed);

// The engine on the same text, read by readMatrixFile: runNetwork after std::srand(seed).
ModelOutcome engineOutcome(const std::string& matrixText, unsigned seed);

// The engine on a topology as it is (its reports go to a scratch directory).
ModelOutcome engineOutcome(Topology topology, unsigned seed);

// GoogleTest failures for every difference, named by what differs.
void expectSameOutcome(const ModelOutcome& reference, const ModelOutcome& engine);

// The matrix text of a topology's links: both triangles, 0 elsewhere.
std::string matrixTextOf(const Topology& topology);

// A random matrix network for the comparisons.
struct RandomNetworkShape {
    int nodeCount = 20;
    int parts = 1;                // trees of the forest, nodes dealt out at random; 1: connected
    double extraLinksPerNode = 1.0;
    bool fractionalWeights = false;  // else whole numbers from a small range, so that weights tie
    int asymmetricCells = 0;      // lower-triangle cells written differently from their mirror
    int diagonalCells = 0;        // nonzero diagonal cells
    int halfWeightLinks = 0;      // links of exactly 0.5
    int unrankableCells = 0;      // cells of 999999 and more, or negative, in both triangles
    double heaviest = 0.0;        // largest weight; 0: up to 3000, every tree distance below 99999
};
std::string randomMatrixText(std::mt19937& random, const RandomNetworkShape& shape);
