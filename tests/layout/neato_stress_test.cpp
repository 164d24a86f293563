// The computed layout against Graphviz neato (Debian's graphviz package):
// on the same network, with the same hop distances and weights, our
// normalized stress must be no worse than neato's with mode=major.

#include <gtest/gtest.h>

#include <cstdio>
#include <ostream>
#include <sstream>
#include <string>
#include <vector>

#include "layout/layout_stress.h"
#include "layout/link_adjacency.h"
#include "layout/network_map.h"
#include "tests/layout/graphviz_text.h"
#include "tests/layout/zoo_topology.h"
#include "tests/support/test_files.h"

namespace {

using layouttest::dotText;
using layouttest::readPlainPositions;

// neato's positions, read from its plain output ("node NAME X Y ..." lines).
std::vector<MapPoint> neatoPositions(const Topology& topology)
{
    const testsupport::ScratchDirectory scratch;
    const std::string dotFile = scratch.write("network.dot", dotText(topology));
    const std::string command = "neato -Tplain '" + dotFile + "'";
    FILE* output = popen(command.c_str(), "r");
    if (output == nullptr)
        return {};
    std::string text;
    char buffer[4096];
    for (std::size_t got; (got = std::fread(buffer, 1, sizeof buffer, output)) > 0;)
        text.append(buffer, got);
    if (pclose(output) != 0)
        return {};
    std::vector<MapPoint> positions(topology.nodeCount, MapPoint{0.0, 0.0});
    std::istringstream lines(text);
    return readPlainPositions(lines, positions) == topology.nodeCount ? positions : std::vector<MapPoint>{};
}

struct NeatoCase {
    const char* file;
    bool dropCoordinates;
};

// Printed by name: GoogleTest would otherwise print the bytes, padding included.
void PrintTo(const NeatoCase& c, std::ostream* out) { *out << c.file << (c.dropCoordinates ? " without coordinates" : ""); }

class AgainstNeato : public testing::TestWithParam<NeatoCase> {};

TEST_P(AgainstNeato, NormalizedStressIsNoWorse)
{
    Topology topology = layouttest::readZooTopology(layouttest::zooFile(GetParam().file));
    if (GetParam().dropCoordinates)
        topology = layouttest::withoutCoordinates(topology);
    const std::vector<MapPoint> neato = neatoPositions(topology);
    ASSERT_FALSE(neato.empty()) << "neato (Debian package graphviz, see tools/install-deps.sh) did not lay out "
                                << GetParam().file;

    const NetworkMap map = layoutNetwork(topology);
    const LinkAdjacency adjacency = buildLinkAdjacency(topology.nodeCount, topology.links);
    const double ours = normalizedStress(map.centres, adjacency);
    const double theirs = normalizedStress(neato, adjacency);
    RecordProperty("ours", std::to_string(ours));
    RecordProperty("neato", std::to_string(theirs));
    std::printf("%s: normalized stress %.7f, neato %.7f\n", GetParam().file, ours, theirs);
    // neato's plain output gives positions to five significant digits, which
    // moves its stress in the fifth digit; a hundredth of a percent allows for it.
    EXPECT_LE(ours, theirs * 1.0001);
}

std::string caseName(const testing::TestParamInfo<NeatoCase>& info)
{
    std::string name(info.param.file);
    return name.substr(0, name.find('.')) + (info.param.dropCoordinates ? "_NoCoordinates" : "");
}

// Networks that keep their coordinates are laid out from their links only
// where some nodes lack them; every Zoo network of the tests is laid out
// from its links alone as well.
INSTANTIATE_TEST_SUITE_P(ZooNetworks, AgainstNeato,
                         testing::Values(NeatoCase{"Internet2.gml", false}, NeatoCase{"Nsfcnet.gml", false},
                                         NeatoCase{"IntNetworkmap.gml", false}),
                         caseName);

INSTANTIATE_TEST_SUITE_P(
    ZooNetworksWithoutCoordinates, AgainstNeato,
    testing::Values(NeatoCase{"Abilene.gml", true}, NeatoCase{"Airtel.gml", true}, NeatoCase{"Arpanet196912.gml", true},
                    NeatoCase{"Bandcon.gml", true}, NeatoCase{"Basnet.gml", true}, NeatoCase{"BtLatinAmerica.gml", true},
                    NeatoCase{"Cogentco.gml", true}, NeatoCase{"Colt.gml", true}, NeatoCase{"DialtelecomCz.gml", true},
                    NeatoCase{"Garr201201.gml", true}, NeatoCase{"Geant2012.gml", true}, NeatoCase{"GtsCe.gml", true},
                    NeatoCase{"IntNetworkmap.gml", true}, NeatoCase{"Internet2.gml", true},
                    NeatoCase{"Interoute.gml", true}, NeatoCase{"Janetbackbone.gml", true}, NeatoCase{"Kdl.gml", true},
                    NeatoCase{"Nsfcnet.gml", true}, NeatoCase{"Pern.gml", true}, NeatoCase{"Renater2010.gml", true},
                    NeatoCase{"Sprint.gml", true}, NeatoCase{"Surfnet.gml", true}, NeatoCase{"Uninett2011.gml", true},
                    NeatoCase{"UsCarrier.gml", true}),
    caseName);

}  // namespace
