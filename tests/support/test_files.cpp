/*
 * Puts test input on disk and reads results back. A ScratchDirectory owns one directory from
 * constructor to destructor, so files written into it last only as long as the object. Topology
 * files go through topologyText, which turns links into a full matrix in memory before
 * writeTopology stores it. The network list is checked for read errors and for its size before a
 * caller gets it.
 */
#include "tests/support/test_files.h"

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <fstream>
#include <random>
#include <sstream>
#include <stdexcept>
#include <system_error>

namespace testsupport {

ScratchDirectory::ScratchDirectory()
{
    // Process, time and a serial make the name; creating it fails when it
    // exists already, so the directory is always a fresh one.
    static std::atomic<int> serial{0};
    static const unsigned process = std::random_device()();
    // An existing name makes create_directory return false and the next round tries a new stamp
    // and serial; other failures throw from the call itself.
    for (int attempt = 0; attempt < 100; ++attempt) {
        const auto stamp = std::chrono::steady_clock::now().time_since_epoch().count();
        directory = std::filesystem::temp_directory_path() /
                    ("nodvarel-test-" + std::to_string(process) + "-" + std::to_string(stamp) + "-" +
                     std::to_string(serial++));
        if (std::filesystem::create_directory(directory))
            return;
    }
    throw std::runtime_error("cannot create a scratch directory");
}

ScratchDirectory::~ScratchDirectory()
{
    // With an error code remove_all reports instead of throwing, and an exception leaving a
    // destructor would end the program.
    std::error_code ignored;
    std::filesystem::remove_all(directory, ignored);
}

std::string ScratchDirectory::write(const std::string& name, const std::string& text) const
{
    const std::string fileName = file(name);
    // The temporary stream closes at the end of this statement, so the file is complete before its
    // name is returned.
    std::ofstream(fileName, std::ios::binary) << text;
    return fileName;
}

std::string topologyText(int nodeCount, const std::vector<Link>& links)
{
    const std::size_t n = static_cast<std::size_t>(nodeCount);
    std::vector<double> cells(n * n, 0.0);
    for (const Link& link : links) {
        // Both cells of a pair are set: with 3 nodes, link 0-2 fills cells 2 and 6. A later link
        // of the same pair overwrites an earlier one.
        cells[static_cast<std::size_t>(link.from) * n + link.to] = link.weight;
        cells[static_cast<std::size_t>(link.to) * n + link.from] = link.weight;
    }
    std::string text = std::to_string(nodeCount) + "\n";
    for (std::size_t i = 0; i < n; ++i) {
        for (std::size_t j = 0; j < n; ++j) {
            char number[32];
            // 17 significant digits bring any finite double back exactly.
            std::snprintf(number, sizeof number, "%.17g", cells[i * n + j]);
            text += number;
            text += j + 1 < n ? " " : "\n";
        }
    }
    return text;
}

void writeTopology(const std::filesystem::path& file, int nodeCount, const std::vector<Link>& links)
{
    std::ofstream out(file, std::ios::binary);
    out << topologyText(nodeCount, links);
    // Closing flushes the buffer, so the test below also sees a write that fails only then.
    out.close();
    if (!out)
        throw std::runtime_error("cannot write " + file.string());
}

std::string readFile(const std::filesystem::path& file, std::ios::openmode mode)
{
    std::ifstream in(file, mode);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

std::vector<std::string> readLines(const std::filesystem::path& file)
{
    std::vector<std::string> lines;
    std::ifstream in(file);
    for (std::string line; std::getline(in, line);) {
        if (!line.empty() && line.back() == '\r')
            line.pop_back();
        lines.push_back(line);
    }
    return lines;
}

std::filesystem::path zooFolder() { return NODVAREL_ZOO_FOLDER; }

std::vector<std::filesystem::path> zooTopologies()
{
    constexpr std::size_t expected = 24;
    std::vector<std::filesystem::path> files;
    std::error_code error;
    // A failed open or increment leaves the loop with error set, which is checked after it.
    for (std::filesystem::directory_iterator entry(zooFolder(), error), end; !error && entry != end;
         entry.increment(error)) {
        if (entry->path().extension() == ".gml")
            files.push_back(entry->path());
    }
    if (error)
        throw std::runtime_error("the test networks cannot be read: " + zooFolder().string() + ": " + error.message());
    if (files.size() < expected)
        throw std::runtime_error("the test networks are missing: " + zooFolder().string() + " holds " +
                                 std::to_string(files.size()) + " .gml files, not " + std::to_string(expected));
    // Directory order is unspecified; sorting makes it repeatable.
    std::sort(files.begin(), files.end());
    return files;
}

}  // namespace testsupport
