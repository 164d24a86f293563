#pragma once

#include <ostream>
#include <vector>

#include "study/group_study.h"

// The CSV of a study: the header
//   size,group,tree,members,source,cost,links,max_delay,mean_delay
// then one row per group and selected tree, trees in the order shared, spt,
// approx, steiner. members are the 1-based node numbers in draw order,
// separated by spaces; source is the shared tree's source for every tree of
// the group. Numbers are written in fixed notation, in the fewest digits that
// read back as the same double. A steiner row of a group too large for the exact tree
// leaves cost, links and the delays empty.
void writeStudyCsv(std::ostream& out, const std::vector<GroupOutcome>& outcomes, const TreeSelection& trees);
