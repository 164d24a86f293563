#pragma once

#include <array>
#include <atomic>
#include <cstdint>
#include <functional>
#include <optional>
#include <vector>

#include "network/spanning_forest.h"
#include "study/dijkstra_search.h"
#include "study/exact_steiner_tree.h"
#include "study/group_draw.h"
#include "study/link_graph.h"
#include "study/shared_tree.h"
#include "study/tree_kind.h"
#include "study/tree_measure.h"

// What a worker reuses from group to group: the search over the network's
// graph and the exact Steiner tree's tables.
struct TreeWorkspace {
    explicit TreeWorkspace(const LinkGraph& graph) : search(graph) {}
    DijkstraSearch search;
    ExactSteinerTables steinerTables;
};

// The trees of one group, their links kept: what the tests look at.
struct GroupTrees {
    std::vector<int> members;  // draw order
    int source = -1;           // the shared tree's source, for every tree
    std::array<std::optional<std::vector<TopologyLink>>, 4> trees;  // by TreeKind; empty where not asked for
};

// One group of a study as the CSV records it.
struct GroupOutcome {
    int size = 0;
    int group = 0;  // 1-based within its size
    std::vector<int> members;
    int source = -1;
    std::array<std::optional<TreeMeasure>, 4> trees;  // by TreeKind; empty where not computed
    std::array<std::vector<TopologyLink>, 4> links;   // by TreeKind; only when the plan keeps them
};

struct StudyPlan {
    std::vector<int> sizes;
    int groupsPerSize = 1000;
    std::uint64_t seed = 1;
    int threads = 1;
    TreeSelection trees{true, true, true, true};
    int exactLimit = exactSteinerMemberLimit;  // the exact Steiner tree for groups up to this size (at most 16)
    bool keepLinks = false;                    // outcomes carry their trees' links
    // The memory the system has available now, for the exact Steiner
    // tables (ExactSteinerTables::memoryAvailable); unset: not known.
    std::function<std::size_t()> memoryAvailable;
};

// The threads runStudy starts for a plan of this many groups: the plan's
// count, but no more than one per group, and at least one.
int studyThreads(const StudyPlan& plan, std::int64_t groups);

// A network prepared for the study: its link graph, minimum spanning forest
// and connected parts, shared read-only by every thread.
class StudyNetwork {
public:
    explicit StudyNetwork(const Topology& topology);

    int nodeCount() const { return graph.nodeCount; }
    int largestPart() const { return draws.largestPart(); }

    // The group of this size and number (1-based) for the seed.
    std::vector<int> drawGroup(std::uint64_t seed, int size, int group) const;

    // The selected trees of a group (members in one part). The exact Steiner
    // tree is left out for more than exactLimit members (at most
    // exactSteinerLargestGroup). The workspace must be over this network's graph.
    GroupTrees buildTrees(std::span<const int> members, const TreeSelection& trees, TreeWorkspace& workspace,
                          int exactLimit = exactSteinerMemberLimit) const;

    const LinkGraph graph;
    const SpanningForest forest;

private:
    GroupDraw draws;
};

using StudyProgress = std::function<void(std::int64_t, std::int64_t)>;

// Every group of the plan, ordered by size (as listed), then group number,
// handed to consume one at a time in that order on the calling thread as
// the workers finish them. The workers run at most a bounded window of
// groups ahead of the group consume waits for, so memory follows the thread
// count, never the number of groups. The results depend on the plan's seed
// only, never on its thread count. progress(done, total) is called on the
// calling thread now and then while the workers run, and once at the end.
// Throws std::invalid_argument when a size is below 1 or no connected part
// holds it; an exception from consume stops the workers and is rethrown.
void runStudy(const StudyNetwork& network, const StudyPlan& plan, const std::function<void(GroupOutcome&&)>& consume,
              const StudyProgress& progress = {});

// All outcomes of runStudy in one vector, for small plans.
std::vector<GroupOutcome> runStudy(const StudyNetwork& network, const StudyPlan& plan,
                                   const StudyProgress& progress = {});
