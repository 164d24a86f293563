#pragma once

#include <optional>
#include <vector>

#include "study/group_study.h"

// How a ratio spreads over the groups of one size.
struct RatioSpread {
    double lowerQuartile = 0.0;
    double median = 0.0;
    double upperQuartile = 0.0;
    double percentile90 = 0.0;
};

// One size and tree: cost / steiner cost and max delay / spt max delay over
// its groups. A ratio is empty when the tree it divides by was not computed
// (steiner for more than exactSteinerMemberLimit members, or not asked for).
struct SummaryRow {
    int size = 0;
    TreeKind tree = TreeKind::Shared;
    int groups = 0;
    std::optional<RatioSpread> costRatio;
    std::optional<RatioSpread> delayRatio;
};

// Rows by size (in the plan's order), then tree, for the trees computed.
std::vector<SummaryRow> summarizeStudy(const std::vector<GroupOutcome>& outcomes, const StudyPlan& plan);
