/*
 * Writes small network files to a scratch directory, loads them with a rule of the form 1/NAME and
 * checks the resulting link weights. Both a GML attribute and the third column of an edge list are
 * covered, as is the error for a value that has no inverse.
 */
#include <gtest/gtest.h>

#include <stdexcept>
#include <string>

#include "tests/support/test_files.h"
#include "topology/load_topology.h"

namespace {

const char* const speeds = "graph [\n"
                           "  node [ id 0 ]\n  node [ id 1 ]\n  node [ id 2 ]\n  node [ id 3 ]\n"
                           "  edge [ source 0 target 1 LinkSpeed 10 ]\n"
                           "  edge [ source 1 target 2 LinkSpeed 40 ]\n"
                           "  edge [ source 2 target 3 LinkSpeed 2.5 ]\n"
                           "  edge [ source 3 target 0 LinkSpeed 40 ]\n"
                           "]\n";

// 1/NAME: the fastest link weighs 1, the others the fastest speed over theirs.
TEST(InverseWeight, LargestValueOverEachValue)
{
    testsupport::ScratchDirectory scratch;
    const std::string file = scratch.write("speeds.gml", speeds);
    const Topology topology = loadTopology(file, "1/LinkSpeed");
    EXPECT_EQ(topology.weightRule, "1/LinkSpeed");
    ASSERT_EQ(topology.links.size(), 4u);
    // The largest speed is 40, so the link of 10 weighs 40 / 10 = 4 and the one of 2.5 weighs 40 /
    // 2.5 = 16. The rows also pin the order: the edge written as 3 to 0 comes back as 0 to 3, in
    // second place.
    const double expected[][3] = {{0, 1, 4}, {0, 3, 1}, {1, 2, 1}, {2, 3, 16}};
    for (std::size_t i = 0; i < 4; ++i) {
        EXPECT_EQ(topology.links[i].from, expected[i][0]);
        EXPECT_EQ(topology.links[i].to, expected[i][1]);
        EXPECT_DOUBLE_EQ(topology.links[i].weight, expected[i][2]) << i;
    }
    // The value as given, for comparison.
    EXPECT_DOUBLE_EQ(loadTopology(file, "LinkSpeed").links[0].weight, 10);

    // An edge list's third column alike; a speed of 0 cannot be inverted.
    EXPECT_DOUBLE_EQ(loadTopology(scratch.write("two.edges", "a b 3\nb c 6\n"), "1/weight").links[0].weight, 2);
    try {
        loadTopology(scratch.write("zero.edges", "a b 3\nb c 0\n"), "1/weight");
        // Reached when nothing was thrown; without it the test would pass silently.
        ADD_FAILURE() << "no error";
    } catch (const std::runtime_error& error) {
        EXPECT_NE(std::string(error.what()).find("line 2"), std::string::npos) << error.what();
        EXPECT_NE(std::string(error.what()).find("needs values above 0"), std::string::npos) << error.what();
    }
}

}  // namespace
