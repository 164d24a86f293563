/*
 * Builds one spanning forest from the ranked links and makes every multicast run on it; runs below
 * 1 leave multicast empty.
 */
#include "network/multicast_run.h"

NetworkRun runNetwork(const Topology& topology, const RandomSource& random, int runs)
{
    NetworkRun run;
    run.forest = spanningForest(topology.nodeCount, rankLinks(topology.links));
    for (int i = 1; i <= runs; ++i)
        run.multicast.push_back(runMulticast(run.forest, random));
    return run;
}
