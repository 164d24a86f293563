// Reading topology files: a 100 000-node edge list of about 300 000 links
// and the largest Zoo file (Kdl, 754 nodes), each next to the file work
// alone, reading the same bytes and splitting them into their tokens; and a
// chain of 120 000 names built to collide under an unseeded name hash, next
// to the same chain of plain names.

#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <fstream>
#include <memory>
#include <random>
#include <string>

#include "bench/comparison.h"
#include "tests/support/test_files.h"
#include "topology/edge_list_file.h"
#include "topology/load_topology.h"

namespace {

// A random connected network: a random tree over nodeCount nodes, then
// random extra links up to linkCount, weights 1 to 3000, the lines in random
// order so that nodes first appear scattered. The same counts always give
// the same file.
void writeLargeEdgeList(const std::string& fileName, int nodeCount, int linkCount)
{
    std::mt19937 random(static_cast<unsigned>(nodeCount));
    Topology topology;
    topology.nodeCount = nodeCount;
    topology.nodes.resize(static_cast<std::size_t>(nodeCount));
    for (int i = 0; i < nodeCount; ++i)
        topology.nodes[static_cast<std::size_t>(i)].label = std::string(1, 'r').append(std::to_string(i));
    std::uniform_int_distribution<int> weight(1, 3000);
    for (int v = 1; v < nodeCount; ++v)
        topology.links.push_back({static_cast<int>(random() % static_cast<unsigned>(v)), v, double(weight(random))});
    while (static_cast<int>(topology.links.size()) < linkCount) {
        const int a = static_cast<int>(random() % static_cast<unsigned>(nodeCount));
        const int b = static_cast<int>(random() % static_cast<unsigned>(nodeCount));
        if (a != b)
            topology.links.push_back({std::min(a, b), std::max(a, b), double(weight(random))});
    }
    std::shuffle(topology.links.begin(), topology.links.end(), random);
    writeEdgeList(topology, fileName);
}

// The name hash the edge-list reader once used for names of eight bytes: the
// bytes as one little-endian number, mixed with the length, then the
// finalizer of MurmurHash3. Every step can be undone, so names can be built
// for any hash values.
std::uint64_t unseededHashInverse(std::uint64_t hash)
{
    constexpr std::uint64_t inverseOfMultiplier = 0x4F74430C22A54005ull;  // of 0xFF51AFD7ED558CCD, modulo 2^64
    hash ^= hash >> 33;
    hash *= inverseOfMultiplier;
    hash ^= hash >> 33;
    return hash ^ (8 * 0x9E3779B97F4A7C15ull);
}

// Eight-byte names that can stand in an edge list: no blank, line end, '#'
// or control byte.
bool isNameByte(unsigned byte) { return byte > 0x20 && byte != '#' && byte != 0x7F; }

// count names whose unseeded hashes agree in their low 24 bits, so that they
// all start their search at one slot of any table of up to 2^24 slots.
std::vector<std::string> collidingNames(std::size_t count)
{
    std::vector<std::string> names;
    for (std::uint64_t high = 1; names.size() < count; ++high) {
        const std::uint64_t head = unseededHashInverse(high << 24);
        std::string name(8, ' ');
        bool usable = true;
        for (std::size_t i = 0; i < 8; ++i) {
            const unsigned byte = static_cast<unsigned>(head >> (8 * i)) & 0xFF;
            usable = usable && isNameByte(byte);
            name[i] = static_cast<char>(byte);
        }
        if (usable)
            names.push_back(name);
    }
    return names;
}

// names[0] - names[1], names[1] - names[2], ...: every name new when first met.
void writeChain(const std::string& fileName, const std::vector<std::string>& names)
{
    std::ofstream file(fileName, std::ios::binary);
    for (std::size_t i = 1; i < names.size(); ++i)
        file << names[i - 1] << ' ' << names[i] << '\n';
}

std::vector<std::string> plainNames(std::size_t count)
{
    std::vector<std::string> names;
    for (std::size_t i = 0; i < count; ++i) {
        std::string digits = std::to_string(10000000 + i);
        names.push_back(digits.substr(digits.size() - 8));
    }
    return names;
}

// The bytes read in one piece and split at blanks and line ends.
std::size_t tokensOf(const std::string& fileName)
{
    std::FILE* file = std::fopen(fileName.c_str(), "rb");
    if (file == nullptr)
        return 0;
    std::string bytes;
    char block[1 << 16];
    for (std::size_t got; (got = std::fread(block, 1, sizeof block, file)) > 0;)
        bytes.append(block, got);
    std::fclose(file);
    std::size_t tokens = 0;
    bool inToken = false;
    for (const char c : bytes) {
        const bool blank = c == ' ' || c == '\n' || c == '\t' || c == '\r';
        tokens += !blank && !inToken;
        inToken = !blank;
    }
    return tokens;
}

void registerPair(std::vector<Comparison>& comparisons, const std::string& name, const std::string& file,
                  double cpuMillisecondsTarget)
{
    const std::string measured = std::string("load/").append(name);
    const std::string baseline = std::string("tokens/").append(name);
    benchmark::RegisterBenchmark(measured.c_str(), [file](benchmark::State& state) {
        for (auto _ : state)
            benchmark::DoNotOptimize(loadTopology(file).links.size());
    })->Unit(benchmark::kMillisecond);
    benchmark::RegisterBenchmark(baseline.c_str(), [file](benchmark::State& state) {
        for (auto _ : state)
            benchmark::DoNotOptimize(tokensOf(file));
    })->Unit(benchmark::kMillisecond);
    comparisons.push_back({measured, baseline, 0.0, cpuMillisecondsTarget});
}

}  // namespace

void registerLoadingBenchmarks(std::vector<Comparison>& comparisons)
{
    static const auto directory = std::make_shared<testsupport::ScratchDirectory>();
    const std::string large = directory->file("large.edges");
    writeLargeEdgeList(large, 100000, 300000);
    registerPair(comparisons, "edges100k", large, 100.0);
    registerPair(comparisons, "Kdl", NODVAREL_TOPOLOGY_DIR "/Kdl.gml", 0.0);

    constexpr std::size_t chainNames = 120000;
    const std::string crafted = directory->file("colliding-chain.edges");
    const std::string plain = directory->file("plain-chain.edges");
    writeChain(crafted, collidingNames(chainNames));
    writeChain(plain, plainNames(chainNames));
    for (const auto& [name, file] : {std::pair{"load/chain120k-colliding", crafted}, {"load/chain120k-plain", plain}}) {
        benchmark::RegisterBenchmark(name, [file](benchmark::State& state) {
            for (auto _ : state)
                benchmark::DoNotOptimize(loadTopology(file).links.size());
        })->Unit(benchmark::kMillisecond);
    }
    comparisons.push_back({"load/chain120k-colliding", "load/chain120k-plain", 2.0, 0.0});
}
