#include "network/path_search.h"

#include <climits>

namespace {

constexpr int unreachedDistance = 2147483647;
constexpr int distanceLimit = 99999;

bool isLink(double cell) { return cell < 0.0 || cell > 0.0; }

// Reached, unsettled node of least distance below the limit, lowest index first; -1 if none.
int nearestReached(const std::vector<SearchLabel>& labels)
{
    int next = -1;
    int least = distanceLimit;
    for (int i = 0; i < static_cast<int>(labels.size()); ++i) {
        if (labels[i].state == 1 && labels[i].distance < least) {
            least = labels[i].distance;
            next = i;
        }
    }
    return next;
}

// Both searches settle nodes in the same order and stop once the target is current.
template <class Search>
int runSearch(Search& search)
{
    for (SearchLabel& label : search.labels)
        label = {-1, unreachedDistance, -1};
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

// Truncation toward zero; a candidate only replaces a larger stored distance,
// so it is below INT_MAX, and the cast is kept defined for huge negative weights.
int truncateDistance(double candidate)
{
    return candidate > static_cast<double>(INT_MIN) - 1.0 ? static_cast<int>(candidate) : INT_MIN;
}

}  // namespace

HopSearch::HopSearch(int source, int target, int nodeCount, const WeightMatrix& matrix)
    : weights(matrix), nodeCount(nodeCount), source(source), target(target), labels(nodeCount)
{
}

int HopSearch::findTarget() { return run(); }

int HopSearch::run() { return runSearch(*this); }

int HopSearch::selectNext() const { return nearestReached(labels); }

void HopSearch::relax(int node)
{
    labels[node].state = 2;
    const double* row = weights[node];
    const int nextDistance = labels[node].distance + 1;
    for (int i = 0; i < nodeCount; ++i) {
        if (isLink(row[i]) && labels[i].state == -1)
            labels[i] = {node, nextDistance, 1};
    }
}

CostSearch::CostSearch(int source, int target, int nodeCount, const WeightMatrix& matrix)
    : weights(matrix), nodeCount(nodeCount), source(source), target(target), labels(nodeCount)
{
}

int CostSearch::targetDistance()
{
    const int reached = run();
    return reached < 0 ? -1 : labels[reached].distance;
}

int CostSearch::run() { return runSearch(*this); }

int CostSearch::selectNext() const { return nearestReached(labels); }

void CostSearch::relax(int node)
{
    labels[node].state = 2;
    const double* row = weights[node];
    const double base = labels[node].distance;
    for (int i = 0; i < nodeCount; ++i) {
        if (!isLink(row[i]) || labels[i].state == 2)
            continue;
        const double candidate = base + row[i];
        if (static_cast<double>(labels[i].distance) > candidate)
            labels[i] = {node, truncateDistance(candidate), 1};
    }
}
