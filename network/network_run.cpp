#include <string>

#include "network/multicast_run.h"

NetworkRun runNetwork(const Topology& topology, int runs)
{
    NetworkRun run;
    run.forest = spanningForest(topology.nodeCount, rankLinks(topology.links));
    auto noteFailure = [&run](std::string failure) {
        if (!failure.empty())
            run.reportFailures.push_back(std::move(failure));
    };
    noteFailure(writeSpanningTreeReport(run.forest, topology.reportBase + "_kruskal.txt"));
    for (int i = 1; i <= runs; ++i) {
        run.multicast.push_back(runMulticast(run.forest, topology.reportBase + "_broadcast" + std::to_string(i) + ".txt"));
        noteFailure(run.multicast.back().reportFailure);
    }
    return run;
}
