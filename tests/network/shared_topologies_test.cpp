#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>

#include "model_comparison.h"
#include "network/spanning_forest.h"
#include "tests/support/test_files.h"
#include "topology/load_topology.h"

// The engine against the reference model on the real networks beside the
// source tree: each read as its GML, its links written as a matrix for the
// reference.

namespace {

// The reports and records less the source, which the reference chooses
// from distances cut at 99999 and the engine from true ones.
ModelOutcome withoutSource(ModelOutcome outcome)
{
    for (std::string& report : outcome.reports) {
        const auto line = report.find("\nSourceNode: ");
        if (line != std::string::npos)
            report.erase(line + 1, report.find('\n', line + 1) - line);
    }
    for (ModelRun& run : outcome.runs)
        run.source = 0;
    return outcome;
}

std::vector<std::filesystem::path> sharedTopologies() { return testsupport::zooTopologies(); }

// The reference copies the whole matrix for every search: on the largest
// network (754 nodes) that takes seconds in a plain build and minutes under
// AddressSanitizer, where networks that large are left to the plain build.
#if defined(__SANITIZE_ADDRESS__)
constexpr bool sanitized = true;
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
constexpr bool sanitized = true;
#else
constexpr bool sanitized = false;
#endif
#else
constexpr bool sanitized = false;
#endif
constexpr int largestSanitizedComparison = 300;

class SharedTopology : public testing::TestWithParam<std::filesystem::path> {};

TEST_P(SharedTopology, EngineAgreesWithTheReferenceInHopsAndInItsDefaultWeights)
{
    for (const char* weight : {"hops", ""}) {
        SCOPED_TRACE(*weight ? "in hops" : "in its default weights");
        const Topology topology = loadTopology(GetParam().string(), weight);
        if (sanitized && topology.nodeCount > largestSanitizedComparison)
            GTEST_SKIP() << topology.nodeCount << " nodes: compared in the build without sanitizers";
        const unsigned seed = static_cast<unsigned>(topology.nodeCount) * 31u + (*weight ? 1u : 2u);
        const ModelOutcome reference = referenceOutcome(matrixTextOf(topology), seed);
        const ModelOutcome engine = engineOutcome(topology, seed);
        // No path of the forest is longer than the whole forest: below 99999
        // the two must agree on the source too, as they always must in hops.
        const double forestCost = spanningForest(topology.nodeCount, rankLinks(topology.links)).totalCost;
        if (*weight) {
            ASSERT_LT(forestCost, 99999);
        }
        if (forestCost < 99999)
            expectSameOutcome(reference, engine);
        else
            expectSameOutcome(withoutSource(reference), withoutSource(engine));
    }
}

INSTANTIATE_TEST_SUITE_P(EngineAgainstReference, SharedTopology, testing::ValuesIn(sharedTopologies()),
                         [](const testing::TestParamInfo<std::filesystem::path>& info) {
                             return info.param.stem().string();
                         });
GTEST_ALLOW_UNINSTANTIATED_PARAMETERIZED_TEST(SharedTopology);

}  // namespace
