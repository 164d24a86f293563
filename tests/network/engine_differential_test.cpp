/*
 * Runs the engine and a reference model on the same matrix text and seed and expects equal
 * outcomes. compareOn does one such comparison and returns a Tally of what occurred in it. The
 * tests feed it the bundled example, small random networks of many shapes and a few larger ones.
 * Every network and draw comes from fixed seeds, and the trace names the seed or size, so a
 * difference can be repeated. The first two tests stop at the first failure, as later cases would
 * mostly add noise.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <random>

#include "model_comparison.h"
#include "network/multicast_run.h"
#include "network_test_support.h"
#include "topology/matrix_file.h"

// The engine against the reference model: the same reports byte for byte,
// the same tree edges and the same record slots, on the same draws.

namespace {

// Counts how often the rare cases came up, so that a test can show it did not pass merely because
// they never occurred.
struct Tally {
    int runs = 0;
    int failedRuns = 0;
    int groupsAcrossParts = 0;

    void add(const ModelOutcome& engine)
    {
        for (const ModelRun& run : engine.runs) {
            ++runs;
            // A bool adds 0 or 1: a run without a draw counts as failed, and one whose group spans
            // two parts or more counts as across parts.
            failedRuns += !run.drawn;
            groupsAcrossParts += run.partsSpanned > 1;
        }
    }
};

// Differences are reported as test failures, not through the result, so callers that want to stop
// must ask HasFailure. The tally is taken from the engine's outcome, which equals the reference's
// when the comparison holds.
Tally compareOn(const std::string& matrixText, unsigned seed)
{
    const ModelOutcome reference = referenceOutcome(matrixText, seed);
    const ModelOutcome engine = engineOutcome(matrixText, seed);
    expectSameOutcome(reference, engine);
    Tally tally;
    tally.add(engine);
    return tally;
}

TEST(EngineAgainstReference, BundledNetworkForManySeeds)
{
    // Read as binary so that the text reaches both models with its line endings unchanged.
    const std::string text = readFile(NODVAREL_EXAMPLE_FILE, std::ios::binary);
    for (unsigned seed = 1; seed <= 40; ++seed) {
        SCOPED_TRACE("seed " + std::to_string(seed));
        compareOn(text, seed);
        if (testing::Test::HasFailure())
            return;
    }
}

// Random networks of many shapes, several seeds each; sizes drawn within a range.
TEST(EngineAgainstReference, RandomNetworksOfEveryShape)
{
    struct Shape {
        const char* title;
        int fewestNodes;
        int mostNodes;
        RandomNetworkShape shape;
        bool partsVary = false;  // two to five trees, by seed
    };
    // Starts from the default shape and applies one change, so each row of the table names only
    // what sets it apart.
    auto shape = [](auto change) {
        RandomNetworkShape s;
        change(s);
        return s;
    };
    const Shape shapes[] = {
        {"connected, whole weights with many ties", 6, 40, shape([](auto&) {})},
        {"connected, fractional weights", 6, 40, shape([](auto& s) { s.fractionalWeights = true; })},
        {"sparse: a tree and few extra links", 12, 60, shape([](auto& s) { s.extraLinksPerNode = 0.2; })},
        {"dense", 8, 30, shape([](auto& s) { s.extraLinksPerNode = 6; })},
        {"forests of two to five trees", 10, 50, shape([](auto&) {}), true},
        {"many isolated nodes", 12, 40, shape([](auto& s) { s.parts = 9; s.extraLinksPerNode = 0.3; })},
        {"asymmetric matrices", 8, 40, shape([](auto& s) { s.asymmetricCells = 12; })},
        {"nonzero diagonal cells", 6, 30, shape([](auto& s) { s.diagonalCells = 5; })},
        {"links of exactly 0.5", 6, 30, shape([](auto& s) { s.halfWeightLinks = 4; })},
        {"cells of 999999 and more, and negative ones", 6, 30, shape([](auto& s) { s.unrankableCells = 8; })},
        {"everything at once", 8, 50, shape([](auto& s) {
             s.parts = 3;
             s.fractionalWeights = true;
             s.asymmetricCells = 6;
             s.diagonalCells = 3;
             s.halfWeightLinks = 3;
             s.unrankableCells = 4;
         })},
        {"too few nodes for some groups", 1, 11, shape([](auto&) {}), true},
        {"fractional weights below 1.5", 6, 40, shape([](auto& s) {
             s.fractionalWeights = true;
             s.heaviest = 1.5;
         })},
        {"long fractional links: distances of millions", 6, 40, shape([](auto& s) {
             s.fractionalWeights = true;
             s.heaviest = 900000;
         })},
    };
    Tally tally;
    for (const Shape& s : shapes) {
        for (unsigned seed = 1; seed <= 12; ++seed) {
            // The network has its own generator, apart from the seed given to the models. Size and
            // matrix are drawn from it in turn, so another draw in between would change every
            // network that follows.
            std::mt19937 random(seed * 7919u);
            RandomNetworkShape wanted = s.shape;
            // Both limits can occur: for 6 to 40 nodes the remainder by 35 is 0 to 34, which gives
            // 6 to 40.
            wanted.nodeCount = s.fewestNodes + static_cast<int>(random() % (s.mostNodes - s.fewestNodes + 1));
            // The remainder is 0 to 3, so the twelve seeds give each of two, three, four and five
            // parts three times.
            if (s.partsVary)
                wanted.parts = 2 + static_cast<int>(seed % 4);
            SCOPED_TRACE(std::string(s.title) + ", seed " + std::to_string(seed) + ", " +
                         std::to_string(wanted.nodeCount) + " nodes");
            const Tally one = compareOn(randomMatrixText(random, wanted), seed);
            tally.runs += one.runs;
            tally.failedRuns += one.failedRuns;
            tally.groupsAcrossParts += one.groupsAcrossParts;
            if (testing::Test::HasFailure())
                return;
        }
    }
    // The cases the comparison is for did occur.
    EXPECT_GT(tally.failedRuns, 5);
    // The sums run over all shapes and seeds, 14 * 12 = 168 networks. If the generator or the
    // group sizes change, these bounds tell whether failed draws and groups across parts are still
    // covered.
    EXPECT_GT(tally.groupsAcrossParts, 30);
}

TEST(EngineAgainstReference, NetworksOfAFewHundredNodes)
{
    struct Case {
        int nodeCount;
        int parts;
        bool fractional;
    };
    // The node count is also the seed, both for the matrix and for the draws, so each case is one
    // fixed network.
    for (const Case c : {Case{120, 1, false}, Case{200, 3, true}, Case{300, 1, true}}) {
        SCOPED_TRACE(std::to_string(c.nodeCount) + " nodes");
        std::mt19937 random(static_cast<unsigned>(c.nodeCount));
        RandomNetworkShape shape;
        shape.nodeCount = c.nodeCount;
        shape.parts = c.parts;
        shape.fractionalWeights = c.fractional;
        shape.extraLinksPerNode = 1.5;
        shape.asymmetricCells = 10;
        compareOn(randomMatrixText(random, shape), static_cast<unsigned>(c.nodeCount));
    }
}

}  // namespace
