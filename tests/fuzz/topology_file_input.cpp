/*
 * Writes the input bytes to a file, loads it once per weight rule and aborts the process at the
 * first broken expectation. A load that returns has its topology checked field by field, and a
 * load that throws has its exception type and message checked instead. The random generator is
 * seeded from the bytes just before the engine run. The checks go through one helper that prints
 * what failed and aborts, so the fuzzer sees a crash rather than a return value.
 */
#include "tests/fuzz/topology_file_input.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <exception>
#include <fstream>
#include <stdexcept>

#include "network/multicast_run.h"
#include "tests/fuzz/input_seed.h"
#include "topology/load_topology.h"
#include "tests/support/c_library_random.h"

namespace {

[[noreturn]] void fault(const std::string& what)
{
    std::fprintf(stderr, "topology file input: %s\n", what.c_str());
    std::abort();
}

void require(bool holds, const std::string& what)
{
    if (!holds)
        fault(what);
}

void checkTopology(const Topology& topology, const std::string& path, const std::string& weight)
{
    const std::string rule = " (--weight '" + weight + "')";
    require(topology.nodeCount == static_cast<int>(topology.nodes.size()), "node count" + rule);
    require(topology.fileName == path, "file name" + rule);
    // Only the last dot counts: "dir/network.gml" must give "dir/network".
    require(topology.reportBase == path.substr(0, path.rfind('.')), "report base " + topology.reportBase + rule);
    require(!topology.weightRule.empty(), "no weight rule" + rule);
    // An empty request leaves the choice to the loader, so any non-empty rule passes; a named
    // request must come back unchanged.
    require(weight.empty() || topology.weightRule == weight, "weight rule " + topology.weightRule + rule);
    for (const TopologyNode& node : topology.nodes) {
        require(!node.latitude || (*node.latitude >= -90 && *node.latitude <= 90), "latitude" + rule);
        require(!node.longitude || (*node.longitude >= -180 && *node.longitude <= 180), "longitude" + rule);
    }
    for (std::size_t i = 0; i < topology.links.size(); ++i) {
        const TopologyLink& link = topology.links[i];
        require(0 <= link.from && link.from < link.to && link.to < topology.nodeCount, "link ends" + rule);
        // A NaN weight fails here too, since its comparisons are false.
        require(link.weight >= 0.5 && link.weight < 999999, "link weight" + rule);
        if (topology.weightRule == "hops")
            require(link.weight == 1, "hop weight" + rule);
        if (topology.weightRule == "km")
            require(link.weight >= 1 && link.weight <= 20016 && link.weight == std::floor(link.weight), "km weight" + rule);
        // Comparing each link with the one before, by from and then to, proves both order and
        // uniqueness: (0,2) then (1,2) passes, while a second (0,2) fails.
        if (i > 0) {
            const TopologyLink& before = topology.links[i - 1];
            require(before.from < link.from || (before.from == link.from && before.to < link.to), "link order" + rule);
        }
    }
}

void checkRun(const Topology& topology)
{
    const NetworkRun run = runNetwork(topology, cLibraryRandom());
    const int n = topology.nodeCount;
    // A forest over n nodes has at most n - 1 edges; max keeps the bound at 0 for an empty
    // network.
    require(static_cast<int>(run.forest.edges.size()) <= std::max(0, n - 1), "forest size");
    for (const MulticastOutcome& outcome : run.multicast) {
        if (!outcome.failure.empty())
            continue;
        require(outcome.group.size() >= 6 && outcome.group.size() <= 11, "group size");
        for (const int member : outcome.group)
            require(0 <= member && member < n, "member");
        require(std::find(outcome.group.begin(), outcome.group.end(), outcome.source) != outcome.group.end(), "source");
        for (std::size_t s = 0; s < outcome.slotFrom.size(); ++s)
            require(0 <= outcome.slotFrom[s] && outcome.slotFrom[s] < n && 0 <= outcome.slotTo[s] && outcome.slotTo[s] < n,
                    "slot");
    }
}

}  // namespace

int runTopologyFileInput(const std::string& topologyPath, const std::uint8_t* data, std::size_t size)
{
    {
        // The inner block closes the stream, which flushes the bytes to disk before the first load
        // reads them.
        std::ofstream file(topologyPath, std::ios::binary | std::ios::trunc);
        file.write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
    }
    int loaded = 0;
    bool ran = false;
    for (const char* weight : {"", "hops", "km", "weight"}) {
        try {
            const Topology topology = loadTopology(topologyPath, weight);
            checkTopology(topology, topologyPath, weight);
            ++loaded;
            if (!ran) {
                std::srand(inputSeed(data, size));
                checkRun(topology);
                // Set only after checkRun returns, so a runtime_error thrown inside the run lets
                // the next rule that loads try again.
                ran = true;
            }
        } catch (const std::runtime_error& failure) {
            const std::string message = failure.what();
            // The 2 counts the colon and space after the path; the strict size test demands some
            // text beyond them.
            require(message.compare(0, topologyPath.size() + 2, topologyPath + ": ") == 0 && message.size() > topologyPath.size() + 2,
                    "message without the file name: " + message);
        } catch (const std::exception& failure) {
            fault(std::string("unexpected exception: ") + failure.what());
        }
    }
    return loaded;
}
