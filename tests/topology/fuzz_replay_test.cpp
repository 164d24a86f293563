// Replays every seed and every crash the GML and edge-list fuzz targets
// have found through their own entry: each load must throw a message that
// names the file or give a topology that keeps its promises, and the engine
// must run on it with its records in range (the entry aborts otherwise).

#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "tests/fuzz/topology_file_input.h"
#include "tests/support/test_files.h"

namespace {

std::vector<std::filesystem::path> fuzzInputs()
{
    std::vector<std::filesystem::path> files;
    for (const char* folder : {"corpus-gml", "regressions-gml", "corpus-edges", "regressions-edges"}) {
        for (const auto& entry : std::filesystem::directory_iterator(std::filesystem::path(NODVAREL_FUZZ_DIR) / folder)) {
            if (entry.is_regular_file() && entry.path().extension() != ".md")
                files.push_back(entry.path());
        }
    }
    std::sort(files.begin(), files.end());
    return files;
}

class FuzzFileReplay : public testing::TestWithParam<std::filesystem::path> {};

TEST_P(FuzzFileReplay, LoadsIntoAWellFormedTopologyOrANamedFailure)
{
    std::ifstream in(GetParam(), std::ios::binary);
    ASSERT_TRUE(in) << GetParam();
    const std::vector<char> bytes{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    const bool gml = GetParam().parent_path().filename().string().find("gml") != std::string::npos;
    testsupport::ScratchDirectory directory;
    const int loaded = runTopologyFileInput(directory.file(gml ? "network.gml" : "network.edges"),
                                            reinterpret_cast<const std::uint8_t*>(bytes.data()), bytes.size());
    // The Zoo seeds load with at least hops; the hand-made ones may be refused throughout.
    if (GetParam().filename().string().rfind("zoo_", 0) == 0) {
        EXPECT_GE(loaded, 1);
    }
}

std::string caseName(const testing::TestParamInfo<std::filesystem::path>& info)
{
    std::string name = info.param.parent_path().filename().string() + "_" + info.param.stem().string();
    std::replace_if(name.begin(), name.end(), [](char c) { return !std::isalnum(static_cast<unsigned char>(c)); }, '_');
    return name;
}

INSTANTIATE_TEST_SUITE_P(Files, FuzzFileReplay, testing::ValuesIn(fuzzInputs()), caseName);

}  // namespace
