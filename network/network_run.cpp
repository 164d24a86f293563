#include <string>

#include "network/multicast_run.h"

NetworkRun runNetwork(const Topology& topology, int runs)
{
    NetworkRun run;
    run.forest = spanningForest(topology.nodeCount, rankLinks(topology.links));
    auto noteReport = [&run](const std::string& fileName, std::string failure) {
        if (!failure.empty())
            run.reportFailures.push_back(std::move(failure));
        else
            run.reportsWritten.push_back(fileName);
    };
    const std::string treeReport = topology.reportBase + "_kruskal.txt";
    noteReport(treeReport, writeSpanningTreeReport(run.forest, treeReport));
    for (int i = 1; i <= runs; ++i) {
        const std::string report = topology.reportBase + "_broadcast" + std::to_string(i) + ".txt";
        run.multicast.push_back(runMulticast(run.forest, report));
        const MulticastOutcome& outcome = run.multicast.back();
        if (!outcome.reportFailure.empty())
            run.reportFailures.push_back(outcome.reportFailure);
        else if (!outcome.group.empty())
            run.reportsWritten.push_back(report);
    }
    return run;
}
