#include "study/study_summary.h"

#include <algorithm>

#include "study/quantiles.h"

namespace {

std::optional<RatioSpread> spreadOf(std::vector<double> ratios)
{
    if (ratios.empty())
        return std::nullopt;
    std::sort(ratios.begin(), ratios.end());
    return RatioSpread{quantile(ratios, 0.25), quantile(ratios, 0.5), quantile(ratios, 0.75), quantile(ratios, 0.9)};
}

}  // namespace

std::vector<SummaryRow> summarizeStudy(const std::vector<GroupOutcome>& outcomes, const StudyPlan& plan)
{
    std::vector<SummaryRow> rows;
    for (int size : plan.sizes) {
        for (TreeKind kind : allTreeKinds) {
            if (!plan.trees[treeIndex(kind)])
                continue;
            SummaryRow row;
            row.size = size;
            row.tree = kind;
            std::vector<double> costRatios;
            std::vector<double> delayRatios;
            for (const GroupOutcome& outcome : outcomes) {
                const auto& tree = outcome.trees[treeIndex(kind)];
                if (outcome.size != size || !tree)
                    continue;
                ++row.groups;
                const auto& steiner = outcome.trees[treeIndex(TreeKind::Steiner)];
                const auto& spt = outcome.trees[treeIndex(TreeKind::ShortestPath)];
                if (steiner && steiner->cost > 0.0)
                    costRatios.push_back(tree->cost / steiner->cost);
                if (spt && spt->maxDelay > 0.0)
                    delayRatios.push_back(tree->maxDelay / spt->maxDelay);
            }
            row.costRatio = spreadOf(std::move(costRatios));
            row.delayRatio = spreadOf(std::move(delayRatios));
            rows.push_back(row);
        }
    }
    return rows;
}
