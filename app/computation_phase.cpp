#include "app/computation_phase.h"

#include <cstdio>
#include <cstdlib>
#include <memory>
#include <new>
#include <span>

#include "app/result_records.h"
#include "network/graph.h"

namespace {

bool endsWith(const std::string& text, const std::string& suffix)
{
    return text.size() >= suffix.size() && text.compare(text.size() - suffix.size(), suffix.size(), suffix) == 0;
}

bool isMatrixFile(const std::string& fileName) { return !endsWith(fileName, ".gml") && !endsWith(fileName, ".edges"); }

}  // namespace

PhaseReport computationPhase(const std::string& fileName, const std::string&, std::optional<unsigned> seed)
{
    PhaseReport report;
    report.matrixFile = isMatrixFile(fileName);
    try {
        auto graph = std::make_unique<Graph>(fileName);
        report.loaded = true;
        report.weightRule = "matrix";
        if (seed) {
            std::srand(*seed);
        }
        sizeResultRecords(graph->nodeCount);
        graph->spanningTree(std::span<int>(mstFrom), std::span<int>(mstTo));
        for (ResultSet& set : resultSets) {
            graph->buildMulticastTree(set.group, std::span<int>(set.treeFrom), std::span<int>(set.treeTo));
        }
    } catch (const char* failure) {
        report.failure = failure;
    } catch (const std::bad_alloc&) {
        report.failure = "out of memory";
    } catch (...) {
        report.failure = "unexpected failure";
    }
    return report;
}

const char* runComputationPhase(const std::string& fileName, const std::string& weight, std::optional<unsigned> seed)
{
    static PhaseReport last;
    last = computationPhase(fileName, weight, seed);
    for (const std::string& note : last.notes)
        std::fprintf(stderr, "nodvarel: %s: %s\n", fileName.c_str(), note.c_str());
    return last.failure.empty() ? nullptr : last.failure.c_str();
}

const char* runComputationPhase(const std::string& fileName, std::optional<unsigned> seed)
{
    return runComputationPhase(fileName, "", seed);
}

std::string describedTopology(const std::string& name, const PhaseReport& report)
{
    if (report.matrixFile || report.weightRule.empty())
        return name;
    return name + " (weights: " + report.weightRule + ")";
}
