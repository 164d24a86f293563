// How much of the panel a map takes: the main part spans the room in the
// dimension that limits it, and single nodes lie in a compact grid of their
// own, clear of each other and of the rest.

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <map>
#include <numeric>
#include <ostream>
#include <string>
#include <vector>

#include "layout/network_map.h"
#include "layout/panel_area.h"
#include "layout/part_packing.h"
#include "tests/layout/map_checks.h"
#include "tests/layout/synthetic_network.h"
#include "tests/layout/zoo_topology.h"

namespace {

using layouttest::site;
using layouttest::siteWithoutCoordinates;
using layouttest::topologyOf;

// Node numbers per connected part, the largest part first (of equal ones
// the one with the lowest node).
std::vector<std::vector<int>> partsBySize(const Topology& topology)
{
    std::vector<int> parent(topology.nodeCount);
    std::iota(parent.begin(), parent.end(), 0);
    const auto root = [&](int node) {
        while (parent[node] != node)
            node = parent[node] = parent[parent[node]];
        return node;
    };
    for (const TopologyLink& link : topology.links)
        parent[root(link.from)] = root(link.to);
    std::map<int, std::vector<int>> byRoot;
    for (int node = 0; node < topology.nodeCount; ++node)
        byRoot[root(node)].push_back(node);
    std::vector<std::vector<int>> parts;
    for (auto& [r, nodes] : byRoot)
        parts.push_back(std::move(nodes));
    std::stable_sort(parts.begin(), parts.end(), [](const auto& a, const auto& b) { return a.size() > b.size(); });
    return parts;
}

std::vector<MapPoint> centresOf(const NetworkMap& map, const std::vector<int>& nodes)
{
    std::vector<MapPoint> centres;
    for (int node : nodes)
        centres.push_back(map.centres[node]);
    return centres;
}

// The share of the room for centres (the panel area less the margin) that
// the main part's bounding box spans in the dimension that limits it.
double mainPartFill(const Topology& topology, const NetworkMap& map)
{
    const PointBounds bounds = boundsOf(centresOf(map, partsBySize(topology).front()));
    const double margin = mapMargin(map.nodeRadius);
    return std::max(bounds.width() / (panelArea.right - panelArea.left - 2.0 * margin),
                    bounds.height() / (panelArea.bottom - panelArea.top - 2.0 * margin));
}

// A ring of ringSize nodes (sites on a circle of 10 degrees when
// geographic; a chain when open), then isolated nodes without coordinates.
Topology ringAndSingles(int ringSize, int singles, bool geographic, bool open = false)
{
    std::vector<TopologyNode> nodes;
    std::vector<std::pair<int, int>> links;
    for (int i = 0; i < ringSize; ++i) {
        const double angle = 2.0 * 3.14159265358979 * i / ringSize;
        nodes.push_back(geographic ? site(10.0 * std::sin(angle), 10.0 * std::cos(angle)) : siteWithoutCoordinates());
        if (!open || i + 1 < ringSize)
            links.emplace_back(i + 1, (i + 1) % ringSize + 1);
    }
    for (int i = 0; i < singles; ++i)
        nodes.push_back(siteWithoutCoordinates());
    return topologyOf(std::move(nodes), links);
}

struct FillCase {
    std::string name;
    Topology topology;
    double minimum;
};

void PrintTo(const FillCase& c, std::ostream* out) { *out << c.name; }

std::vector<FillCase> fillCases()
{
    const char* const zooFiles[] = {
        "Abilene",       "Airtel", "Arpanet196912", "Bandcon",   "Basnet",  "BtLatinAmerica", "Cogentco",    "Colt",
        "DialtelecomCz", "Garr201201", "Geant2012", "GtsCe",     "IntNetworkmap", "Internet2", "Interoute", "Janetbackbone",
        "Kdl",           "Nsfcnet", "Pern",         "Renater2010", "Sprint", "Surfnet",       "Uninett2011", "UsCarrier",
    };
    // Below a full span only where a second part of its own size stands beside
    // the main one, or where single sites with coordinates lie beyond it.
    const std::map<std::string, double> lower = {
        {"Bandcon_NoCoordinates", 0.9}, {"Nsfcnet", 0.93}, {"Nsfcnet_NoCoordinates", 0.93},
        {"DialtelecomCz", 0.83},        {"DialtelecomCz_NoCoordinates", 0.95},
    };
    std::vector<FillCase> cases;
    for (const char* file : zooFiles) {
        const Topology topology = layouttest::readZooTopology(layouttest::zooFile(std::string(file) + ".gml"));
        for (bool drop : {false, true}) {
            const std::string name = std::string(file) + (drop ? "_NoCoordinates" : "");
            const auto found = lower.find(name);
            cases.push_back({name, drop ? layouttest::withoutCoordinates(topology) : topology,
                             found == lower.end() ? 0.99 : found->second});
        }
    }
    // Twenty single nodes would take half the panel were they as far apart as
    // linked ones; sites keep their aspect, so the grid costs the ring some width.
    cases.push_back({"RingOf12And20Singles", ringAndSingles(12, 20, false), 0.99});
    cases.push_back({"RingOf8SitesAnd20Singles", ringAndSingles(8, 20, true), 0.85});
    cases.push_back({"RingOf30", ringAndSingles(30, 0, false), 0.99});
    return cases;
}

class MapFill : public testing::TestWithParam<FillCase> {};

TEST_P(MapFill, TheMainPartSpansTheRoomInItsLimitingDimension)
{
    const NetworkMap map = layoutNetwork(GetParam().topology);
    EXPECT_GE(mainPartFill(GetParam().topology, map), GetParam().minimum);
    EXPECT_EQ(layouttest::centreOutsideArea(map, mapMargin(map.nodeRadius)), "");
}

INSTANTIATE_TEST_SUITE_P(Maps, MapFill, testing::ValuesIn(fillCases()),
                         [](const testing::TestParamInfo<FillCase>& info) { return info.param.name; });

// Sorted values, those within a millionth of a unit counted as one.
std::vector<double> distinctValues(std::vector<double> values)
{
    std::sort(values.begin(), values.end());
    std::vector<double> distinct;
    for (double value : values)
        if (distinct.empty() || value - distinct.back() > 1e-6)
            distinct.push_back(value);
    return distinct;
}

struct GridCase {
    const char* name;
    int ringSize;
    int singles;
    bool geographic;
    bool open = false;
    unsigned treeSeed = 0;  // when set, a random tree and links of ringSize nodes instead of the ring
};

Topology gridCaseTopology(const GridCase& c)
{
    if (c.treeSeed == 0)
        return ringAndSingles(c.ringSize, c.singles, c.geographic, c.open);
    Topology topology = layouttest::randomTreeAndLinks(c.ringSize, c.ringSize / 5, c.treeSeed);
    topology.nodes.resize(std::size_t(c.ringSize + c.singles));
    topology.nodeCount = c.ringSize + c.singles;
    return topology;
}

void PrintTo(const GridCase& c, std::ostream* out) { *out << c.name; }

class SinglesGrid : public testing::TestWithParam<GridCase> {};

TEST_P(SinglesGrid, SingleNodesLieInACompactGridClearOfEachOtherAndOfTheRest)
{
    const GridCase& c = GetParam();
    const Topology topology = gridCaseTopology(c);
    const NetworkMap map = layoutNetwork(topology);
    std::vector<int> singles(c.singles);
    std::iota(singles.begin(), singles.end(), c.ringSize);
    const std::vector<MapPoint> grid = centresOf(map, singles);

    std::vector<double> xs;
    std::vector<double> ys;
    for (const MapPoint& p : grid) {
        xs.push_back(p.x);
        ys.push_back(p.y);
    }
    const std::vector<double> columns = distinctValues(xs);
    const std::vector<double> rows = distinctValues(ys);
    // A grid: equal steps, every cell but those of one row taken, and neither
    // a row nor a column longer than 2 ceil(sqrt(n)).
    const int side = 2 * int(std::ceil(std::sqrt(double(c.singles))));
    EXPECT_LE(int(columns.size()), side);
    EXPECT_LE(int(rows.size()), side);
    EXPECT_LT(int((rows.size() - 1) * columns.size()), c.singles);
    const double step = columns.size() > 1 ? columns[1] - columns[0] : rows[1] - rows[0];
    for (const std::vector<double>* line : {&columns, &rows})
        for (std::size_t k = 1; k < line->size(); ++k)
            EXPECT_NEAR((*line)[k] - (*line)[k - 1], step, 1e-6);
    EXPECT_GE(step, 2.0 * map.nodeRadius);
    // Row by row from the top left, by number.
    for (std::size_t k = 1; k < grid.size(); ++k) {
        const bool sameRow = std::abs(grid[k].y - grid[k - 1].y) <= 1e-6;
        EXPECT_TRUE(sameRow ? grid[k].x > grid[k - 1].x : grid[k].y > grid[k - 1].y) << "node " << singles[k] + 1;
    }

    // The grid's circles keep clear of the ring's bounding box.
    if (c.ringSize > 0) {
        std::vector<int> ring(c.ringSize);
        std::iota(ring.begin(), ring.end(), 0);
        const PointBounds main = boundsOf(centresOf(map, ring));
        const PointBounds block = boundsOf(grid);
        const double clear = 2.0 * map.nodeRadius;
        EXPECT_TRUE(block.minX >= main.maxX + clear || block.maxX <= main.minX - clear ||
                    block.minY >= main.maxY + clear || block.maxY <= main.minY - clear);
    }
    EXPECT_EQ(layouttest::textOverlap(map), "");
}

INSTANTIATE_TEST_SUITE_P(Networks, SinglesGrid,
                         testing::Values(GridCase{"RingOf12And20Singles", 12, 20, false},
                                         GridCase{"RingOf8SitesAnd20Singles", 8, 20, true},
                                         GridCase{"RingOf30And9Singles", 30, 9, false},
                                         GridCase{"TwentySinglesAlone", 0, 20, false},
                                         GridCase{"ChainOf20And30Singles", 20, 30, false, true},
                                         GridCase{"ChainOf8And40Singles", 8, 40, false, true},
                                         // Drawn best as its mirror image, which would turn the grid round.
                                         GridCase{"TreeOf10And6Singles", 10, 6, false, false, 4}),
                         [](const testing::TestParamInfo<GridCase>& info) { return std::string(info.param.name); });

}  // namespace
