/*
 * Runs the whole computation on a file made of the input bytes and sorts its outcomes for the
 * fuzzer. An empty failure text means a run to the end, whose spanning tree and multicast groups
 * are then checked against the node count in the input. A failure text skips those checks and is
 * returned in the result, for the caller to pass to isExpectedOutcome. A bad record aborts the
 * process at once.
 */
#include "tests/fuzz/topology_input.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>
#include <string_view>

#include "app/computation_phase.h"
#include "tests/app/app_test_support.h"
#include "tests/fuzz/input_seed.h"

namespace {

// Matched as prefixes, so a message may carry further detail after one of these texts.
constexpr const char* expectedFailures[] = {
    "Graph file can not be opened for reading",
    "Memory can not be allocated for graph matrix",
    "Graph can not be read to matrix from file",
    "Memory can not be allocated for sorted edges matrix",
};

[[noreturn]] void recordFault(const char* what, int value)
{
    std::fprintf(stderr, "result records: %s (%d)\n", what, value);
    std::abort();
}

void requireNode(const char* what, int node, long long nodeCount)
{
    // Valid nodes run from 0 to nodeCount - 1: with 5 nodes, 4 passes and 5 aborts.
    if (node < 0 || node >= nodeCount)
        recordFault(what, node);
}

// After a run to the end: every stored node lies in the network, every
// group is 6 to 11 distinct members and its source is one of them.
void checkRecords(const WindowInput& input, long long nodeCount)
{
    for (const TreeLink& link : input.spanningTree) {
        requireNode("spanning-tree edge start", link.from, nodeCount);
        requireNode("spanning-tree edge end", link.to, nodeCount);
    }
    for (const ShownGroupTree& tree : input.multicastTrees) {
        const std::vector<int>& members = tree.members;
        // A tree without members has no group to check, so its source and links are passed over
        // too.
        if (members.empty())
            continue;
        if (members.size() < 6 || members.size() > 11)
            recordFault("member count", static_cast<int>(members.size()));
        for (int member : members) {
            requireNode("member", member, nodeCount);
            // Counting each member over the whole list is quadratic, but the size check above caps
            // the list at 11.
            if (std::count(members.begin(), members.end(), member) != 1)
                recordFault("member drawn twice", member);
        }
        if (std::find(members.begin(), members.end(), tree.source) == members.end())
            recordFault("source outside the group", tree.source);
        for (const TreeLink& link : tree.links) {
            requireNode("multicast edge start", link.from, nodeCount);
            requireNode("multicast edge end", link.to, nodeCount);
        }
    }
}

}  // namespace

RunResult runTopologyInput(const std::string& topologyPath, const std::uint8_t* data, std::size_t size)
{
    {
        std::ofstream file(topologyPath, std::ios::binary | std::ios::trunc);
        file.write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
    }

    RunResult run = runComputationPhase(topologyPath, inputSeed(data, size));
    if (run.report.failure.empty()) {
        // The node count is the file's leading integer; a run to the end has read it.
        std::istringstream in(std::string(reinterpret_cast<const char*>(data), size));
        // If no integer can be read the count is 0, and then any stored node aborts.
        long long nodeCount = 0;
        in >> nodeCount;
        checkRecords(windowInputOf(run), nodeCount);
    }
    return run;
}

bool isExpectedOutcome(const std::string& failure)
{
    return failure.empty()
        || std::any_of(std::begin(expectedFailures), std::end(expectedFailures),
                       [failure](const char* text) { return std::string_view(failure).starts_with(text); });
}
