#pragma once

#include <ostream>
#include <string>
#include <string_view>
#include <vector>

#include "study/group_study.h"
#include "study/link_load.h"

// The CSV of a study: the header
//   network,size,group,tree,members,source,cost,links,max_delay,mean_delay
// then one row per group and selected tree, trees in the order shared, spt,
// approx, steiner. network is the topology's file name without folder and
// extension (quoted where it holds a comma, a quote or a line end); members
// are the 1-based node numbers in draw order, separated by spaces; source
// is the shared tree's source for every tree of the group. Numbers are
// written in fixed notation, in the fewest digits that read back as the
// same double. A steiner row of a group too large for the exact tree
// leaves cost, links and the delays empty; the summary's cost ratios then
// divide by the best tree built for the group, the least cost of its rows.
void writeStudyCsvHeader(std::ostream& out);
void writeStudyRows(std::ostream& out, std::string_view network, const GroupOutcome& outcome,
                    const TreeSelection& trees);

// The header and the rows of the outcomes of one network.
void writeStudyCsv(std::ostream& out, std::string_view network, const std::vector<GroupOutcome>& outcomes,
                   const TreeSelection& trees);

// The link load CSV: the header
//   network,link_from,link_to,weight,shared,spt,approx,steiner
// then one row per link (1-based ends, in the network's order), the number
// of trees of each kind that use it, empty for a kind not built.
void writeLinkLoadHeader(std::ostream& out);
void writeLinkLoadRows(std::ostream& out, std::string_view network, const std::vector<TopologyLink>& links,
                       const LinkLoad& load, const TreeSelection& trees);

// A topology's name in the network column: its file name less folder and extension.
std::string networkName(const std::string& fileName);
