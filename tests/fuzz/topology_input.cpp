#include "tests/fuzz/topology_input.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>
#include <string_view>

#include "app/computation_phase.h"
#include "app/result_records.h"
#include "tests/app/app_test_support.h"
#include "tests/fuzz/input_seed.h"

namespace {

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
    if (node < 0 || node >= nodeCount)
        recordFault(what, node);
}

// After a run to the end: every stored node lies in the network, every
// group is 6 to 11 distinct members and its source is one of them.
void checkRecords(long long nodeCount)
{
    for (std::size_t r = 0; r < mstFrom.size(); ++r) {
        requireNode("spanning-tree edge start", mstFrom[r], nodeCount);
        requireNode("spanning-tree edge end", mstTo[r], nodeCount);
    }
    for (const ResultSet& set : resultSets) {
        const GroupResult& group = set.group;
        if (group.memberCount == 0)
            continue;
        if (group.memberCount < 6 || group.memberCount > 11)
            recordFault("member count", group.memberCount);
        for (int i = 0; i < group.memberCount; ++i) {
            requireNode("member", group.members[i], nodeCount);
            if (std::count(group.members, group.members + group.memberCount, group.members[i]) != 1)
                recordFault("member drawn twice", group.members[i]);
        }
        if (std::find(group.members, group.members + group.memberCount, group.source)
            == group.members + group.memberCount)
            recordFault("source outside the group", group.source);
        for (std::size_t s = 0; s < set.treeFrom.size(); ++s) {
            requireNode("multicast edge start", set.treeFrom[s], nodeCount);
            requireNode("multicast edge end", set.treeTo[s], nodeCount);
        }
    }
}

}  // namespace

const char* runTopologyInput(const std::string& topologyPath, const std::uint8_t* data, std::size_t size)
{
    {
        std::ofstream file(topologyPath, std::ios::binary | std::ios::trunc);
        file.write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
    }
    apptest::resetResultRecords();

    const char* failure = runComputationPhase(topologyPath, inputSeed(data, size));
    if (failure == nullptr) {
        // The node count is the file's leading integer; a run to the end has read it.
        std::istringstream in(std::string(reinterpret_cast<const char*>(data), size));
        long long nodeCount = 0;
        in >> nodeCount;
        checkRecords(nodeCount);
    }
    return failure;
}

bool isExpectedOutcome(const char* failure)
{
    return failure == nullptr
        || std::any_of(std::begin(expectedFailures), std::end(expectedFailures),
                       [failure](const char* text) { return std::string_view(failure).starts_with(text); });
}
