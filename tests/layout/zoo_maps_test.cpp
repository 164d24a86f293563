// Every network of the Topology Zoo collection beside the checkout, with its
// coordinates and without: the map stays in the panel area, piles no text
// up and is the same every time.

#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <vector>

#include "layout/network_map.h"
#include "layout/panel_area.h"
#include "tests/layout/map_checks.h"
#include "tests/layout/zoo_topology.h"

namespace {

// Each name is a file in the Zoo directory and, up to its first dot, also the name of a test, so
// no two may agree in that part.
const char* const zooFiles[] = {
    "Abilene.gml",     "Airtel.gml",      "Arpanet196912.gml", "Bandcon.gml",    "Basnet.gml",
    "BtLatinAmerica.gml", "Cogentco.gml", "Colt.gml",          "DialtelecomCz.gml", "Garr201201.gml",
    "Geant2012.gml",   "GtsCe.gml",       "IntNetworkmap.gml", "Internet2.gml",  "Interoute.gml",
    "Janetbackbone.gml", "Kdl.gml",       "Nsfcnet.gml",       "Pern.gml",       "Renater2010.gml",
    "Sprint.gml",      "Surfnet.gml",     "Uninett2011.gml",   "UsCarrier.gml",
};

// One test parameter: the file to read and whether to lay it out as if it gave no coordinates.
struct ZooCase {
    const char* file;
    bool dropCoordinates;
};

// Printed by name: GoogleTest would otherwise print the bytes, padding included.
void PrintTo(const ZooCase& c, std::ostream* out) { *out << c.file << (c.dropCoordinates ? " without coordinates" : ""); }

// Two cases for each file, one as read and one stripped, so the 24 files give 48 tests.
std::vector<ZooCase> zooCases()
{
    std::vector<ZooCase> cases;
    for (const char* file : zooFiles) {
        cases.push_back({file, false});
        cases.push_back({file, true});
    }
    return cases;
}

class ZooMap : public testing::TestWithParam<ZooCase> {
protected:
    Topology topology() const
    {
        // The file is read anew for each test, and a file that cannot be read throws, which fails
        // that test alone.
        Topology t = layouttest::readZooTopology(layouttest::zooFile(GetParam().file));
        return GetParam().dropCoordinates ? layouttest::withoutCoordinates(t) : t;
    }
};

TEST_P(ZooMap, FitsTheAreaPilesNothingUpAndIsAlwaysTheSame)
{
    const Topology network = topology();
    const NetworkMap map = layoutNetwork(network);
    // The sizes are asserted first because the checks below go through these lists side by side; a
    // list too short ends the test here.
    ASSERT_EQ(map.centres.size(), std::size_t(network.nodeCount));
    ASSERT_EQ(map.links.size(), network.links.size());
    ASSERT_EQ(map.nodeNumberShown.size(), map.centres.size());
    ASSERT_EQ(map.linkLabelText.size(), map.links.size());
    // The margin follows from the radius this map chose for its nodes, so it differs from one
    // network to another.
    EXPECT_EQ(layouttest::centreOutsideArea(map, mapMargin(map.nodeRadius)), "");
    EXPECT_EQ(layouttest::textOverlap(map), "");
    // A second layout from the same topology must match the first, so nothing may depend on
    // leftover state or chance.
    EXPECT_TRUE(layouttest::sameMap(map, layoutNetwork(network)));
}

// GoogleTest does not take a dot in a test name, so the name is cut there: Colt.gml gives Colt and
// Colt_NoCoordinates.
INSTANTIATE_TEST_SUITE_P(Networks, ZooMap, testing::ValuesIn(zooCases()), [](const testing::TestParamInfo<ZooCase>& info) {
    const std::string name(info.param.file);
    return name.substr(0, name.find('.')) + (info.param.dropCoordinates ? "_NoCoordinates" : "");
});

}  // namespace
