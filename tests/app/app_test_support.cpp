#include "app_test_support.h"

#include <cstdlib>
#include <cstring>
#include <fstream>
#include <stdexcept>

#include "app/result_records.h"

namespace apptest {

const std::vector<Link>& mapNetworkLinks()
{
    static const std::vector<Link> links = {
        {0, 1, 1100}, {0, 2, 1600},  {0, 7, 2800},  {1, 2, 600},  {1, 3, 1000}, {2, 5, 2000}, {3, 4, 600},
        {3, 10, 2400}, {4, 5, 1100}, {4, 6, 800},   {5, 9, 1200}, {5, 12, 2000}, {6, 7, 700}, {7, 8, 700},
        {8, 9, 900},  {8, 11, 500},  {8, 13, 500},  {10, 11, 800}, {10, 13, 800}, {11, 12, 300}, {12, 13, 300},
    };
    return links;
}

void writeTopology(const std::filesystem::path& file, int nodeCount, const std::vector<Link>& links)
{
    std::vector<double> cells(static_cast<std::size_t>(nodeCount) * nodeCount, 0.0);
    for (const Link& link : links) {
        cells[static_cast<std::size_t>(link.from) * nodeCount + link.to] = link.weight;
        cells[static_cast<std::size_t>(link.to) * nodeCount + link.from] = link.weight;
    }
    std::ofstream out(file);
    out << nodeCount << '\n';
    for (int i = 0; i < nodeCount; ++i) {
        for (int j = 0; j < nodeCount; ++j)
            out << cells[static_cast<std::size_t>(i) * nodeCount + j] << (j + 1 < nodeCount ? ' ' : '\n');
    }
    if (!out)
        throw std::runtime_error("cannot write " + file.string());
}

ScratchDirectory::ScratchDirectory()
{
    std::string pattern = (std::filesystem::temp_directory_path() / "nodvarel-test-XXXXXX").string();
    if (mkdtemp(pattern.data()) == nullptr)
        throw std::runtime_error("cannot create a scratch directory");
    directory = pattern;
}

ScratchDirectory::~ScratchDirectory()
{
    std::error_code ignored;
    std::filesystem::remove_all(directory, ignored);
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

void resetResultRecords()
{
    std::memset(mstFrom, 0, sizeof mstFrom);
    std::memset(mstTo, 0, sizeof mstTo);
    std::memset(resultSets, 0, sizeof resultSets);
    clientWidth = 0;
    clientHeight = 0;
    multicastRunCount = 0;
}

}  // namespace apptest
