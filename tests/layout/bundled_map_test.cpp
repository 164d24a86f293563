#include <gtest/gtest.h>

#include <cctype>
#include <ostream>
#include <string>
#include <utility>
#include <vector>

#include "layout/bundled_map.h"
#include "layout/network_map.h"

namespace {

// The bundled network: 14 nodes, the map's 21 links, weights as in examples/network.txt.
Topology bundledTopology()
{
    Topology topology;
    topology.nodeCount = mapNodeCount;
    topology.nodes.resize(mapNodeCount);
    for (int i = 0; i < mapLinkCount; ++i)
        topology.links.push_back({linkFrom[i] - 1, linkTo[i] - 1, 100.0 * (i + 1)});
    return topology;
}

TEST(BundledMap, TheBundledNetworkIsDrawnOnTheFixedMapWhateverItsWeights)
{
    const NetworkMap map = layoutNetwork(bundledTopology());
    ASSERT_TRUE(map.bundled);
    ASSERT_EQ(map.centres.size(), 14u);
    // Node 1's box spans (89, 86) to (109, 106); its centre is (99, 96).
    EXPECT_EQ(map.centres[0].x, 99.0);
    EXPECT_EQ(map.centres[0].y, 96.0);
    EXPECT_EQ(map.centres[13].x, 559.0);
    EXPECT_EQ(map.centres[13].y, 119.0);
    EXPECT_EQ(map.nodeRadius, 10.0);
    ASSERT_EQ(map.links.size(), 21u);
    EXPECT_EQ(map.links[3].from, 1);
    EXPECT_EQ(map.links[3].to, 2);
    EXPECT_EQ(map.links[3].weight, 600.0);
    EXPECT_EQ(map.linkLabelText[3], "600 ");
}

TEST(BundledMap, ItsLabelsAndNumbersStandWhereTheDisplayDrawsThem)
{
    const NetworkMap& map = bundledNetworkMap();
    // Link 1 between (89, 86) and (54, 202): (68, 163); link 2 between
    // (89, 86) and (100, 289): (95, 220), divisions truncated toward zero.
    EXPECT_EQ(map.linkLabelAt[0].x, 68.0);
    EXPECT_EQ(map.linkLabelAt[0].y, 163.0);
    EXPECT_EQ(map.linkLabelAt[1].x, 95.0);
    EXPECT_EQ(map.linkLabelAt[1].y, 220.0);
    // Node 1's number at (97, 91), node 10's at (444, 293).
    EXPECT_EQ(map.nodeNumberAt[0].x, 97.0);
    EXPECT_EQ(map.nodeNumberAt[0].y, 91.0);
    EXPECT_EQ(map.nodeNumberAt[9].x, 444.0);
    EXPECT_EQ(map.nodeNumberAt[9].y, 293.0);
    for (char shown : map.nodeNumberShown)
        EXPECT_TRUE(shown);
    for (char shown : map.linkLabelShown)
        EXPECT_TRUE(shown);
}

TEST(BundledMap, LinksGivenInAnotherOrderAreStillTheBundledNetwork)
{
    Topology topology = bundledTopology();
    std::swap(topology.links.front(), topology.links.back());
    EXPECT_TRUE(isBundledNetwork(topology));
}

// Each case changes the bundled network a little; none of them is it.
struct NotBundledCase {
    const char* name;
    void (*change)(Topology&);
};

void PrintTo(const NotBundledCase& c, std::ostream* out) { *out << c.name; }

const NotBundledCase notBundledCases[] = {
    {"one link moved to another pair", [](Topology& t) { t.links[20] = {11, 13, 300.0}; }},
    {"one link fewer", [](Topology& t) { t.links.pop_back(); }},
    {"one link more", [](Topology& t) { t.links.push_back({0, 13, 5.0}); }},
    {"a link given twice instead of another", [](Topology& t) { t.links[20] = t.links[19]; }},
    {"a fifteenth node", [](Topology& t) {
         t.nodeCount = 15;
         t.nodes.resize(15);
     }},
};

class NotBundled : public testing::TestWithParam<NotBundledCase> {};

TEST_P(NotBundled, GetsAMapOfItsOwn)
{
    Topology topology = bundledTopology();
    GetParam().change(topology);
    EXPECT_FALSE(isBundledNetwork(topology));
    const NetworkMap map = layoutNetwork(topology);
    EXPECT_FALSE(map.bundled);
    EXPECT_EQ(map.centres.size(), std::size_t(topology.nodeCount));
    EXPECT_EQ(map.links.size(), topology.links.size());
}

INSTANTIATE_TEST_SUITE_P(Changes, NotBundled, testing::ValuesIn(notBundledCases),
                         [](const testing::TestParamInfo<NotBundledCase>& info) {
                             std::string name;
                             for (const char* c = info.param.name; *c; ++c)
                                 name += std::isalnum(static_cast<unsigned char>(*c)) ? *c : '_';
                             return name;
                         });

}  // namespace
