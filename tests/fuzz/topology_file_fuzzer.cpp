// libFuzzer target: arbitrary bytes as a GML file or an edge list (the
// extension NODVAREL_FUZZ_EXTENSION, ".gml" or ".edges", chooses which),
// through every weight rule, the loaded topology's promises and the engine.

#include <cstddef>
#include <cstdint>
#include <string>

#include "tests/fuzz/fuzz_work_directory.h"
#include "tests/fuzz/topology_file_input.h"

namespace {

std::string topologyPath;

}  // namespace

// The file and its reports live in a private directory of the process.
extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    topologyPath = makeFuzzWorkDirectory() + "/network" NODVAREL_FUZZ_EXTENSION;
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    runTopologyFileInput(topologyPath, data, size);
    return 0;
}
