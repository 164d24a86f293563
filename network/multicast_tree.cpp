#include <algorithm>
#include <cstdlib>
#include <new>
#include <stdexcept>

#include "network/graph.h"
#include "network/path_search.h"
#include "network/report_format.h"

int multicastRunCount = 0;

namespace {

bool isMember(const std::vector<int>& group, int node)
{
    return std::find(group.begin(), group.end(), node) != group.end();
}

// Every member reachable from the first one over the working matrix?
bool groupConnected(const std::vector<int>& group, int nodeCount, const WeightMatrix& working)
{
    for (std::size_t m = 1; m < group.size(); ++m) {
        if (HopSearch(group[0], group[m], nodeCount, working).findTarget() < 0)
            return false;
    }
    return true;
}

// Drops every work-list edge that no path between two members needs.
void pruneToGroup(std::vector<Edge>& work, const std::vector<int>& group, int nodeCount, WeightMatrix& working)
{
    for (Edge& edge : work) {
        const int a = edge.getFrom();
        const int b = edge.getTo();
        if (a < 0)
            continue;  // an unfilled entry of a spanning forest
        if (isMember(group, a) && isMember(group, b))
            continue;
        working[a][b] = 0.0;
        working[b][a] = 0.0;
        if (groupConnected(group, nodeCount, working)) {
            edge.setWeight(-1.0);
        } else {
            working[a][b] = edge.getWeight();
            working[b][a] = edge.getWeight();
        }
    }
}

// The member whose farthest fellow member is nearest; the first drawn wins ties.
int leastEccentricMember(const std::vector<int>& group, int nodeCount, const WeightMatrix& working)
{
    double best = 999999.0;
    int source = 0;
    for (int g : group) {
        int eccentricity = 0;
        for (int h : group)
            eccentricity = std::max(eccentricity, CostSearch(g, h, nodeCount, working).targetDistance());
        if (eccentricity < best) {
            best = eccentricity;
            source = g;
        }
    }
    return source;
}

}  // namespace

std::vector<int> Graph::pickGroup(int k)
{
    // Fewer nodes than members: no group of distinct nodes exists, and drawing would never end.
    if (k < 1 || nodeCount < k)
        return {};
    std::vector<int> group;
    try {
        group.assign(static_cast<std::size_t>(k), -1);
    } catch (const std::bad_alloc&) {
        return {};
    }
    for (int i = 0; i < k; ++i) {
        do {
            group[i] = std::rand() % nodeCount;
        } while (std::find(group.begin(), group.begin() + i, group[i]) != group.begin() + i);
    }
    return group;
}

WeightMatrix Graph::copyTreeWeights() const { return treeWeights; }

void Graph::buildMulticastTree(GroupResult& result, std::span<int> treeFrom, std::span<int> treeTo)
{
    ++multicastRunCount;
    try {
        const int k = std::rand() % 6 + 6;
        const std::vector<int> group = pickGroup(k);
        if (group.empty())
            throw "error\n";

        std::vector<Edge> work(treeEdges.rbegin(), treeEdges.rend());
        WeightMatrix working = copyTreeWeights();
        pruneToGroup(work, group, nodeCount, working);
        const int source = leastEccentricMember(group, nodeCount, working);
        result.source = source;

        ReportFile report(name + "_broadcast" + static_cast<char>('0' + multicastRunCount) + ".txt");
        report.writeLine(std::to_string(k) + "  nodes are selected for multicast group:");
        std::string memberLine;
        for (int i = 0; i < k; ++i) {
            memberLine += std::to_string(group[i] + 1) + ' ';
            if (i < GroupResult::memberCapacity)
                result.members[i] = group[i];
        }
        report.writeLine(memberLine);
        result.memberCount = std::min(k, GroupResult::memberCapacity);
        report.writeLine("SourceNode: " + std::to_string(source + 1));

        // No count may promise more slots than the caller's arrays hold.
        const std::size_t storable = std::min(treeFrom.size(), treeTo.size());
        result.edgeSlotCount = static_cast<int>(std::min(static_cast<std::size_t>(nodeCount - 1), storable));
        for (std::size_t r = 0; r < work.size(); ++r) {
            const Edge& edge = work[r];
            if (!(edge.getWeight() > 0.0))
                continue;
            report.writeLine(formatEdgeLine(edge.getFrom(), edge.getTo(), edge.getWeight()));
            if (r < storable) {
                treeFrom[r] = edge.getFrom();
                treeTo[r] = edge.getTo();
            }
        }
    } catch (...) {
        // A failed run changes nothing more; the runs after it go on.
    }
}
