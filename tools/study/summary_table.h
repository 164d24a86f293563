#pragma once

#include <ostream>
#include <vector>

#include "study/group_study.h"
#include "study/study_summary.h"

// The table on standard output: one line per size and tree with the median
// and 90th percentile of cost / steiner cost and of max delay / spt max
// delay, "-" where a ratio has no divisor, and a note below saying why.
void printSummaryTable(std::ostream& out, const std::vector<SummaryRow>& rows, const StudyPlan& plan);
