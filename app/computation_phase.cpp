#include "app/computation_phase.h"

#include <cstdlib>
#include <new>
#include <memory>
#include <span>

#include "app/result_records.h"
#include "network/graph.h"

const char* runComputationPhase(const std::string& fileName, std::optional<unsigned> seed)
{
    try {
        auto graph = std::make_unique<Graph>(fileName);
        if (seed) {
            std::srand(*seed);
        }
        graph->spanningTree(std::span<int>(mstFrom), std::span<int>(mstTo));
        for (ResultSet& set : resultSets) {
            graph->buildMulticastTree(set.group, std::span<int>(set.treeFrom), std::span<int>(set.treeTo));
        }
        return nullptr;
    } catch (const char* failure) {
        return failure;
    } catch (const std::bad_alloc&) {
        return "out of memory";
    } catch (...) {
        return "unexpected failure";
    }
}
