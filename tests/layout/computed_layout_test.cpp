/*
 * Checks the stages that turn a network's links into node positions: hop distances, eigenpairs,
 * PivotMDS, the stress-lowering methods, the packing of separate parts and the layout that
 * combines them. Small shapes with a known best drawing are checked by their geometry, larger
 * networks by normalizedStress against a slower or simpler method. Most stages take a
 * LinkAdjacency, and the stress comparisons require a layout and its adjacency to number the nodes
 * alike. Many limits are ratios between two layouts, so they hold for the networks named here and
 * are not general bounds.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "layout/computed_layout.h"
#include "layout/eigenpairs.h"
#include "layout/hop_distances.h"
#include "layout/layout_stress.h"
#include "layout/link_adjacency.h"
#include "layout/network_map.h"
#include "layout/panel_area.h"
#include "layout/part_packing.h"
#include "layout/pivot_mds.h"
#include "layout/same_spot.h"
#include "layout/sparse_stress.h"
#include "layout/stochastic_stress.h"
#include "layout/stress_majorization.h"
#include "layout/task_team.h"
#include "tests/layout/synthetic_network.h"
#include "tests/layout/zoo_topology.h"

namespace {

LinkAdjacency adjacencyOf(const Topology& topology) { return buildLinkAdjacency(topology.nodeCount, topology.links); }

// Nodes are numbered from 1 in the pairs handed to topologyOf and from 0 in the layouts. A path of
// one node has no links.
Topology pathOf(int nodeCount)
{
    std::vector<std::pair<int, int>> links;
    for (int i = 1; i < nodeCount; ++i)
        links.emplace_back(i, i + 1);
    return layouttest::topologyOf(std::vector<TopologyNode>(nodeCount), links);
}

// Classical scaling done the plain way, as the reference: B = -1/2 J D^2 J
// in full, all its eigenpairs by Jacobi rotations, the two largest scaled
// by the roots of their eigenvalues.
std::vector<MapPoint> referenceClassicalScaling(const HopDistanceMatrix& hops)
{
    // Worked through for two nodes one hop apart: the row means and the grand mean of the squares
    // are 0.5, so B is 0.25 on the diagonal and -0.25 off it. Its largest eigenvalue is 0.5 with
    // the vector (1, -1) / sqrt(2), which puts the nodes at 0.5 and -0.5, again one apart.
    const int n = hops.nodeCount();
    std::vector<std::vector<double>> b(n, std::vector<double>(n));
    std::vector<double> rowMean(n, 0.0);
    double grandMean = 0.0;
    for (int i = 0; i < n; ++i)
        for (int j = 0; j < n; ++j) {
            // The means are those of the squared hops. Hop counts are the same in both directions,
            // so the row means serve as column means too.
            rowMean[i] += double(hops.at(i, j)) * hops.at(i, j) / n;
            grandMean += double(hops.at(i, j)) * hops.at(i, j) / (double(n) * n);
        }
    for (int i = 0; i < n; ++i)
        for (int j = 0; j < n; ++j)
            b[i][j] = -0.5 * (double(hops.at(i, j)) * hops.at(i, j) - rowMean[i] - rowMean[j] + grandMean);
    // v starts as the identity and collects the rotations; at the end its column k is the
    // eigenvector that belongs to b[k][k].
    std::vector<std::vector<double>> v(n, std::vector<double>(n, 0.0));
    for (int i = 0; i < n; ++i)
        v[i][i] = 1.0;
    // There is no separate test for convergence: once the entries off the diagonal are tiny, the
    // remaining sweeps skip every pair.
    for (int sweep = 0; sweep < 100; ++sweep)
        for (int p = 0; p < n; ++p)
            for (int q = p + 1; q < n; ++q) {
                // The skip also keeps a zero from becoming the divisor of theta.
                if (std::abs(b[p][q]) < 1e-15)
                    continue;
                const double theta = (b[q][q] - b[p][p]) / (2 * b[p][q]);
                // t is the tangent of the angle that brings b[p][q] to zero, the smaller of the
                // two solutions, so the turn is at most 45 degrees. For the block (2, 1; 1, 2)
                // theta is 0, t is 1, and the diagonal becomes 1 and 3. Counting theta = 0 as
                // positive matters, as a sign of 0 would give no turn at all.
                const double t = (theta >= 0 ? 1 : -1) / (std::abs(theta) + std::sqrt(theta * theta + 1));
                const double c = 1 / std::sqrt(t * t + 1);
                const double s = t * c;
                // Columns first, then rows: the second loop must read what the first has written,
                // since both together make the similarity transform that keeps the eigenvalues and
                // the symmetry.
                for (int k = 0; k < n; ++k) {
                    const double bkp = b[k][p], bkq = b[k][q];
                    b[k][p] = c * bkp - s * bkq;
                    b[k][q] = s * bkp + c * bkq;
                }
                for (int k = 0; k < n; ++k) {
                    const double bpk = b[p][k], bqk = b[q][k];
                    b[p][k] = c * bpk - s * bqk;
                    b[q][k] = s * bpk + c * bqk;
                }
                for (int k = 0; k < n; ++k) {
                    const double vkp = v[k][p], vkq = v[k][q];
                    v[k][p] = c * vkp - s * vkq;
                    v[k][q] = s * vkp + c * vkq;
                }
            }
    std::vector<int> order(n);
    for (int i = 0; i < n; ++i)
        order[i] = i;
    // Sorted by signed value, not by size. Hop distances need not fit into any Euclidean space, so
    // B can have negative eigenvalues, and these have no real root to scale by.
    std::sort(order.begin(), order.end(), [&](int x, int y) { return b[x][x] > b[y][y]; });
    std::vector<MapPoint> positions(n);
    for (int i = 0; i < n; ++i)
        positions[i] = {std::sqrt(b[order[0]][order[0]]) * v[i][order[0]], std::sqrt(b[order[1]][order[1]]) * v[i][order[1]]};
    return positions;
}

// The eigenvalue -10 is the largest in magnitude, so an iteration that simply follows the
// strongest growth would settle on it. The two wanted are the largest by sign, 5 and 3.
TEST(Eigenpairs, FindsTheTwoLargestEvenWithALargerNegativeOne)
{
    // diag(3, -10, 5, 1) turned by a fixed rotation in the (0, 1) and (2, 3) planes.
    const double c = std::cos(0.3);
    const double s = std::sin(0.3);
    const double a[4][4] = {
        {3 * c * c - 10 * s * s, (3 + 10) * c * s, 0, 0},
        {(3 + 10) * c * s, 3 * s * s - 10 * c * c, 0, 0},
        {0, 0, 5 * c * c + 1 * s * s, (5 - 1) * c * s},
        {0, 0, (5 - 1) * c * s, 5 * s * s + 1 * c * c},
    };
    // The solver sees the matrix just through this product y = a x.
    const TopEigenpairs pairs = topTwoEigenpairs(
        4,
        [&](const std::vector<double>& x, std::vector<double>& y) {
            for (int i = 0; i < 4; ++i)
                y[i] = a[i][0] * x[0] + a[i][1] * x[1] + a[i][2] * x[2] + a[i][3] * x[3];
        },
        1000);
    EXPECT_NEAR(pairs.values[0], 5.0, 1e-8);
    EXPECT_NEAR(pairs.values[1], 3.0, 1e-8);
    // The vector for 5 is (0, 0, c, s) and the one for 3 is (c, s, 0, 0). Either may come back
    // negated, as an eigenvector has no sign of its own, hence the absolute values.
    EXPECT_NEAR(std::abs(pairs.vectors[0][2]), c, 1e-6);
    EXPECT_NEAR(std::abs(pairs.vectors[1][0]), c, 1e-6);
}

TEST(HopDistances, AllPairsAtOnceAgreeWithOneSearchFromEveryNode)
{
    // Sizes on both sides of the 64 sources searched together, a path (many
    // levels), dense random networks, a star and two parts.
    std::vector<Topology> networks = {pathOf(1), pathOf(2), pathOf(63), pathOf(64), pathOf(65), pathOf(200),
                                      layouttest::randomTreeAndLinks(130, 20, 3), layouttest::randomTreeAndLinks(300, 900, 4),
                                      layouttest::randomGeometricNetwork(500, 4.0, 2)};
    std::vector<std::pair<int, int>> starAndTriangle;
    for (int leaf = 2; leaf <= 70; ++leaf)
        starAndTriangle.emplace_back(1, leaf);
    // Nodes 71 to 73 are the triangle and node 74 has no link, so pairs without any path between
    // them are compared as well.
    starAndTriangle.insert(starAndTriangle.end(), {{71, 72}, {72, 73}, {71, 73}});
    networks.push_back(layouttest::topologyOf(std::vector<TopologyNode>(74), starAndTriangle));
    for (const Topology& network : networks) {
        const LinkAdjacency adjacency = adjacencyOf(network);
        const HopDistanceMatrix all(adjacency);
        ASSERT_EQ(all.nodeCount(), network.nodeCount);
        std::vector<int> distances(network.nodeCount);
        std::vector<int> order;
        int wrong = 0;
        for (int from = 0; from < network.nodeCount; ++from) {
            std::fill(distances.begin(), distances.end(), unreachable);
            breadthFirstSearch(adjacency, from, distances, order);
            // Both directions of each pair and the diagonal are read. Mismatches are counted
            // throughout, but just the first five of a network are printed.
            for (int to = 0; to < network.nodeCount; ++to)
                if (all.at(from, to) != distances[to] && wrong++ < 5)
                    ADD_FAILURE() << network.nodeCount << " nodes: hops " << from << " - " << to << " are "
                                  << all.at(from, to) << ", one search finds " << distances[to];
        }
        EXPECT_EQ(wrong, 0) << network.nodeCount << " nodes";

        // The same distances as a list of pairs: each joined pair once.
        std::vector<int> listed(std::size_t(network.nodeCount) * network.nodeCount, 0);
        // The order a < b rules out self pairs and gives each pair one slot in the count table.
        for (const HopPair& pair : connectedPairs(adjacency)) {
            ASSERT_LT(pair.a, pair.b);
            ASSERT_LT(pair.b, network.nodeCount);
            EXPECT_EQ(pair.hops, all.at(pair.a, pair.b)) << pair.a << " - " << pair.b;
            ++listed[std::size_t(pair.a) * network.nodeCount + pair.b];
        }
        // A joined pair must be listed exactly once and a pair without a path not at all. Checking
        // the listed pairs alone would miss one that was left out or given twice.
        for (int a = 0; a < network.nodeCount; ++a)
            for (int b = a + 1; b < network.nodeCount; ++b)
                if (listed[std::size_t(a) * network.nodeCount + b] != (all.at(a, b) == unreachable ? 0 : 1) && wrong++ < 5)
                    ADD_FAILURE() << network.nodeCount << " nodes: pair " << a << " - " << b << " listed "
                                  << listed[std::size_t(a) * network.nodeCount + b] << " times";
        EXPECT_EQ(wrong, 0) << network.nodeCount << " nodes";
    }
}

// These shapes have known drawings, so a fault in the descent shows as wrong geometry and not just
// as a higher number.
TEST(StochasticStress, SimpleShapesComeOutAsMajorizationDrawsThem)
{
    const Topology path = pathOf(30);
    const std::vector<MapPoint> line = stochasticStressLayout(adjacencyOf(path));
    // A path can be drawn with every distance equal to its hop count, so its best stress is 0.
    EXPECT_LT(normalizedStress(line, adjacencyOf(path)), 1e-4);

    std::vector<std::pair<int, int>> ring;
    // The remainder closes the ring: node 40 is joined to 40 % 40 + 1 = 1.
    for (int i = 1; i <= 40; ++i)
        ring.emplace_back(i, i % 40 + 1);
    const Topology cycle = layouttest::topologyOf(std::vector<TopologyNode>(40), ring);
    const std::vector<MapPoint> p = stochasticStressLayout(adjacencyOf(cycle));
    MapPoint centre{0, 0};
    for (const MapPoint& point : p)
        centre = {centre.x + point.x / 40, centre.y + point.y / 40};
    // The first node sets the radius and the others may differ from it by 5 percent. This asks for
    // a circle, not for a particular size.
    const double radius = std::hypot(p[0].x - centre.x, p[0].y - centre.y);
    for (const MapPoint& point : p)
        EXPECT_NEAR(std::hypot(point.x - centre.x, point.y - centre.y), radius, 0.05 * radius);

    // A star's leaves all look alike from the start: they must still part.
    std::vector<std::pair<int, int>> spokes;
    for (int leaf = 2; leaf <= 30; ++leaf)
        spokes.emplace_back(1, leaf);
    const std::vector<MapPoint> star =
        stochasticStressLayout(adjacencyOf(layouttest::topologyOf(std::vector<TopologyNode>(30), spokes)));
    // Index 0 is the hub, so the leaves are 1 to 29.
    for (int a = 1; a < 30; ++a)
        for (int b = a + 1; b < 30; ++b)
            EXPECT_GT(std::hypot(star[a].x - star[b].x, star[a].y - star[b].y), 0.1) << a << " " << b;
}

// Each network carries its own allowance: 0.1 percent above majorization for Kdl, 2 percent for
// the random one. The same runs then check that repeating the descent, or giving it a team, does
// not change a single coordinate.
TEST(StochasticStress, ReachesTheStressOfConvergedMajorizationOnARealNetwork)
{
    // Kdl (754 nodes) and a random network, where stress has many local
    // minima: majorization run to its tolerance is the reference; a step
    // rule or pair order gone wrong leaves the stress well above it.
    const std::pair<Topology, double> cases[] = {
        {layouttest::withoutCoordinates(layouttest::readZooTopology(layouttest::zooFile("Kdl.gml"))), 1.001},
        {layouttest::randomTreeAndLinks(400, 800, 9), 1.02}};
    for (const auto& [network, allowance] : cases) {
        const LinkAdjacency adjacency = adjacencyOf(network);
        const double majorization = normalizedStress(stressMajorizationLayout(adjacency), adjacency);
        const std::vector<MapPoint> positions = stochasticStressLayout(adjacency);
        const double stochastic = normalizedStress(positions, adjacency);
        std::printf("%d nodes: normalized stress %.7f, converged majorization %.7f\n", network.nodeCount, stochastic,
                    majorization);
        EXPECT_LT(stochastic, majorization * allowance) << network.nodeCount << " nodes";
        // The same bits again, and with the pairs put in fours on a team.
        TaskTeam team(3);
        const std::vector<MapPoint> runs[] = {stochasticStressLayout(adjacency),
                                              stochasticStressLayout(adjacency, {}, &team)};
        // Compared exactly, not within a tolerance: a result that depended on thread timing would
        // differ in the last digits first.
        for (const std::vector<MapPoint>& again : runs)
            for (std::size_t i = 0; i < positions.size(); ++i)
                ASSERT_TRUE(positions[i].x == again[i].x && positions[i].y == again[i].y) << "node " << i;
        // The descent from a start made beside its pairs.
        std::vector<MapPoint> start = pivotMdsLayout(adjacency);
        // PivotMDS can put several nodes on one spot, where the direction in which to part them is
        // undefined, so they are set slightly apart before the descent.
        setApartOnOneSpot(start, 1e-3);
        // Here the pairs and the start are made separately and passed in. The result may differ
        // from the runs above, so it is held to the stress limit and not to equal coordinates.
        const double beside = normalizedStress(stochasticStressLayout(descentPairs(adjacency), start), adjacency);
        std::printf("%d nodes: from a start beside its pairs %.7f\n", network.nodeCount, beside);
        EXPECT_LT(beside, majorization * allowance) << network.nodeCount << " nodes";
    }
}

// The limits enclose the sparse descent from two sides: at most 8 percent above the descent over
// all pairs, and at least 5 percent below sparse majorization.
TEST(SparseStochasticStress, ComesCloseToTheDescentOverAllPairsAndBeatsSparseMajorization)
{
    // The largest part of a random geometric network and Kdl: the descent over
    // all pairs is the reference, PivotMDS with sparse majorization (what
    // parts this large got before) the stress to beat; a wrong region count or
    // step rule falls behind one or the other.
    const Topology geometric = layouttest::randomGeometricNetwork(1600, 6.0, 4);
    const LinkAdjacency whole = adjacencyOf(geometric);
    std::vector<std::vector<int>> parts = connectedParts(whole);
    // The random network may fall into several parts. The methods compared here are run on one
    // connected part, so the largest is cut out.
    const auto largest = std::max_element(parts.begin(), parts.end(),
                                          [](const auto& a, const auto& b) { return a.size() < b.size(); });
    const LinkAdjacency cases[] = {
        inducedAdjacency(whole, *largest),
        adjacencyOf(layouttest::withoutCoordinates(layouttest::readZooTopology(layouttest::zooFile("Kdl.gml"))))};
    for (const LinkAdjacency& part : cases) {
        const double allPairs = normalizedStress(stochasticStressLayout(part), part);
        // The same pivot distances feed the start and its refinement, which changes the positions
        // in place.
        const PivotDistances distances = pivotDistances(part);
        std::vector<MapPoint> before = pivotMdsLayout(distances);
        refineBySparseStress(part, distances, before);
        const double sparseMajorization = normalizedStress(before, part);
        const std::vector<MapPoint> positions = sparseStochasticStressLayout(part);
        const double sparse = normalizedStress(positions, part);
        std::printf("%d nodes: sparse descent %.7f, over all pairs %.7f, sparse majorization %.7f\n", part.nodeCount(),
                    sparse, allPairs, sparseMajorization);
        EXPECT_LT(sparse, allPairs * 1.08) << part.nodeCount() << " nodes";
        EXPECT_LT(sparse, sparseMajorization * 0.95) << part.nodeCount() << " nodes";
        // A second run must repeat the first exactly.
        const std::vector<MapPoint> again = sparseStochasticStressLayout(part);
        for (std::size_t i = 0; i < positions.size(); ++i)
            ASSERT_TRUE(positions[i].x == again[i].x && positions[i].y == again[i].y) << "node " << i;
    }
}

TEST(StressMajorization, APathLiesOnAStraightLineWithEqualSteps)
{
    const Topology path = pathOf(7);
    const std::vector<MapPoint> positions = stressMajorizationLayout(adjacencyOf(path));
    // Hop counts along a path fit a straight line without error, so much less stress is allowed
    // here than for shapes that can only be approximated.
    EXPECT_LT(normalizedStress(positions, adjacencyOf(path)), 1e-8);
    // Equal steps of length 1 also show that the layout keeps the scale of one unit per hop.
    for (int i = 0; i + 1 < 7; ++i)
        EXPECT_NEAR(std::hypot(positions[i + 1].x - positions[i].x, positions[i + 1].y - positions[i].y), 1.0, 1e-4);
}

// As all nodes of a cycle look alike, they should lie on one circle; the radius is allowed to vary
// by 0.1 percent. The spacing along the circle is not compared.
TEST(StressMajorization, ACycleBecomesARegularPolygon)
{
    std::vector<std::pair<int, int>> links;
    for (int i = 1; i <= 8; ++i)
        links.emplace_back(i, i % 8 + 1);
    const Topology cycle = layouttest::topologyOf(std::vector<TopologyNode>(8), links);
    const std::vector<MapPoint> p = stressMajorizationLayout(adjacencyOf(cycle));
    MapPoint centre{0, 0};
    for (const MapPoint& point : p)
        centre = {centre.x + point.x / 8, centre.y + point.y / 8};
    const double radius = std::hypot(p[0].x - centre.x, p[0].y - centre.y);
    for (const MapPoint& point : p)
        EXPECT_NEAR(std::hypot(point.x - centre.x, point.y - centre.y), radius, 1e-3 * radius);
}

TEST(StressMajorization, NodesOfEqualPlaceAreStillParted)
{
    // A star: classical scaling cannot tell the leaves apart.
    const Topology star = layouttest::topologyOf(std::vector<TopologyNode>(6), {{1, 2}, {1, 3}, {1, 4}, {1, 5}, {1, 6}});
    const std::vector<MapPoint> p = stressMajorizationLayout(adjacencyOf(star));
    // Two leaves are two hops apart through the centre, index 0, so a distance above 0.5 is a mild
    // demand that nodes left on one spot still fail.
    for (int a = 1; a < 6; ++a)
        for (int b = a + 1; b < 6; ++b)
            EXPECT_GT(std::hypot(p[a].x - p[b].x, p[a].y - p[b].y), 0.5);
}

TEST(StressMajorization, PastTheMeanItSettlesAtTheStressOfPlainSweeps)
{
    // Zoo networks of 40 to 90 nodes and a random one: going on past each
    // node's mean must not lose the layout (nor leave it unsettled), up to
    // a factor that overshoots, where the sweeps fall back to the mean.
    const Topology cases[] = {
        layouttest::withoutCoordinates(layouttest::readZooTopology(layouttest::zooFile("Geant2012.gml"))),
        layouttest::withoutCoordinates(layouttest::readZooTopology(layouttest::zooFile("Uninett2011.gml"))),
        layouttest::withoutCoordinates(layouttest::readZooTopology(layouttest::zooFile("IntNetworkmap.gml"))),
        layouttest::randomTreeAndLinks(90, 120, 4)};
    for (const Topology& network : cases) {
        const LinkAdjacency part = layouttest::largestPartOf(network);
        // The run with the default options is the reference for both factors.
        const double plain = normalizedStress(stressMajorizationLayout(part), part);
        // With a factor of 1.8 a node goes 1.8 times the way to its mean. At 1.99 it lands almost
        // as far beyond the mean as it started before it, which is the case for the fallback.
        for (double overRelaxation : {1.8, 1.99}) {
            StressOptions options;
            options.overRelaxation = overRelaxation;
            const double over = normalizedStress(stressMajorizationLayout(part, options), part);
            EXPECT_LT(over, plain * 1.001) << part.nodeCount() << " nodes, " << overRelaxation << " times the way";
        }
    }
}

// Four pairs in one AVX register give the bits of two SSE2 halves, also
// with a remainder of one to three nodes past the last four.
TEST(StressMajorization, GivesTheSameLayoutWithAndWithoutWideLanes)
{
    for (const Topology& network : {layouttest::withoutCoordinates(layouttest::readZooTopology(layouttest::zooFile("Colt.gml"))),
                                    layouttest::randomTreeAndLinks(61, 80, 2), layouttest::randomTreeAndLinks(98, 130, 3)}) {
        const LinkAdjacency part = layouttest::largestPartOf(network);
        StressOptions narrow;
        // Everything else keeps its default, so a difference can come from the lane width alone.
        // On a processor without the wide lanes both runs may take the same way.
        narrow.wideLanes = false;
        const std::vector<MapPoint> wide = stressMajorizationLayout(part);
        const std::vector<MapPoint> plain = stressMajorizationLayout(part, narrow);
        ASSERT_EQ(wide.size(), plain.size());
        for (std::size_t i = 0; i < wide.size(); ++i) {
            ASSERT_EQ(wide[i].x, plain[i].x) << part.nodeCount() << " nodes, node " << i;
            ASSERT_EQ(wide[i].y, plain[i].y) << part.nodeCount() << " nodes, node " << i;
        }
    }
}

TEST(PivotMds, ComesCloseToFullMajorizationOnARealNetwork)
{
    const Topology kdl = layouttest::withoutCoordinates(layouttest::readZooTopology(layouttest::zooFile("Kdl.gml")));
    const LinkAdjacency adjacency = adjacencyOf(kdl);
    const std::vector<std::vector<int>> parts = connectedParts(adjacency);
    // The stress of the whole network is compared directly, which relies on its being one
    // connected part.
    ASSERT_EQ(parts.size(), 1u);
    const double full = normalizedStress(stressMajorizationLayout(adjacency), adjacency);
    const double pivots = normalizedStress(pivotMdsLayout(adjacency), adjacency);
    // A layout with the axes scaled wrongly or the pivots' distances mixed up is far worse.
    EXPECT_LT(pivots, 2.5 * full);
    // PivotMDS does not minimise stress itself. Were it clearly lower than majorization, the
    // reference would be the wrong one, so the ratio is bounded from below too.
    EXPECT_GT(pivots, full * 0.999);
}

TEST(PivotMds, WithEveryNodeAPivotItIsClassicalScaling)
{
    std::vector<std::pair<int, int>> links;
    for (int r = 0; r < 4; ++r)
        for (int c = 0; c < 5; ++c) {
            // A grid of 4 rows by 5 columns, numbered row by row from 1: row 1, column 2 is node
            // 8, joined to 9 on its right and to 13 below. The last column and the last row have
            // no such neighbour.
            const int node = r * 5 + c + 1;
            if (c + 1 < 5)
                links.emplace_back(node, node + 1);
            if (r + 1 < 4)
                links.emplace_back(node, node + 5);
        }
    const Topology grid = layouttest::topologyOf(std::vector<TopologyNode>(20), links);
    const LinkAdjacency adjacency = adjacencyOf(grid);
    // Twenty pivots for twenty nodes, then eight, to see that a selection of pivots still gives a
    // good drawing of the grid.
    const std::vector<MapPoint> all = pivotMdsLayout(adjacency, 20);
    const std::vector<MapPoint> some = pivotMdsLayout(adjacency, 8);
    // With every node a pivot it is classical scaling: the same distances
    // between every pair as the plain computation gives.
    const std::vector<MapPoint> reference = referenceClassicalScaling(HopDistanceMatrix(adjacency));
    // Distances are compared and not coordinates, since the axes of either layout may be mirrored.
    for (int a = 0; a < 20; ++a)
        for (int b = a + 1; b < 20; ++b)
            EXPECT_NEAR(std::hypot(all[a].x - all[b].x, all[a].y - all[b].y),
                        std::hypot(reference[a].x - reference[b].x, reference[a].y - reference[b].y), 1e-4)
                << "nodes " << a << " and " << b;
    EXPECT_LT(normalizedStress(all, adjacency), 0.05);
    EXPECT_LT(normalizedStress(some, adjacency), 0.05);
}

TEST(SparseStress, LowersThePivotLayoutsStressOnRealAndSyntheticNetworks)
{
    for (const Topology& network : {layouttest::readZooTopology(layouttest::zooFile("Cogentco.gml")),
                                    layouttest::randomGeometricNetwork(2000, 6.0, 3)}) {
        const LinkAdjacency adjacency = adjacencyOf(network);
        // The refinement is run on one connected part, the first in the list.
        const LinkAdjacency part = inducedAdjacency(adjacency, connectedParts(adjacency).front());
        const PivotDistances distances = pivotDistances(part);
        const std::vector<MapPoint> start = pivotMdsLayout(distances);
        // The refinement works in place, so it gets a copy and the start stays for the comparison.
        std::vector<MapPoint> refined = start;
        refineBySparseStress(part, distances, refined);
        // At least 5 percent must be gained; an unchanged layout would fail.
        EXPECT_LT(normalizedStress(refined, part), 0.95 * normalizedStress(start, part)) << network.nodeCount << " nodes";
    }
}

// The leaves differ little or not at all in their distances to the pivots, so the start has many
// of them together and the refinement has to spread them.
TEST(SparseStress, SpreadsTheLeavesOfAHubThatThePivotsCannotTellApart)
{
    std::vector<std::pair<int, int>> links;
    for (int leaf = 2; leaf <= 200; ++leaf)
        links.emplace_back(1, leaf);
    const Topology star = layouttest::topologyOf(std::vector<TopologyNode>(200), links);
    const LinkAdjacency adjacency = adjacencyOf(star);
    const PivotDistances distances = pivotDistances(adjacency);
    std::vector<MapPoint> positions = pivotMdsLayout(distances);
    refineBySparseStress(adjacency, distances, positions);
    // The leaves around the hub, within two hops of it and on average a good
    // part of one away, and no two on one spot.
    double total = 0.0;
    for (int leaf = 1; leaf < 200; ++leaf) {
        const double d = std::hypot(positions[leaf].x - positions[0].x, positions[leaf].y - positions[0].y);
        EXPECT_LT(d, 2.0) << "leaf " << leaf + 1;
        total += d;
    }
    EXPECT_GT(total / 199.0, 0.3);
    // After sorting, equal spots stand side by side, so std::unique finds a repeat that a search
    // over the unsorted list would need all pairs for.
    std::vector<std::pair<double, double>> spots;
    for (const MapPoint& p : positions)
        spots.emplace_back(p.x, p.y);
    std::sort(spots.begin(), spots.end());
    EXPECT_EQ(std::unique(spots.begin(), spots.end()), spots.end());
}

// Runs the whole layout on a network whose largest part is above allPairsLimit and compares that
// part with the sparse descent run on it directly. The result has to be at least 3 percent better,
// so falling back to the sparse descent would fail.
TEST(ComputedLayout, LargePartsAreSweptOverAllPairsBelowTheSparseDescentsStress)
{
    const Topology network = layouttest::randomGeometricNetwork(3000, 6.0, 7);
    const LinkAdjacency adjacency = adjacencyOf(network);
    const std::vector<MapPoint> positions = computedLayout(adjacency, 1.7);
    ASSERT_EQ(positions.size(), 3000u);
    // The part the sweeps take, against the descent that sees far nodes
    // through pivots only.
    const std::vector<std::vector<int>> parts = connectedParts(adjacency);
    const auto largest = std::max_element(parts.begin(), parts.end(),
                                          [](const auto& a, const auto& b) { return a.size() < b.size(); });
    // Guards the premise of the test: with a part at or below the limit the comparison would say
    // nothing about large parts.
    ASSERT_GT(largest->size(), std::size_t(allPairsLimit));
    const LinkAdjacency part = inducedAdjacency(adjacency, *largest);
    std::vector<MapPoint> swept;
    // The positions are gathered in the order of the part's node list, the order in which
    // inducedAdjacency was given the nodes; another order would pair positions with the wrong
    // links.
    for (int node : *largest)
        swept.push_back(positions[node]);
    const double sparse = normalizedStress(sparseStochasticStressLayout(part), part);
    EXPECT_LT(normalizedStress(swept, part), 0.97 * sparse);
    EXPECT_LT(normalizedStress(positions, adjacency), 0.15);
}

// Goes through layoutNetwork, so turning the drawing and fitting it to the panel are covered as
// well.
TEST(ComputedLayout, AChainLiesAlongThePanelsWidthAndSpansIt)
{
    // A ladder of 40 rungs: long and thin, in whatever direction majorization leaves it.
    std::vector<std::pair<int, int>> links;
    for (int i = 1; i <= 40; ++i) {
        // Rung i joins 2i - 1 and 2i, and both rails go on to the next rung: for i = 3 the links
        // are 5 - 6, 5 - 7 and 6 - 8. The last rung has no next one.
        links.emplace_back(2 * i - 1, 2 * i);
        if (i < 40) {
            links.emplace_back(2 * i - 1, 2 * i + 1);
            links.emplace_back(2 * i, 2 * i + 2);
        }
    }
    const NetworkMap map = layoutNetwork(layouttest::topologyOf(std::vector<TopologyNode>(80), links));
    const PointBounds bounds = boundsOf(map.centres);
    EXPECT_GT(bounds.width(), 4.0 * bounds.height());
    // The outermost centres stay one margin inside the panel on either side, and the drawing uses
    // the whole width between them.
    EXPECT_NEAR(bounds.width(), panelArea.right - panelArea.left - 2.0 * mapMargin(map.nodeRadius), 1e-6);
}

TEST(PartPacking, PartsNeverOverlapAndKeepTheirGap)
{
    // Parts of many sizes: a path, single nodes, a cycle, a star.
    std::vector<std::vector<MapPoint>> parts = {
        {{0, 0}, {5, 0}, {10, 0}}, {{0, 0}}, {{3, 3}}, {{0, 0}, {2, 2}, {0, 4}, {-2, 2}}, {{-1, -1}, {1, 1}},
        {{0, 0}}, {{0, 0}, {0, 6}},
    };
    const double gap = 1.0;
    // The row width is derived from the same parts and gap that the packing uses.
    const std::vector<MapPoint> shifts = packParts(parts, rowWidthFor(parts, gap, 1.7), gap);
    std::vector<PointBounds> placed;
    for (std::size_t k = 0; k < parts.size(); ++k) {
        std::vector<MapPoint> moved;
        // A shift moves a part as a whole, so the shape of each part stays as it was.
        for (const MapPoint& p : parts[k])
            moved.push_back({p.x + shifts[k].x, p.y + shifts[k].y});
        placed.push_back(boundsOf(moved));
        // The packed parts start at the origin and extend towards positive coordinates, up to
        // rounding.
        EXPECT_GE(placed.back().minX, -1e-12);
        EXPECT_GE(placed.back().minY, -1e-12);
    }
    for (std::size_t a = 0; a < placed.size(); ++a)
        for (std::size_t b = a + 1; b < placed.size(); ++b) {
            // Two boxes are clear of each other when the gap lies between them along at least one
            // axis, in either order. A part ending at x = 10 with a gap of 1 needs the next to
            // start at 11 or later, unless they are apart in y. Single nodes have boxes of size
            // zero and still need the gap.
            const bool apartX = placed[a].maxX + gap <= placed[b].minX + 1e-9 || placed[b].maxX + gap <= placed[a].minX + 1e-9;
            const bool apartY = placed[a].maxY + gap <= placed[b].minY + 1e-9 || placed[b].maxY + gap <= placed[a].minY + 1e-9;
            EXPECT_TRUE(apartX || apartY) << "parts " << a << " and " << b;
        }
}

// Separate parts have no hop distance between them, so each is laid out for itself and then
// packed. The unit sides show that packing moves the parts without scaling them.
TEST(ComputedLayout, ADisconnectedNetworkIsLaidOutPartByPart)
{
    // Two triangles and a single node: each triangle equilateral with unit sides.
    const Topology network = layouttest::topologyOf(std::vector<TopologyNode>(7),
                                                    {{1, 2}, {2, 3}, {1, 3}, {4, 5}, {5, 6}, {4, 6}});
    const std::vector<MapPoint> p = computedLayout(adjacencyOf(network), 1.7);
    // Indices from 0: the triangles are 0, 1, 2 and 3, 4, 5, and node 6 stands alone.
    for (auto [a, b] : {std::pair{0, 1}, {1, 2}, {0, 2}, {3, 4}, {4, 5}, {3, 5}})
        EXPECT_NEAR(std::hypot(p[a].x - p[b].x, p[a].y - p[b].y), 1.0, 1e-4);
    // Nodes of the first triangle keep at least one unit from those of the other parts, with a
    // little room for rounding.
    for (int a : {0, 1, 2})
        for (int b : {3, 4, 5, 6})
            EXPECT_GE(std::hypot(p[a].x - p[b].x, p[a].y - p[b].y), 1.0 - 1e-9);
}

}  // namespace
