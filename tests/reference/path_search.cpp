/*
 * Finds paths from one source to one target in a weight matrix, by hop count or by summed weight.
 * Both searches share runSearch, which alternates relax, labelling the neighbours of the current
 * node, with selectNext, picking the next node to settle. The labels carry all progress between
 * the two calls, so relax must come first in each round.
 */
#include "tests/reference/path_search.h"

#include <limits>

namespace {

constexpr int unreachedHops = 2147483647;
constexpr int hopLimit = 99999;
constexpr double unreachedCost = std::numeric_limits<double>::infinity();

bool isLink(double cell) { return cell < 0.0 || cell > 0.0; }

// Reached, unsettled node of least distance below the limit, lowest index first; -1 if none.
template <class Label, class Distance>
int nearestReached(const std::vector<Label>& labels, Distance limit)
{
    int next = -1;
    Distance least = limit;
    for (int i = 0; i < static_cast<int>(labels.size()); ++i) {
        if (labels[i].state == 1 && labels[i].distance < least) {
            least = labels[i].distance;
            next = i;
        }
    }
    return next;
}

// Both searches settle nodes in the same order and stop once the target is current.
template <class Search, class Distance>
int runSearch(Search& search, Distance unreached)
{
    // Resetting every label lets the same object be run again. The source starts settled at
    // distance 0, so a source equal to the target returns at once without a relax.
    for (auto& label : search.labels)
        label = {-1, unreached, -1};
    search.labels[search.source] = {-1, 0, 2};

    int current = search.source;
    while (current != search.target) {
        search.relax(current);
        current = search.selectNext();
        if (current == -1)
            break;
    }
    return current;
}

}  // namespace

HopSearch::HopSearch(int source, int target, int nodeCount, const WeightMatrix& matrix)
    : weights(matrix), nodeCount(nodeCount), source(source), target(target), labels(nodeCount)
{
}

int HopSearch::findTarget() { return run(); }

int HopSearch::run() { return runSearch(*this, unreachedHops); }

int HopSearch::selectNext() const { return nearestReached(labels, hopLimit); }

void HopSearch::relax(int node)
{
    labels[node].state = 2;
    const double* row = weights[node];
    const int nextDistance = labels[node].distance + 1;
    for (int i = 0; i < nodeCount; ++i) {
        // Only unreached nodes are labelled: nodes settle in hop order, so the first label already
        // holds the fewest hops.
        if (isLink(row[i]) && labels[i].state == -1)
            labels[i] = {node, nextDistance, 1};
    }
}

CostSearch::CostSearch(int source, int target, int nodeCount, const WeightMatrix& matrix)
    : weights(matrix), nodeCount(nodeCount), source(source), target(target), labels(nodeCount)
{
}

double CostSearch::targetDistance()
{
    const int reached = run();
    return reached < 0 ? -1.0 : labels[reached].distance;
}

int CostSearch::run() { return runSearch(*this, unreachedCost); }

int CostSearch::selectNext() const { return nearestReached(labels, unreachedCost); }

void CostSearch::relax(int node)
{
    labels[node].state = 2;
    const double* row = weights[node];
    const double base = labels[node].distance;
    for (int i = 0; i < nodeCount; ++i) {
        if (!isLink(row[i]) || labels[i].state == 2)
            continue;
        const double candidate = base + row[i];
        // A reached node can still get cheaper: at distance 6, a node settled at 2 with a link of
        // 3 offers 5 and becomes its parent. Equal sums keep the earlier parent.
        if (labels[i].distance > candidate)
            labels[i] = {node, candidate, 1};
    }
}
