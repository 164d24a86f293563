#pragma once

#include <cstdint>
#include <map>
#include <optional>
#include <unordered_map>
#include <vector>

#include "study/group_study.h"

// How a ratio spreads over the groups of one size.
struct RatioSpread {
    double lowerQuartile = 0.0;
    double median = 0.0;
    double upperQuartile = 0.0;
    double percentile90 = 0.0;
    double percentile10 = 0.0;
    double mean = 0.0;
};

// One size and tree over its groups: cost / best cost, where best is the
// cheapest tree built for the group (the exact Steiner tree wherever it was
// built, the cheapest of the others above its limit), and max delay / spt
// max delay; the medians of the tree's cost and link count. A ratio is
// empty when nothing divides it (no other tree built, or no spt).
struct SummaryRow {
    int size = 0;
    TreeKind tree = TreeKind::Shared;
    int groups = 0;
    std::optional<RatioSpread> costRatio;
    std::optional<RatioSpread> delayRatio;
    double medianCost = 0.0;
    double medianLinks = 0.0;
};

enum class Ratio { Cost, Delay };

// What the summary keeps of one group's tree: 12 bytes, a NaN where a
// ratio has no divisor. Floats carry seven digits, more than the summary
// prints.
struct TreeSample {
    float costRatio;
    float delayRatio;
    float cost;
};
static_assert(sizeof(TreeSample) == 12);

// The summary of a study, gathered group by group: one TreeSample per group
// and tree, and per size and tree a count of each link count seen (as many
// entries as there are distinct link counts, whatever the groups).
class StudySummary {
public:
    StudySummary(std::vector<int> sizes, const TreeSelection& trees);

    // Room for this many groups of each size, so that adding them never
    // holds two copies of a series; steiner only up to exactLimit members.
    void reserve(std::int64_t groupsPerSize, int exactLimit);

    // A group of a size of the plan.
    void add(const GroupOutcome& outcome);
    // Moves the other summary's samples (same sizes and trees) in after these.
    void append(StudySummary&& other);

    // Rows by size (in the plan's order), then tree, for the trees computed.
    // Sorts the samples in place, column by column: no copy of them.
    std::vector<SummaryRow> rows();
    // A tree's ratios over all sizes, sorted ascending, the NaNs left out.
    std::vector<float> sortedRatios(TreeKind kind, Ratio ratio) const;

    const std::vector<int>& sizes() const { return sizeList; }
    const TreeSelection& trees() const { return selection; }

private:
    std::vector<TreeSample>& series(int sizeIndex, TreeKind kind)
    {
        return samples[static_cast<std::size_t>(sizeIndex) * treeKindCount + treeIndex(kind)];
    }

    std::vector<int> sizeList;
    TreeSelection selection;
    std::unordered_map<int, int> sizeIndex;
    std::vector<std::vector<TreeSample>> samples;  // by size index, then TreeKind
    std::vector<std::map<int, std::int64_t>> linkCounts;  // the same way: link count -> trees
};

// The summary of a finished list of outcomes.
std::vector<SummaryRow> summarizeStudy(const std::vector<GroupOutcome>& outcomes, const StudyPlan& plan);
