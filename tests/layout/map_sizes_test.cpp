/*
 * Checks the sizes and texts that layoutNetwork settles: the node radius, the node numbers and the
 * link labels. Most of the tests lay out a network from a file, a short list or a generator, then
 * compare the resulting map with bounds or exact values. Two call a helper directly, the nearest
 * neighbour search and the digit count. The map's arrays run parallel, by node for centres and
 * numbers and by link for labels, and the tests rely on this when they index them.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <limits>
#include <string>

#include "layout/label_placement.h"
#include "layout/network_map.h"
#include "layout/node_sizing.h"
#include "tests/layout/map_checks.h"
#include "tests/layout/synthetic_network.h"
#include "tests/layout/zoo_topology.h"

namespace {

TEST(NearestNeighbours, AgreeWithComparingEveryPair)
{
    // Clusters, a line, points on one spot and far outliers.
    std::vector<MapPoint> points;
    // The fixed start gives the same points on every run, so a failure can be repeated.
    std::uint64_t state = 3;
    const auto next = [&] {
        state = state * 6364136223846793005ULL + 1442695040888963407ULL;
        // The shift leaves 53 bits, as many as a double holds exactly, so the result lies from 0
        // up to but not including 1.
        return double(state >> 11) / double(1ULL << 53);
    };
    for (int i = 0; i < 300; ++i)
        points.push_back({100 + 20 * next(), 50 + 5 * next()});
    for (int i = 0; i < 100; ++i)
        points.push_back({double(i), 300.0});
    // Two points on one spot must report distance 0 to each other, so a search may leave out the
    // point itself but not others at its position.
    points.push_back({7, 7});
    points.push_back({7, 7});
    points.push_back({5000, -3000});
    const std::vector<double> fast = nearestNeighbourDistances(points);
    for (std::size_t i = 0; i < points.size(); ++i) {
        double best = std::numeric_limits<double>::infinity();
        for (std::size_t j = 0; j < points.size(); ++j)
            if (j != i)
                best = std::min(best, std::hypot(points[i].x - points[j].x, points[i].y - points[j].y));
        EXPECT_DOUBLE_EQ(fast[i], best) << "point " << i;
    }
}

TEST(NodeRadius, ThreeNodesInFourKeepTheirCirclesApart)
{
    for (const char* file : {"Geant2012.gml", "Surfnet.gml", "Janetbackbone.gml", "Renater2010.gml"}) {
        const NetworkMap map = layoutNetwork(layouttest::readZooTopology(layouttest::zooFile(file)));
        // The radius must lie strictly between its bounds. At a bound the limit, not the spacing
        // of the nodes, could have decided it.
        ASSERT_GT(map.nodeRadius, smallestNodeRadius) << file;
        ASSERT_LT(map.nodeRadius, largestNodeRadius) << file;
        const std::vector<double> nearest = nearestNeighbourDistances(map.centres);
        // Two circles of equal radius stay apart, or just touch, when their centres are at least
        // two radii from each other.
        const auto apart = std::count_if(nearest.begin(), nearest.end(), [&](double d) { return d >= 2.0 * map.nodeRadius; });
        // Three quarters in whole numbers, without a division: of 40 nodes at least 30 must pass.
        EXPECT_GE(4 * apart, 3 * std::ptrdiff_t(nearest.size())) << file;
    }
}

TEST(NodeRadius, ShrinksWithTheDensityWithinItsBounds)
{
    const double few = layoutNetwork(layouttest::readZooTopology(layouttest::zooFile("Abilene.gml"))).nodeRadius;
    const double some = layoutNetwork(layouttest::readZooTopology(layouttest::zooFile("Geant2012.gml"))).nodeRadius;
    const double many = layoutNetwork(layouttest::readZooTopology(layouttest::zooFile("Kdl.gml"))).nodeRadius;
    EXPECT_EQ(few, largestNodeRadius);
    EXPECT_LT(some, few);
    EXPECT_LT(many, some);
    EXPECT_GE(many, smallestNodeRadius);
}

TEST(Labels, SmallNetworksShowEveryNumberAndNearlyEveryLabel)
{
    for (const char* file : {"Abilene.gml", "Internet2.gml", "Nsfcnet.gml", "Sprint.gml", "Arpanet196912.gml"}) {
        const NetworkMap map = layoutNetwork(layouttest::readZooTopology(layouttest::zooFile(file)));
        EXPECT_EQ(std::count(map.nodeNumberShown.begin(), map.nodeNumberShown.end(), 1), std::ptrdiff_t(map.centres.size()))
            << file;
        const auto labels = std::count(map.linkLabelShown.begin(), map.linkLabelShown.end(), 1);
        // Nine labels in ten, without rounding: 10 links need 9 labels, but 11 links need 10,
        // since 10 * 9 is less than 99.
        EXPECT_GE(10 * labels, 9 * std::ptrdiff_t(map.links.size())) << file;
    }
}

TEST(Labels, ShowTheWeightAsTheReportsPrintIt)
{
    Topology topology = layouttest::topologyOf({layouttest::site(0, 0), layouttest::site(0, 10), layouttest::site(5, 5)},
                                               {{1, 2}, {2, 3}, {1, 3}});
    // topologyOf sorts the links, so these indices don't follow the list above: link 0 joins nodes
    // 1 and 2, link 1 joins 1 and 3, and link 2 joins 2 and 3.
    topology.links[0].weight = 1234567.0;
    topology.links[1].weight = 0.5;
    topology.links[2].weight = 1112.0;
    const NetworkMap map = layoutNetwork(topology);
    // Six significant digits and an exponent of three digits, on every platform the test runs on.
    EXPECT_EQ(map.linkLabelText[0], "1.23457e+006");
    EXPECT_EQ(map.linkLabelText[1], "0.5");
    EXPECT_EQ(map.linkLabelText[2], "1112");
}

TEST(Labels, NumberBoxesHoldTheDigitsOfTheNodeNumber)
{
    // The values sit on both sides of a change in length: node 8 shows "9", one digit, and node 9
    // shows "10", two. The last one shows 2147483647, the largest 32-bit int.
    for (const int node : {0, 8, 9, 98, 99, 999, 9998, 9999, 99998, 99999, 999999, 2147483646})
        EXPECT_EQ(nodeNumberLength(node), int(std::to_string(std::int64_t(node) + 1).size())) << "node " << node;
}

TEST(Labels, StandNearTheMiddleOfTheirLink)
{
    const NetworkMap map = layoutNetwork(layouttest::readZooTopology(layouttest::zooFile("Geant2012.gml")));
    for (std::size_t k = 0; k < map.links.size(); ++k) {
        if (!map.linkLabelShown[k])
            continue;
        const MapPoint a = map.centres[map.links[k].from];
        const MapPoint b = map.centres[map.links[k].to];
        const double width = double(map.linkLabelText[k].size()) * map.weightCharWidth;
        // linkLabelAt is the top left corner of the label, so half its width and height are added
        // to reach its middle.
        const MapPoint labelMiddle{map.linkLabelAt[k].x + width / 2, map.linkLabelAt[k].y + map.weightHeight / 2};
        const MapPoint linkMiddle{(a.x + b.x) / 2, (a.y + b.y) / 2};
        // For a link 100 units long the label's middle may lie 20 units away, plus one label
        // height and the label's own width.
        const double off = std::hypot(labelMiddle.x - linkMiddle.x, labelMiddle.y - linkMiddle.y);
        // At most a fifth of the link from its middle, and beside the line.
        EXPECT_LE(off, 0.2 * std::hypot(a.x - b.x, a.y - b.y) + map.labelHeight + width) << "link " << k + 1;
    }
}

TEST(Labels, ADenseNetworkShowsSomeAndPilesNoneUp)
{
    const NetworkMap map = layoutNetwork(layouttest::randomGeometricNetwork(5000, 6.0, 11));
    EXPECT_EQ(layouttest::textOverlap(map), "");
    const auto numbers = std::count(map.nodeNumberShown.begin(), map.nodeNumberShown.end(), 1);
    EXPECT_GT(numbers, 0);
    // Fewer than one node in ten may show its number at this density.
    EXPECT_LT(numbers, 500);
    EXPECT_EQ(map.nodeRadius, smallestNodeRadius);
}

}  // namespace
