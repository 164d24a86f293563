#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <limits>
#include <numbers>

#include "layout/geographic_projection.h"
#include "layout/network_map.h"
#include "layout/panel_area.h"
#include "tests/layout/map_checks.h"
#include "tests/layout/synthetic_network.h"

namespace {

using layouttest::site;
using layouttest::siteWithoutCoordinates;
using layouttest::topologyOf;

double distance(MapPoint a, MapPoint b) { return std::hypot(a.x - b.x, a.y - b.y); }

TEST(Projection, ScalesLongitudeByTheCosineOfTheMeanLatitudeWithNorthUp)
{
    const auto projected = projectCoordinates({site(50, 10), site(60, 10), site(55, 30), siteWithoutCoordinates()});
    ASSERT_TRUE(projected[0] && projected[1] && projected[2]);
    EXPECT_FALSE(projected[3]);
    const double widthScale = std::cos(55.0 * std::numbers::pi / 180.0);
    EXPECT_NEAR(projected[2]->x - projected[0]->x, 20.0 * widthScale, 1e-9);
    EXPECT_NEAR(projected[1]->y - projected[0]->y, -10.0, 1e-9);  // further north is higher up
    EXPECT_NEAR(projected[0]->x, projected[1]->x, 1e-12);
}

TEST(Projection, ANetworkAcrossTheDateLineStaysInOnePiece)
{
    // Fiji, Samoa and Tonga, either side of the 180th meridian.
    const auto projected = projectCoordinates({site(-18, 178), site(-14, -172), site(-21, -175)});
    const double scale = std::cos(-53.0 / 3.0 * std::numbers::pi / 180.0);
    EXPECT_NEAR(projected[1]->x - projected[0]->x, 10.0 * scale, 1e-9);
    EXPECT_NEAR(projected[2]->x - projected[0]->x, 7.0 * scale, 1e-9);
}

TEST(GeographicMap, KeepsTheAspectAndFillsTheAreaOnOneAxis)
{
    // A rectangle 40 degrees of longitude wide and 10 of latitude high, at the equator.
    const Topology topology =
        topologyOf({site(0, 0), site(0, 40), site(10, 40), site(10, 0)}, {{1, 2}, {2, 3}, {3, 4}, {4, 1}});
    const NetworkMap map = layoutNetwork(topology);
    ASSERT_FALSE(map.bundled);
    EXPECT_EQ(layouttest::centreOutsideArea(map, mapMargin(map.nodeRadius)), "");
    const double width = map.centres[1].x - map.centres[0].x;
    const double height = map.centres[0].y - map.centres[3].y;
    const double expectedRatio = 40.0 * std::cos(5.0 * std::numbers::pi / 180.0) / 10.0;
    EXPECT_NEAR(width / height, expectedRatio, 1e-9);
    EXPECT_NEAR(map.centres[1].y, map.centres[0].y, 1e-9);
    // The width is what limits this one: it spans the area less the margins.
    const double margin = mapMargin(map.nodeRadius);
    EXPECT_NEAR(width, panelArea.right - panelArea.left - 2.0 * margin, 1e-6);
}

TEST(GeographicMap, ANodeInTheLegendsCornerShrinksTheMapRatherThanCoverTheLegend)
{
    // The south-east corner node of a wide rectangle: centred at full size it would lie on the legend box.
    const Topology topology =
        topologyOf({site(0, 0), site(0, 30), site(-10, 30), site(-10, 0)}, {{1, 2}, {2, 3}, {3, 4}, {4, 1}});
    const NetworkMap map = layoutNetwork(topology);
    const double margin = mapMargin(map.nodeRadius);
    EXPECT_EQ(layouttest::centreOutsideArea(map, margin), "");
    // It gives up no more than it must: the corner node touches the legend's margin.
    EXPECT_TRUE(std::abs(map.centres[2].x - (panelArea.legendLeft - margin)) < 1e-6 ||
                std::abs(map.centres[2].y - (panelArea.legendTop - margin)) < 1e-6);
}

TEST(GeographicMap, NodesWithoutCoordinatesLieNearTheirNeighbours)
{
    // 1 and 2 are 10 degrees apart; 3 links both, 4 hangs off 1, 5 and 6 form
    // a chain from 2, 7 is linked to nothing and 8 - 9 is a part with no coordinates at all.
    const Topology topology = topologyOf({site(0, 0), site(0, 10), siteWithoutCoordinates(), siteWithoutCoordinates(),
                                          siteWithoutCoordinates(), siteWithoutCoordinates(), siteWithoutCoordinates(),
                                          siteWithoutCoordinates(), siteWithoutCoordinates()},
                                         {{1, 2}, {1, 3}, {2, 3}, {1, 4}, {2, 5}, {5, 6}, {8, 9}});
    const NetworkMap map = layoutNetwork(topology);
    const auto& c = map.centres;
    const double link = distance(c[0], c[1]);
    const MapPoint middle{(c[0].x + c[1].x) / 2.0, (c[0].y + c[1].y) / 2.0};
    EXPECT_LT(distance(c[2], middle), 0.35 * link);
    EXPECT_GT(distance(c[3], c[0]), 0.1 * link);
    EXPECT_LT(distance(c[3], c[0]), 0.5 * link);
    EXPECT_LT(distance(c[4], c[1]), 1.0 * link);
    EXPECT_LT(distance(c[5], c[4]), 0.75 * link);
    // Every two nodes stand apart, and all stay in the area.
    for (std::size_t a = 0; a < c.size(); ++a)
        for (std::size_t b = a + 1; b < c.size(); ++b)
            EXPECT_GT(distance(c[a], c[b]), 0.1 * link) << "nodes " << a + 1 << " and " << b + 1;
    EXPECT_EQ(layouttest::centreOutsideArea(map, mapMargin(map.nodeRadius)), "");
    // The map is a level line: the parts without coordinates go below it, where the room is.
    for (int node : {6, 7, 8})
        EXPECT_GT(c[node].y, c[0].y + 0.5 * link) << "node " << node + 1;
}

TEST(GeographicMap, SitesOnOneSpotAreSetApart)
{
    const Topology topology = topologyOf({site(0, 0), site(0, 0), site(0, 0), site(0, 20)}, {{1, 4}, {2, 4}, {3, 4}});
    const NetworkMap map = layoutNetwork(topology);
    const double link = distance(map.centres[0], map.centres[3]);
    for (int a = 0; a < 3; ++a)
        for (int b = a + 1; b < 3; ++b) {
            EXPECT_GT(distance(map.centres[a], map.centres[b]), 0.05 * link);
            EXPECT_LT(distance(map.centres[a], map.centres[b]), 0.5 * link);
        }
}

TEST(GeographicMap, OneNodeOrNoneGivesAMapAllTheSame)
{
    const NetworkMap one = layoutNetwork(topologyOf({site(47, 8)}, {}));
    ASSERT_EQ(one.centres.size(), 1u);
    EXPECT_EQ(layouttest::centreOutsideArea(one, mapMargin(one.nodeRadius)), "");
    EXPECT_TRUE(one.nodeNumberShown[0]);
    const NetworkMap none = layoutNetwork(topologyOf({}, {}));
    EXPECT_TRUE(none.centres.empty());
    EXPECT_FALSE(none.bundled);
}

TEST(GeographicMap, CoordinatesThatAreNoNumbersCountAsNone)
{
    const double nan = std::numeric_limits<double>::quiet_NaN();
    const double inf = std::numeric_limits<double>::infinity();
    const Topology topology =
        topologyOf({site(0, 0), site(nan, 5), site(3, inf), site(0, 10)}, {{1, 2}, {2, 3}, {3, 4}});
    const NetworkMap map = layoutNetwork(topology);
    EXPECT_EQ(layouttest::centreOutsideArea(map, mapMargin(map.nodeRadius)), "");
    EXPECT_EQ(layouttest::textOverlap(map), "");
    // Nodes 2 and 3 are placed between their neighbours, as nodes without coordinates.
    EXPECT_LT(map.centres[0].x, map.centres[1].x);
    EXPECT_LT(map.centres[2].x, map.centres[3].x);
}

TEST(GeographicMap, ALinkToANodeThatIsNotThereIsRefused)
{
    Topology topology = topologyOf({site(0, 0), site(1, 1)}, {{1, 2}});
    topology.links[0].to = 2;
    EXPECT_THROW(layoutNetwork(topology), std::invalid_argument);
    topology.links[0].to = 1;
    topology.nodes.pop_back();
    EXPECT_THROW(layoutNetwork(topology), std::invalid_argument);
}

}  // namespace
