/*
 * Runs one network through the reference Graph and through runNetwork under the same seed, and
 * brings both results into the same ModelOutcome layout so that expectSameOutcome can check them
 * field by field. Matrix text is the common input: matrixTextOf writes it from a topology and
 * randomMatrixText makes it up. Each side reseeds the C library's global generator before its
 * runs, and the reference side also resets the global multicastRunCount.
 */
#include "model_comparison.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#ifdef _WIN32
#include <regex>
#endif

#include "network/multicast_run.h"
#include "network_test_support.h"
#include "tests/reference/graph.h"
#include "topology/matrix_file.h"
#include "tests/support/c_library_random.h"

namespace {

// Takes the place of an absent report on both sides, so that a run without a group still compares
// equal.
const char* const noFile = "(no file)";

// The order of the names fixes the meaning of the indices: 0 is the spanning tree, 1 to 3 the
// multicast runs. Reading in binary keeps the line endings as they were written.
std::vector<std::string> reportsBeside(const ScratchDirectory& dir)
{
    std::vector<std::string> reports;
    for (const char* name : {"network_kruskal.txt", "network_broadcast1.txt", "network_broadcast2.txt",
                             "network_broadcast3.txt"}) {
        const auto file = dir / name;
        reports.push_back(std::filesystem::exists(file) ? readFile(file, std::ios::binary) : noFile);
    }
    return reports;
}

// Seventeen significant digits bring a double back unchanged when the text is read: 0.1 becomes
// 0.10000000000000001. Sign, point and exponent included, the longest result has 24 characters.
std::string numberText(double value)
{
    char text[32];
    std::snprintf(text, sizeof text, "%.17g", value);
    return text;
}

}  // namespace

ModelOutcome referenceOutcome(const std::string& matrixText, unsigned seed)
{
    ScratchDirectory dir;
    ModelOutcome outcome;
    {
        Graph graph(dir.write("network.txt", matrixText));
        const int n = graph.nodeCount;
        // The max keeps an empty network from turning -1 into a huge unsigned size.
        const auto slots = static_cast<std::size_t>(std::max(n - 1, 0));
        std::vector<int> mstFrom(slots, -1);
        std::vector<int> mstTo(slots, -1);
        graph.spanningTree(mstFrom, mstTo);
        // Entries that no edge filled have a negative from, as in a forest of several trees.
        for (const Edge& edge : graph.treeEdges) {
            if (edge.getFrom() >= 0)
                outcome.treeEdges.emplace_back(edge.getFrom(), edge.getTo());
        }

        // The count numbers the report files. Without the reset, a second call in the same process
        // would not write the three names that reportsBeside looks for.
        multicastRunCount = 0;
        std::srand(seed);
        for (int i = 0; i < 3; ++i) {
            GroupResult result{};
            ModelRun run;
            run.slotFrom.assign(slots, 0);
            run.slotTo.assign(slots, 0);
            graph.buildMulticastTree(result, run.slotFrom, run.slotTo);
            run.drawn = result.memberCount > 0;
            run.members.assign(result.members, result.members + result.memberCount);
            run.edgeSlotCount = result.edgeSlotCount;
            run.source = result.source;
            if (!run.drawn) {
                // A run that drew no group leaves its record as it was.
                run.slotFrom.clear();
                run.slotTo.clear();
            }
            outcome.runs.push_back(run);
        }
    }
    outcome.reports = reportsBeside(dir);
    return outcome;
}

// The report texts are formatted straight from the run's result; no file is read back.
ModelOutcome engineOutcome(Topology topology, unsigned seed)
{
    std::srand(seed);
    const NetworkRun result = runNetwork(topology, cLibraryRandom());

    ModelOutcome outcome;
    for (const TopologyLink& edge : result.forest.edges)
        outcome.treeEdges.emplace_back(edge.from, edge.to);
    for (const MulticastOutcome& multicast : result.multicast) {
        ModelRun run;
        run.drawn = !multicast.group.empty();
        // A run has either a group or a failure message, and the message is shown when the two
        // disagree.
        EXPECT_EQ(run.drawn, multicast.failure.empty()) << multicast.failure;
        run.members = multicast.group;
        // Without a group the count and the source are 0, as in the reference's zeroed
        // GroupResult.
        run.edgeSlotCount = run.drawn ? static_cast<int>(multicast.slotFrom.size()) : 0;
        run.source = run.drawn ? multicast.source : 0;
        run.slotFrom = multicast.slotFrom;
        run.slotTo = multicast.slotTo;
        run.partsSpanned = multicast.partsSpanned;
        outcome.runs.push_back(run);
        outcome.reports.push_back(run.drawn ? multicastReportText(result.forest, multicast) : noFile);
    }
    // The loop has added the reports of the runs; the tree's goes in front to match the order of
    // reportsBeside.
    outcome.reports.insert(outcome.reports.begin(), spanningTreeReportText(result.forest));
#ifdef _WIN32
    // The reference's reports are read as written, through a text stream.
    for (std::string& report : outcome.reports) {
        if (report != noFile)
            report = std::regex_replace(report, std::regex("\n"), "\r\n");
    }
#endif
    return outcome;
}

ModelOutcome engineOutcome(const std::string& matrixText, unsigned seed)
{
    ScratchDirectory dir;
    return engineOutcome(readMatrixFile(dir.write("network.txt", matrixText)), seed);
}

void expectSameOutcome(const ModelOutcome& reference, const ModelOutcome& engine)
{
    // An ASSERT leaves the function at once, which keeps the loop from indexing past a shorter
    // engine list. Differences found by EXPECT are collected and the comparison goes on.
    ASSERT_EQ(reference.reports.size(), engine.reports.size());
    for (std::size_t r = 0; r < reference.reports.size(); ++r)
        EXPECT_EQ(reference.reports[r], engine.reports[r]) << "report " << r << " (0: the spanning tree)";
    EXPECT_EQ(reference.treeEdges, engine.treeEdges) << "spanning-tree edges";
    ASSERT_EQ(reference.runs.size(), engine.runs.size());
    for (std::size_t i = 0; i < reference.runs.size(); ++i) {
        SCOPED_TRACE("multicast run " + std::to_string(i + 1));
        const ModelRun& a = reference.runs[i];
        const ModelRun& b = engine.runs[i];
        EXPECT_EQ(a.drawn, b.drawn);
        EXPECT_EQ(a.members, b.members);
        EXPECT_EQ(a.edgeSlotCount, b.edgeSlotCount);
        EXPECT_EQ(a.source, b.source);
        EXPECT_EQ(a.slotFrom, b.slotFrom);
        EXPECT_EQ(a.slotTo, b.slotTo);
    }
}

// Sorts each row by column and walks it with one cursor: entries (0, 2.5) and (2, 4) among three
// nodes give "2.5 0 4". This relies on at most one link per pair and none from a node to itself,
// since a second entry for a column would hold the cursor there and turn the rest of the row into
// zeros.
std::string matrixTextOf(const Topology& topology)
{
    const auto n = static_cast<std::size_t>(topology.nodeCount);
    std::vector<std::vector<std::pair<int, double>>> rows(n);
    for (const TopologyLink& link : topology.links) {
        rows[link.from].emplace_back(link.to, link.weight);
        rows[link.to].emplace_back(link.from, link.weight);
    }
    std::string text = std::to_string(n) + "\n";
    for (auto& row : rows) {
        std::sort(row.begin(), row.end());
        std::size_t next = 0;
        for (std::size_t j = 0; j < n; ++j) {
            if (next < row.size() && row[next].first == static_cast<int>(j))
                text += numberText(row[next++].second);
            else
                text += '0';
            text += j + 1 < n ? ' ' : '\n';
        }
    }
    return text;
}

std::string randomMatrixText(std::mt19937& random, const RandomNetworkShape& shape)
{
    const int n = shape.nodeCount;
    const auto at = [n](int i, int j) { return static_cast<std::size_t>(i) * n + j; };
    std::vector<double> cells(static_cast<std::size_t>(n) * n, 0.0);
    auto pick = [&random](int count) { return static_cast<int>(random() % static_cast<unsigned>(count)); };

    // A tree path has at most n - 1 links, so the division bounds its length: 101 nodes give 999.9
    // and at most 100 x 999.9 = 99990, while 20 nodes would give 5262 and are held to 3000.
    const double heaviest = shape.heaviest > 0.0 ? shape.heaviest : std::min(3000.0, 99990.0 / std::max(n - 1, 1));
    // Fractional weights are hundredths from 0.5 up to heaviest; whole ones run from 1 to 12, or
    // to 5 when heaviest is 5.
    auto weight = [&]() {
        if (shape.fractionalWeights)
            return 0.5 + std::round(std::uniform_real_distribution<double>(0.0, heaviest - 0.5)(random) * 100) / 100;
        // A small range of whole numbers: many ties.
        return 1.0 + pick(std::max(1, std::min(12, static_cast<int>(heaviest))));
    };
    // The first weight of a pair stays. A cell of 0 means no link, so weights must not be 0.
    auto link = [&](int a, int b, double w) {
        if (a != b && cells[at(a, b)] == 0.0)
            cells[at(a, b)] = cells[at(b, a)] = w;
    };

    // Nodes dealt out to the parts; a random tree in each, then extra links inside the parts.
    std::vector<int> part(n);
    for (int v = 0; v < n; ++v)
        part[v] = pick(std::max(shape.parts, 1));
    std::vector<std::vector<int>> members(std::max(shape.parts, 1));
    for (int v = 0; v < n; ++v)
        members[part[v]].push_back(v);
    // Each node is tied to one dealt before it, which connects the part without a cycle: of nodes
    // 2, 5 and 9, node 5 joins 2, and 9 joins 2 or 5.
    for (const auto& nodes : members) {
        for (std::size_t i = 1; i < nodes.size(); ++i)
            link(nodes[i], nodes[pick(static_cast<int>(i))], weight());
    }
    // These are attempts: a node paired with itself or an existing link adds nothing. The partner
    // comes from the same part, so the parts stay separate.
    for (int extra = 0; extra < static_cast<int>(shape.extraLinksPerNode * n); ++extra) {
        const int a = pick(n);
        const auto& nodes = members[part[a]];
        link(a, nodes[pick(static_cast<int>(nodes.size()))], weight());
    }
    for (int i = 0; i < shape.halfWeightLinks && n > 1; ++i) {
        const int a = pick(n);
        const auto& nodes = members[part[a]];
        const int b = nodes[pick(static_cast<int>(nodes.size()))];
        if (a != b)
            cells[at(a, b)] = cells[at(b, a)] = 0.5;
    }
    // Both nodes are picked from the whole network, so a cell can fall between two parts or
    // replace a link laid above.
    for (int i = 0; i < shape.unrankableCells && n > 1; ++i) {
        const int a = pick(n);
        const int b = pick(n);
        const double values[] = {999999, 1e6, 2.5e7, -1, -300.5};
        if (a != b)
            cells[at(a, b)] = cells[at(b, a)] = values[pick(5)];
    }
    // Comes after the loops that write both triangles, which could otherwise make the pair
    // symmetric again.
    for (int i = 0; i < shape.asymmetricCells && n > 1; ++i) {
        const int a = 1 + pick(n - 1);
        const int b = pick(a);  // b < a: a lower-triangle cell
        cells[at(a, b)] = pick(3) == 0 ? 0.0 : weight();
    }
    for (int i = 0; i < shape.diagonalCells; ++i) {
        const int v = pick(n);
        cells[at(v, v)] = pick(2) == 0 ? 0.75 : weight();
    }

    std::string text = std::to_string(n) + "\n";
    for (int i = 0; i < n; ++i) {
        for (int j = 0; j < n; ++j) {
            text += numberText(cells[at(i, j)]);
            text += j + 1 < n ? ' ' : '\n';
        }
    }
    return text;
}
