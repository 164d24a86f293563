// libFuzzer target: arbitrary bytes as the topology file, through loading,
// the spanning tree and the three multicast runs into the result records.
// Every input must end in a normal run or one of the loading messages.

#include <cstdio>
#include <cstdlib>
#include <string>

#include "tests/fuzz/fuzz_work_directory.h"
#include "tests/fuzz/topology_input.h"

namespace {

std::string topologyPath;

}  // namespace

// A file may claim any node count, and loading obtains both N x N matrices
// before it reads a weight. Matrices beyond 2 GiB are refused here as a
// machine without that memory would refuse them (the memory message), rather
// than left to ASan, which reports a failed throwing new instead of throwing
// and writes a shadow of an eighth of every freed block.
extern "C" const char* __asan_default_options()
{
    return "allocator_may_return_null=1:max_allocation_size_mb=2048";
}

// The topology file and the reports live in a private directory of the process.
extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    topologyPath = makeFuzzWorkDirectory() + "/network.txt";
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const std::string failure = runTopologyInput(topologyPath, data, size).report.failure;
    if (!isExpectedOutcome(failure)) {
        std::fprintf(stderr, "unexpected outcome: %s\n", failure.c_str());
        std::abort();
    }
    return 0;
}
