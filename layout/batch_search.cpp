#include "layout/batch_search.h"

// Without a branch on what a neighbour holds (which no predictor foresees):
// every neighbour's word is written, and the next level takes the neighbour
// only where it is new to it (once: its word is no longer 0 then). Out of
// line, so that the loop keeps its registers whatever a caller does with
// the levels.
std::size_t BatchSearch::passOn(std::size_t count)
{
    std::size_t next = 0;
    for (std::size_t k = 0; k < count; ++k) {
        const int node = level[k];
        const std::uint64_t bits = reachedNow[node];
        reachedNow[node] = 0;
        for (int neighbour : adjacency.neighboursOf(node)) {
            const std::uint64_t fresh = bits & ~seen[neighbour];
            const std::uint64_t before = reachedNext[neighbour];
            reachedNext[neighbour] = before | fresh;
            nextLevel[next] = neighbour;
            next += std::size_t(before == 0) & std::size_t(fresh != 0);
        }
    }
    return next;
}
