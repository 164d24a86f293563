#include "topology/matrix_file.h"

#include <cerrno>
#include <cstdio>
#include <climits>
#include <filesystem>
#include <fstream>
#include <stdexcept>
#include <system_error>
#include <vector>

#include "topology/located_error.h"
#include "topology/matrix_number_scanner.h"
#include "topology/report_names.h"

namespace {

const char* const openFailure = "Graph file can not be opened for reading";
const char* const readFailure = "Graph can not be read to matrix from file";

constexpr double lightestLink = 0.5;
constexpr double noLinkFrom = 999999;

bool isRankable(double weight) { return weight >= lightestLink && weight < noLinkFrom; }

std::string shown(double value)
{
    char text[32];
    std::snprintf(text, sizeof text, "%.10g", value);
    return text;
}

// Cells of one kind: how many, and the first in reading order (1-based row
// and column of the matrix, line and column of the file).
struct CellTally {
    long long count = 0;
    long long row = 0;
    long long column = 0;
    long long line = 0;
    long long lineColumn = 0;
    std::string first;

    void add(long long i, long long j, const MatrixNumberScanner& at, std::string what)
    {
        if (count++ == 0) {
            row = i + 1;
            column = j + 1;
            line = at.line();
            lineColumn = at.column();
            first = std::move(what);
        }
    }
    // The warning of these cells: lead, then where the first is in the
    // matrix and in the file, then after.
    LoadWarning warning(const std::string& lead, std::string after = {}) const
    {
        return {lead + "row " + std::to_string(row) + ", column " + std::to_string(column) + " (" + first + ") on ",
                line, lineColumn, std::move(after)};
    }
};

std::string cells(long long count) { return std::to_string(count) + (count == 1 ? " cell" : " cells"); }

// Upper-triangle links by their second end, in the order they were read, so
// that each lower-triangle cell finds its mirror as the rows stream past.
// The tables grow with the ends seen, never to a node count the file only
// claims.
class MirrorIndex {
public:
    void add(int link, int to)
    {
        next.push_back(-1);
        if (static_cast<std::size_t>(to) >= head.size()) {
            head.resize(static_cast<std::size_t>(to) + 1, -1);
            tail.resize(static_cast<std::size_t>(to) + 1, -1);
        }
        if (tail[to] < 0)
            head[to] = link;
        else
            next[tail[to]] = link;
        tail[to] = link;
    }
    int first(int to) const { return static_cast<std::size_t>(to) < head.size() ? head[to] : -1; }
    int after(int link) const { return next[link]; }

private:
    std::vector<int> head;
    std::vector<int> tail;
    std::vector<int> next;
};

// Node counts up to this are read cell by cell, however short the file;
// beyond it a regular file's size is checked first, to fail at once rather
// than after reading it all. (The tables grow with the cells read, whatever
// the count, so a pipe costs no more than what it sends.)
constexpr long long nodeCountReadOnTrust = 1 << 20;

// The smallest file that can hold N x N numbers: one character each and a separator between.
bool tooShortForNodeCount(const std::string& fileName, long long nodeCount, std::string& why)
{
    std::error_code error;
    const auto bytes = std::filesystem::file_size(fileName, error);
    if (error)
        return false;
    const auto weights = static_cast<unsigned long long>(nodeCount) * static_cast<unsigned long long>(nodeCount);
    const unsigned long long least = 2 * weights - 1;
    if (bytes >= least)
        return false;
    why = "the node count " + std::to_string(nodeCount) + " calls for " + std::to_string(weights) +
          " weights, at least " + std::to_string(least) + " bytes, but the file holds only " +
          std::to_string(bytes) + " bytes";
    return true;
}

[[noreturn]] void throwProblem(const char* lead, const std::string& fileName, long long line, long long column,
                               const std::string& what)
{
    LoadProblem problem;
    problem.lead = lead;
    problem.fileName = fileName;
    problem.line = line;
    problem.column = column;
    problem.what = what;
    throw TopologyError(std::move(problem));
}

[[noreturn]] void failAt(const std::string& fileName, const MatrixNumberScanner& scanner, const std::string& what)
{
    throwProblem(readFailure, fileName, scanner.line(), scanner.column(), what);
}

// The file, open for reading; a directory or a file that cannot be opened
// is the open failure.
std::ifstream openMatrixFile(const std::string& fileName)
{
    std::error_code error;
    if (std::filesystem::is_directory(fileName, error))
        throwProblem(openFailure, fileName, 0, 0, "it is a directory");
    std::ifstream file(fileName);
    if (!file) {
        const int reason = errno;
        throwProblem(openFailure, fileName, 0, 0, std::generic_category().message(reason));
    }
    return file;
}

// The leading node count, 1 to INT_MAX, followed by a separator; a regular
// file too short for so many weights fails at once when the count is large.
int readNodeCount(const std::string& fileName, MatrixNumberScanner& scanner)
{
    long long count = 0;
    const auto countRead = scanner.readInteger(count);
    if (countRead != MatrixNumberScanner::Result::Read || !scanner.atSeparator() || count < 1 || count > INT_MAX)
        failAt(fileName, scanner, "expected the node count, a whole number from 1 to " + std::to_string(INT_MAX) +
                                      ", but found " + scanner.found());
    const int nodeCount = static_cast<int>(count);
    if (std::string why; nodeCount > nodeCountReadOnTrust && tooShortForNodeCount(fileName, nodeCount, why))
        throwProblem(readFailure, fileName, 0, 0, "too short for its node count: " + why);
    return nodeCount;
}

// What the cells of a matrix held besides its links: the kinds that are
// taken as no link or not read, for the warnings.
struct CellTallies {
    CellTally noLink;
    CellTally tooLight;
    CellTally asymmetric;
    CellTally diagonal;
};

// The weight of row i, column j (0-based), or the read failure that says
// what was found instead.
double readWeight(const std::string& fileName, MatrixNumberScanner& scanner, int i, int j, int nodeCount,
                  unsigned long long weightsRead)
{
    const std::string cell = "the weight of row " + std::to_string(i + 1) + ", column " + std::to_string(j + 1);
    double w = 0.0;
    switch (scanner.readDecimal(w)) {
    case MatrixNumberScanner::Result::Read:
        break;
    case MatrixNumberScanner::Result::EndOfFile: {
        const auto weightCount = static_cast<unsigned long long>(nodeCount) * static_cast<unsigned long long>(nodeCount);
        failAt(fileName, scanner, "expected " + cell + " but found the end of the file: too short for its node count " +
                                      std::to_string(nodeCount) + ", which calls for " + std::to_string(weightCount) +
                                      " weights, and the file holds " + std::to_string(weightsRead));
    }
    case MatrixNumberScanner::Result::OutOfRange:
        failAt(fileName, scanner, "expected " + cell + " but found " + scanner.found() + ", beyond the range of a double");
    case MatrixNumberScanner::Result::NotANumber:
        failAt(fileName, scanner, "expected " + cell + " but found " + scanner.found());
    }
    return w;
}

// Every weight, row by row: the rankable upper-triangle cells become the
// links; the lower triangle is checked against its mirror.
void readWeights(const std::string& fileName, MatrixNumberScanner& scanner, int nodeCount, Topology& topology,
                 CellTallies& tallies)
{
    MirrorIndex mirrors;
    unsigned long long weightsRead = 0;
    for (int i = 0; i < nodeCount; ++i) {
        int mirror = mirrors.first(i);  // the upper cells [j][i], j < i, that are links
        for (int j = 0; j < nodeCount; ++j, ++weightsRead) {
            const double w = readWeight(fileName, scanner, i, j, nodeCount, weightsRead);
            if (i == j) {
                if (w != 0.0)
                    tallies.diagonal.add(i, j, scanner, shown(w));
                continue;
            }
            if (w < 0.0 || w >= noLinkFrom)
                tallies.noLink.add(i, j, scanner, shown(w));
            else if (w > 0.0 && w < lightestLink)
                tallies.tooLight.add(i, j, scanner, shown(w));
            if (i < j) {
                if (isRankable(w)) {
                    mirrors.add(static_cast<int>(topology.links.size()), j);
                    topology.links.push_back({i, j, w});
                }
                continue;
            }
            const bool mirrored = mirror >= 0 && topology.links[mirror].from == j;
            const double upper = mirrored ? topology.links[mirror].weight : 0.0;
            if (mirrored)
                mirror = mirrors.after(mirror);
            if (mirrored != isRankable(w) || (mirrored && upper != w))
                tallies.asymmetric.add(i, j, scanner,
                                       shown(w) + " against " + (mirrored ? shown(upper) : "no link") + " above");
        }
    }
}

// One warning per kind of cell that was not read as it stands, then one
// for text after the last weight.
void addWarnings(const CellTallies& tallies, MatrixNumberScanner& scanner, int nodeCount, Topology& topology)
{
    std::vector<LoadWarning>& warnings = topology.warnings;
    if (tallies.noLink.count > 0)
        warnings.push_back(tallies.noLink.warning(cells(tallies.noLink.count) +
                                                  " taken as no link (negative, or 999999 and more), the first at "));
    if (tallies.tooLight.count > 0)
        warnings.push_back(tallies.tooLight.warning(cells(tallies.tooLight.count) +
                                                    " above 0 and below 0.5 taken as no link, the first at "));
    if (tallies.asymmetric.count > 0)
        warnings.push_back(tallies.asymmetric.warning("the matrix is not symmetric: " + cells(tallies.asymmetric.count) +
                                                          " of the lower triangle differ from their mirror, the first at ",
                                                      "; the upper triangle was read"));
    if (tallies.diagonal.count > 0)
        warnings.push_back(tallies.diagonal.warning(cells(tallies.diagonal.count) +
                                                    " of the diagonal nonzero, taken as no link, the first at "));
    if (!scanner.atEnd()) {
        const auto weightCount = static_cast<unsigned long long>(nodeCount) * static_cast<unsigned long long>(nodeCount);
        warnings.push_back({"text after the last of the " + std::to_string(weightCount) + " weights ignored, from ",
                            scanner.line(), scanner.column(), " (" + scanner.found() + ")"});
    }
}

}  // namespace

Topology readMatrixFile(const std::string& fileName)
{
    std::ifstream file = openMatrixFile(fileName);

    Topology topology;
    topology.format = TopologyFormat::Matrix;
    topology.fileName = fileName;
    topology.reportBase = reportBaseOf(fileName);
    topology.weightRule = "matrix";

    MatrixNumberScanner scanner(file);
    if (scanner.skipByteOrderMark())
        topology.warnings.push_back({"a UTF-8 byte-order mark at the start of the file was skipped", 0, 0, {}});
    const int nodeCount = readNodeCount(fileName, scanner);
    CellTallies tallies;
    readWeights(fileName, scanner, nodeCount, topology, tallies);
    addWarnings(tallies, scanner, nodeCount, topology);

    topology.nodeCount = nodeCount;
    topology.nodes.resize(static_cast<std::size_t>(nodeCount));
    return topology;
}
