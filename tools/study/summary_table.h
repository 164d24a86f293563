#pragma once

#include <cstdint>
#include <ostream>
#include <vector>

#include "study/group_study.h"
#include "study/study_summary.h"

// The table on standard output: one line per size and tree with the
// median, 90th and 10th percentile and mean of cost / best cost and of max
// delay / spt max delay, and the median cost and link count; "-" where a
// ratio has no divisor, and notes below on the divisors.
void printSummaryTable(std::ostream& out, const std::vector<SummaryRow>& rows, const StudyPlan& plan);

// Per tree kind: the largest number of its trees on one link, and the share
// of links that none of them uses.
struct LinkLoadFigures {
    std::array<std::int64_t, 4> largest{};
    std::array<std::int64_t, 4> unloaded{};
    std::int64_t links = 0;
};
void printLinkLoadSummary(std::ostream& out, const LinkLoadFigures& figures, const TreeSelection& trees);
