// Skipping the candidates that have no room must not change a label: the
// same numbers and labels at the same places as trying every candidate, on
// sparse maps (most texts shown), crowded ones (nearly none) and between.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "layout/label_placement.h"
#include "layout/network_map.h"
#include "tests/layout/synthetic_network.h"
#include "tests/layout/zoo_topology.h"

namespace {

// Lays the topology out once and labels two copies of that map, so a difference can only come from
// the search mode. A failed ASSERT leaves this helper but not the calling test, which goes on with
// its next network.
void expectSameLabels(const Topology& topology, const std::string& what)
{
    NetworkMap skipping = layoutNetwork(topology);
    NetworkMap trying = skipping;
    placeLabels(skipping, LabelSearch::skipWhereNoRoom);
    placeLabels(trying, LabelSearch::everyCandidate);
    EXPECT_EQ(skipping.nodeNumberShown, trying.nodeNumberShown) << what;
    EXPECT_EQ(skipping.linkLabelShown, trying.linkLabelShown) << what;
    ASSERT_EQ(skipping.nodeNumberAt.size(), trying.nodeNumberAt.size());
    // Positions are compared with == and no tolerance, since both searches must settle on the same
    // candidate, not on one close by. Hidden texts are compared too, so their stored positions
    // must also agree.
    for (std::size_t k = 0; k < skipping.nodeNumberAt.size(); ++k)
        ASSERT_TRUE(skipping.nodeNumberAt[k].x == trying.nodeNumberAt[k].x &&
                    skipping.nodeNumberAt[k].y == trying.nodeNumberAt[k].y)
            << what << ": number of node " << k + 1;
    for (std::size_t k = 0; k < skipping.linkLabelAt.size(); ++k)
        ASSERT_TRUE(skipping.linkLabelAt[k].x == trying.linkLabelAt[k].x &&
                    skipping.linkLabelAt[k].y == trying.linkLabelAt[k].y)
            << what << ": label of link " << k + 1;
}

TEST(LabelSearch, SkippingGivesTheLabelsOfTryingEveryCandidateOnZooMaps)
{
    for (const char* file : {"Abilene.gml", "Geant2012.gml", "Cogentco.gml", "Kdl.gml"}) {
        const Topology topology = layouttest::readZooTopology(layouttest::zooFile(file));
        expectSameLabels(topology, file);
        // The added suffix tells the two runs of one file apart in a failure message.
        expectSameLabels(layouttest::withoutCoordinates(topology), std::string(file) + " without coordinates");
    }
}

TEST(LabelSearch, SkippingGivesTheLabelsOfTryingEveryCandidateOnCrowdedMaps)
{
    struct Case {
        int nodes;
        double meanDegree;
    };
    // A mean degree d over n nodes means about n * d / 2 links: 450 in the first case, 24000 in
    // the last.
    for (const Case c : {Case{300, 3.0}, Case{2000, 4.0}, Case{8000, 6.0}})
        expectSameLabels(layouttest::randomGeometricNetwork(c.nodes, c.meanDegree, 3),
                         "random geometric network of " + std::to_string(c.nodes) + " nodes");
}

}  // namespace
