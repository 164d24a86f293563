// libFuzzer target: arbitrary bytes as a GML file or an edge list (the
// extension NODVAREL_FUZZ_EXTENSION, ".gml" or ".edges", chooses which),
// through every weight rule, the loaded topology's promises and the engine.

#include <stdlib.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>

#include "tests/fuzz/topology_file_input.h"

namespace {

std::string workDirectory;
std::string topologyPath;

void removeWorkDirectory()
{
    std::error_code ignored;
    std::filesystem::remove_all(workDirectory, ignored);
}

}  // namespace

// The file and its reports live in a private directory for the life of the
// process, so parallel jobs never share files.
extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    std::string pattern = (std::filesystem::temp_directory_path() / "nodvarel-fuzz-XXXXXX").string();
    if (mkdtemp(pattern.data()) == nullptr) {
        std::perror("nodvarel fuzz: private directory");
        std::exit(1);
    }
    workDirectory = pattern;
    topologyPath = workDirectory + "/network" NODVAREL_FUZZ_EXTENSION;
    std::atexit(removeWorkDirectory);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    runTopologyFileInput(topologyPath, data, size);
    return 0;
}
