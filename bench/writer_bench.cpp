// The cost of replacing a report whole (a temporary file renamed over the
// old one) next to overwriting it in place, the way reports were written
// before, which could leave a file half new and half old.

#include <benchmark/benchmark.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "bench/comparison.h"
#include "tests/support/test_files.h"
#include "topology/replacing_file.h"

namespace {

// A report of the bundled network's size (the spanning-tree report is 185 bytes).
const std::string reportText(200, 'x');

void replaceWhole(benchmark::State& state, const std::filesystem::path& file)
{
    for (auto _ : state)
        replaceFile(file.string(), reportText);
}

// Written over the old bytes without truncating, then cut to length.
void overwriteInPlace(benchmark::State& state, const std::filesystem::path& file)
{
    for (auto _ : state) {
        std::ofstream out(file, std::ios::in | std::ios::out | std::ios::binary);
        if (!out.is_open())
            out.open(file, std::ios::out | std::ios::binary);
        out.write(reportText.data(), static_cast<std::streamsize>(reportText.size()));
        out.close();
        std::error_code ignored;
        if (std::filesystem::file_size(file, ignored) > reportText.size())
            std::filesystem::resize_file(file, reportText.size(), ignored);
    }
}

}  // namespace

void registerWriterBenchmarks(std::vector<Comparison>& comparisons)
{
    static const testsupport::ScratchDirectory scratch;
    benchmark::RegisterBenchmark("report/replaced-whole", [](benchmark::State& state) {
        replaceWhole(state, scratch / "replaced_kruskal.txt");
    })->Unit(benchmark::kMicrosecond);
    benchmark::RegisterBenchmark("report/overwritten-in-place", [](benchmark::State& state) {
        overwriteInPlace(state, scratch / "overwritten_kruskal.txt");
    })->Unit(benchmark::kMicrosecond);
    comparisons.push_back({"report/replaced-whole", "report/overwritten-in-place", 0.0, 0.0});
}
