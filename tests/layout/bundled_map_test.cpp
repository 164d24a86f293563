/*
 * Checks when a topology is recognised as the bundled 14-node network and what map it then gets.
 * The helpers build that topology from the map's own link table, the tests alter weights, link
 * order or structure, and layoutNetwork turns the result into a NetworkMap. Changed weights may
 * alter labels but not places, while a change of nodes or links must lead to a computed map
 * instead. Expected values come either from written-out coordinates or from bundledNetworkMap.
 */
#include <gtest/gtest.h>

#include <algorithm>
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
    // The table numbers nodes from 1 and a Topology from 0, hence the - 1 at both ends. Each link
    // gets a weight of its own, 100 for the first row up to 2100 for the last, so that a weight
    // landing on the wrong link shows.
    Topology topology;
    topology.nodeCount = mapNodeCount;
    topology.nodes.resize(mapNodeCount);
    for (int i = 0; i < mapLinkCount; ++i)
        topology.links.push_back({linkFrom[i] - 1, linkTo[i] - 1, 100.0 * (i + 1)});
    return topology;
}

TEST(BundledMap, TheBundledNetworkIsDrawnOnTheFixedMapWithItsOwnWeights)
{
    const NetworkMap map = layoutNetwork(bundledTopology());
    ASSERT_TRUE(map.bundled);
    ASSERT_EQ(map.centres.size(), 14u);
    // Node 1's box spans (89, 86) to (109, 106); its centre is (99, 96).
    EXPECT_EQ(map.centres[0].x, 99.0);
    EXPECT_EQ(map.centres[0].y, 96.0);
    EXPECT_EQ(map.centres[13].x, 559.0);
    EXPECT_EQ(map.centres[13].y, 119.0);
    // Half of the 20-unit side of a node's box.
    EXPECT_EQ(map.nodeRadius, 10.0);
    ASSERT_EQ(map.links.size(), 21u);
    // The fourth table row, nodes 2 - 3: its weight is 100 * (3 + 1) = 400, and its label is
    // filled up with a blank to four characters.
    EXPECT_EQ(map.links[3].from, 1);
    EXPECT_EQ(map.links[3].to, 2);
    EXPECT_EQ(map.links[3].weight, 400.0);
    EXPECT_EQ(map.linkLabelText[3], "400 ");
}

// The bundled network with the weights of examples/network.txt: the table's labels.
Topology exampleTopology()
{
    // std::stod stops at the first character that cannot belong to the number, so the blanks that
    // fill up a short label do no harm.
    Topology topology = bundledTopology();
    for (int i = 0; i < mapLinkCount; ++i)
        topology.links[i].weight = std::stod(linkLabel[i]);
    return topology;
}

// Each case changes one weight and expects one label to follow, with the other twenty rows and the
// whole geometry as in the fixed map. The labels show the format: short ones are filled with
// blanks to four characters, longer ones are kept whole, and 123456.75 is rounded to six
// significant digits, 123457. The last case sets the weight that is there already.
TEST(BundledMap, ItsLabelsAreTheFilesWeightsAsTheReportsPrintThem)
{
    struct Case {
        const char* title;
        int link;  // table row - 1
        double weight;
        const char* label;
    };
    // Before, every label was the table's, whatever the weights.
    const Case cases[] = {
        {"link 1 - 8 from 2800 to 2900", 2, 2900, "2900"},
        {"link 1 - 2 from 1100 to 1100.5", 0, 1100.5, "1100.5"},
        {"link 2 - 3 from 600 to 7", 3, 7, "7   "},
        {"link 12 - 13 from 300 to 0.5", 19, 0.5, "0.5 "},
        {"link 9 - 10 from 900 to 123456.75", 14, 123456.75, "123457"},
        {"link 13 - 14 from 300 to 300", 20, 300, "300 "},
    };
    const NetworkMap& fixed = bundledNetworkMap();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.title);
        Topology topology = exampleTopology();
        topology.links[c.link].weight = c.weight;
        // Given in another order, each link still finds its row.
        std::swap(topology.links.front(), topology.links.back());
        // Turning a link round must not hide it from its row either. The weight was set before the
        // swaps and moves with its link: in the case for link 1 - 2 the changed link stands last
        // in the input, yet row 1 must show 1100.5.
        std::swap(topology.links[5].from, topology.links[5].to);
        const NetworkMap map = layoutNetwork(topology);
        ASSERT_TRUE(map.bundled);
        for (int i = 0; i < mapLinkCount; ++i) {
            SCOPED_TRACE("row " + std::to_string(i + 1));
            EXPECT_EQ(map.linkLabelText[i], i == c.link ? c.label : fixed.linkLabelText[i]);
            EXPECT_EQ(map.links[i].weight, i == c.link ? c.weight : fixed.links[i].weight);
            EXPECT_EQ(map.linkLabelAt[i].x, fixed.linkLabelAt[i].x);
            EXPECT_EQ(map.linkLabelAt[i].y, fixed.linkLabelAt[i].y);
        }
        // The four-iterator form also fails when the numbers of centres differ.
        EXPECT_TRUE(std::equal(map.centres.begin(), map.centres.end(), fixed.centres.begin(), fixed.centres.end(),
                               [](MapPoint a, MapPoint b) { return a.x == b.x && a.y == b.y; }));
    }
}

// The table's labels are not null-terminated comparisons here: exactly linkLabelLength characters
// are taken from each, so the filling blanks have to match as well.
TEST(BundledMap, TheExampleWeightsGiveTheTablesLabels)
{
    const NetworkMap map = layoutNetwork(exampleTopology());
    for (int i = 0; i < mapLinkCount; ++i)
        EXPECT_EQ(map.linkLabelText[i], std::string(linkLabel[i], linkLabelLength)) << "row " << i + 1;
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

// Being the bundled network depends on which pairs are linked, not on the order in which they are
// given.
TEST(BundledMap, LinksGivenInAnotherOrderAreStillTheBundledNetwork)
{
    Topology topology = bundledTopology();
    std::swap(topology.links.front(), topology.links.back());
    EXPECT_TRUE(isBundledNetwork(topology));
}

// Each case changes the bundled network a little; none of them is it.
struct NotBundledCase {
    const char* name;
    // A plain function pointer is enough, since the lambdas in the table capture nothing.
    void (*change)(Topology&);
};

// GoogleTest finds this by argument lookup and prints the case's name in its messages instead of
// the raw bytes of the struct.
void PrintTo(const NotBundledCase& c, std::ostream* out) { *out << c.name; }

// The cases vary one property at a time. The moved link and the repeated one keep the count at 21,
// so counting links cannot tell them from the bundled network, and the fifteenth node leaves every
// link as it was.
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
    // The computed map must still cover the whole input: a centre for the unlinked fifteenth node,
    // and both copies of the link given twice.
    EXPECT_EQ(map.centres.size(), std::size_t(topology.nodeCount));
    EXPECT_EQ(map.links.size(), topology.links.size());
}

INSTANTIATE_TEST_SUITE_P(Changes, NotBundled, testing::ValuesIn(notBundledCases),
                         [](const testing::TestParamInfo<NotBundledCase>& info) {
                             // GoogleTest allows just letters, digits and underscores in a test
                             // name, so "one link fewer" becomes one_link_fewer. The cast matters
                             // because std::isalnum is undefined for negative char values.
                             std::string name;
                             for (const char* c = info.param.name; *c; ++c)
                                 name += std::isalnum(static_cast<unsigned char>(*c)) ? *c : '_';
                             return name;
                         });

}  // namespace
