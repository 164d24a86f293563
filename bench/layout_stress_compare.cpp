// layout-stress-compare: the normalized stress (hop distances, weights d^-2,
// at the best scale) of the computed map of a seeded random geometric
// network, and of positions another program gave for the same network.
//
//   layout-stress-compare NODES SEED --dot FILE      the network as a Graphviz graph
//   layout-stress-compare NODES SEED --ours          our stress and layout time (the whole map, and the
//                                                    positions alone, as sfdp's and neato's output)
//   layout-stress-compare NODES SEED --plain FILE    the stress of a -Tplain output
//   layout-stress-compare --gml FILE ...             the same for a Topology Zoo file, its coordinates left out
//
// The network is layouttest::randomGeometricNetwork(NODES, 6, SEED). The
// stress is summed over every pair of nodes in one connected part, one
// breadth-first search per node on four threads: no all-pairs matrix, so
// that 20 000 nodes fit in memory.

#include <algorithm>
#include <charconv>
#include <chrono>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <exception>
#include <fstream>
#include <limits>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

#include "layout/hop_distances.h"
#include "layout/layout_stress.h"
#include "layout/link_adjacency.h"
#include "layout/computed_layout.h"
#include "layout/network_map.h"
#include "layout/panel_area.h"
#include "tests/layout/graphviz_text.h"
#include "tests/layout/synthetic_network.h"
#include "tests/layout/zoo_topology.h"

namespace {

constexpr double meanDegree = 6.0;
constexpr int threadCount = 4;

double streamedNormalizedStress(const std::vector<MapPoint>& positions, const LinkAdjacency& adjacency)
{
    const int n = adjacency.nodeCount();
    std::vector<StressSums> partial(threadCount);
    std::vector<std::thread> threads;
    for (int t = 0; t < threadCount; ++t) {
        threads.emplace_back([&, t] {
            std::vector<int> distances(n, unreachable);
            std::vector<int> order;
            StressSums& sums = partial[t];
            for (int source = t; source < n; source += threadCount) {
                order.clear();
                breadthFirstSearch(adjacency, source, distances, order);
                for (int node : order) {
                    if (node > source) {
                        const double dx = positions[source].x - positions[node].x;
                        const double dy = positions[source].y - positions[node].y;
                        const double ratio = std::sqrt(dx * dx + dy * dy) / double(distances[node]);
                        sums.ratioSum += ratio;
                        sums.ratioSquareSum += ratio * ratio;
                        sums.pairCount += 1.0;
                    }
                    distances[node] = unreachable;
                }
            }
        });
    }
    for (std::thread& thread : threads)
        thread.join();
    StressSums total;
    for (const StressSums& sums : partial) {
        total.ratioSum += sums.ratioSum;
        total.ratioSquareSum += sums.ratioSquareSum;
        total.pairCount += sums.pairCount;
    }
    return total.normalized();
}

void writeDot(const Topology& topology, const std::string& file)
{
    std::ofstream dot(file);
    dot << layouttest::dotText(topology);
    if (!dot)
        throw std::runtime_error("cannot write " + file);
}

std::vector<MapPoint> plainPositions(const std::string& file, int nodeCount)
{
    std::ifstream in(file);
    if (!in)
        throw std::runtime_error("cannot read " + file);
    std::vector<MapPoint> positions(nodeCount, MapPoint{0.0, 0.0});
    const int found = layouttest::readPlainPositions(in, positions);
    if (found != nodeCount)
        throw std::runtime_error(file + " places " + std::to_string(found) + " of " + std::to_string(nodeCount) + " nodes");
    return positions;
}

// A whole number from the command line, or a failure that names it.
long long wholeNumber(const char* text, const char* what, long long least, long long most)
{
    long long value = 0;
    const char* end = text + std::strlen(text);
    const auto [at, failure] = std::from_chars(text, end, value);
    if (failure != std::errc() || at != end || value < least || value > most)
        throw std::runtime_error(std::string(what) + " must be a whole number from " + std::to_string(least) + " to " +
                                 std::to_string(most) + ", not \"" + text + "\"");
    return value;
}

}  // namespace

int main(int argc, char** argv)
{
    if (argc < 4) {
        std::fprintf(stderr, "usage: layout-stress-compare (NODES SEED | --gml FILE) (--dot FILE | --ours | --plain FILE)\n");
        return 2;
    }
    try {
        const bool zoo = std::string(argv[1]) == "--gml";
        const Topology topology =
            zoo ? layouttest::withoutCoordinates(layouttest::readZooTopology(argv[2]))
                : layouttest::randomGeometricNetwork(
                      int(wholeNumber(argv[1], "NODES", 1, 1000000)), meanDegree,
                      std::uint64_t(wholeNumber(argv[2], "SEED", 0, std::numeric_limits<long long>::max())));
        const int nodes = topology.nodeCount;
        const LinkAdjacency adjacency = buildLinkAdjacency(topology.nodeCount, topology.links);
        const std::string mode = argv[3];
        if (mode == "--dot" && argc == 5) {
            writeDot(topology, argv[4]);
        } else if (mode == "--ours") {
            // The best of three runs (of seven for a Zoo network, done in
            // milliseconds): the layout's own time on a busy machine.
            const int rounds = zoo ? 7 : 3;
            double best = 1e300;
            NetworkMap map;
            for (int round = 0; round < rounds; ++round) {
                const auto start = std::chrono::steady_clock::now();
                map = layoutNetwork(topology);
                const std::chrono::duration<double, std::milli> took = std::chrono::steady_clock::now() - start;
                best = std::min(best, took.count());
            }
            double bestPositions = 1e300;
            for (int round = 0; round < rounds; ++round) {
                const auto start = std::chrono::steady_clock::now();
                const std::vector<MapPoint> positions = computedLayout(adjacency, panelAspect);
                const std::chrono::duration<double, std::milli> took = std::chrono::steady_clock::now() - start;
                bestPositions = std::min(bestPositions, took.count());
            }
            std::printf("nodes %d links %zu stress %.7f layout_ms %.2f positions_ms %.2f\n", nodes,
                        topology.links.size(), streamedNormalizedStress(map.centres, adjacency), best, bestPositions);
        } else if (mode == "--plain" && argc == 5) {
            std::printf("nodes %d links %zu stress %.7f\n", nodes, topology.links.size(),
                        streamedNormalizedStress(plainPositions(argv[4], nodes), adjacency));
        } else {
            std::fprintf(stderr, "layout-stress-compare: unknown mode %s\n", argv[3]);
            return 2;
        }
    } catch (const std::exception& failure) {
        std::fprintf(stderr, "layout-stress-compare: %s\n", failure.what());
        return 1;
    }
    return 0;
}
