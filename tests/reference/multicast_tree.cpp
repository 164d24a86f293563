#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <new>
#include <stdexcept>
#include <system_error>

#include "network/eccentricity.h"
#include "network/node_draw.h"
#include "tests/reference/graph.h"
#include "tests/reference/path_search.h"
#include "tests/reference/report_file.h"

int multicastRunCount = 0;

namespace {

bool isMember(const std::vector<int>& group, int node)
{
    return std::find(group.begin(), group.end(), node) != group.end();
}

// Does node reach a member over the working matrix (a member reaches itself)?
bool reachesMember(int node, const std::vector<int>& group, int nodeCount, const WeightMatrix& working)
{
    for (int m : group) {
        if (HopSearch(node, m, nodeCount, working).findTarget() >= 0)
            return true;
    }
    return false;
}

// Drops every work-list edge that no path between two members needs: with
// the edge taken out, one of its ends no longer reaches any member. For a
// group in one tree that leaves the smallest subtree holding the group; a
// group across several trees keeps in each what that tree's members need.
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
        if (reachesMember(a, group, nodeCount, working) && reachesMember(b, group, nodeCount, working)) {
            working[a][b] = edge.getWeight();
            working[b][a] = edge.getWeight();
        } else {
            edge.setWeight(-1.0);
        }
    }
}

// The member that reaches the most fellow members, then the one whose
// farthest reached fellow member is nearest by exact distance; the first
// drawn wins ties, eccentricities within a relative 1e-9 being equal.
int chooseSourceMember(const std::vector<int>& group, int nodeCount, const WeightMatrix& working)
{
    int source = 0;
    int bestReached = -1;
    double bestEccentricity = 0.0;
    for (int g : group) {
        int reached = 0;
        double eccentricity = 0.0;
        for (int h : group) {
            if (h != g && HopSearch(g, h, nodeCount, working).findTarget() >= 0)
                ++reached;
            eccentricity = std::max(eccentricity, CostSearch(g, h, nodeCount, working).targetDistance());
        }
        if (reached > bestReached || (reached == bestReached && clearlyNearer(eccentricity, bestEccentricity))) {
            bestReached = reached;
            bestEccentricity = eccentricity;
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
            group[i] = drawNode(nodeCount, [] { return std::rand(); }, static_cast<std::uint64_t>(RAND_MAX));
        } while (std::find(group.begin(), group.begin() + i, group[i]) != group.begin() + i);
    }
    return group;
}

WeightMatrix Graph::copyTreeWeights() const { return treeWeights; }

void Graph::buildMulticastTree(GroupResult& result, std::span<int> treeFrom, std::span<int> treeTo)
{
    ++multicastRunCount;
    try {
        const std::string reportName = name + "_broadcast" + static_cast<char>('0' + multicastRunCount) + ".txt";
        const int k = std::rand() % 6 + 6;
        const std::vector<int> group = pickGroup(k);
        if (group.empty()) {
            // No report of this number may pass for this start's.
            std::error_code ignored;
            std::filesystem::remove(reportName, ignored);
            throw "error\n";
        }

        std::vector<Edge> work(treeEdges.rbegin(), treeEdges.rend());
        WeightMatrix working = copyTreeWeights();
        pruneToGroup(work, group, nodeCount, working);
        const int source = chooseSourceMember(group, nodeCount, working);
        result.source = source;

        ReportFile report(reportName);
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
