#pragma once

#include <string>

#include "app/run_result.h"

// What the window asks of a run's groups: a member more or less in one
// group, another kind of tree for it. Each change follows through at once:
// the group's shared tree and source (the engine's, network/multicast_run.h),
// the tree its panel shows, and that run's report, rewritten through the one
// writer (app/run_reports.h). `tree` is the run's index (0 for the first
// multicast tree); an index or a node outside the run changes nothing.

// Adds node to the group of multicast run `tree`, or removes it when it is a
// member already (the members stay in draw order, a new one last). Nothing
// changes, and false is returned, when the run drew no group or the group
// would keep fewer than 2 members. The panel keeps its kind of tree, built
// again for the new group, save the exact Steiner tree when the new group is
// larger than exactSteinerMemberLimit: the panel then shows the shared tree.
bool toggleGroupMember(RunResult& run, int tree, int node);

// The next kind of tree for the group of run `tree`, for the same group and
// source: shared, shortest-path tree, 2-approximation, exact Steiner tree
// (skipped for groups larger than exactSteinerMemberLimit, or when its table
// does not fit in memory), shared again. Members the source cannot reach
// (in another part of the network) are joined within their own part, from
// the part's first member. The exact tree's cost, once computed, is kept for
// the group. False when the run drew no group.
bool cycleTreeKind(RunResult& run, int tree);

// The report of run `tree` as its panel shows it: the shared tree's as the
// engine writes it; another kind's as the same group and source lines and
// then its links, "from - to : weight" with from < to, in ascending order.
std::string shownTreeReportText(const RunResult& run, int tree);
