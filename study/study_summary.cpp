#include "study/study_summary.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <stdexcept>
#include <string>

#include "study/quantiles.h"

namespace {

constexpr float none = std::numeric_limits<float>::quiet_NaN();

std::optional<RatioSpread> spreadOf(std::vector<double>& ratios)
{
    if (ratios.empty())
        return std::nullopt;
    std::sort(ratios.begin(), ratios.end());
    double sum = 0.0;
    for (double ratio : ratios)
        sum += ratio;
    return RatioSpread{quantile(ratios, 0.25), quantile(ratios, 0.5), quantile(ratios, 0.75),
                       quantile(ratios, 0.9),  quantile(ratios, 0.1), sum / static_cast<double>(ratios.size())};
}

double medianOf(std::vector<double>& values)
{
    if (values.empty())
        return 0.0;
    std::sort(values.begin(), values.end());
    return quantile(values, 0.5);
}

}  // namespace

StudySummary::StudySummary(std::vector<int> sizes, const TreeSelection& trees)
    : sizeList(std::move(sizes)), selection(trees), samples(sizeList.size() * treeKindCount)
{
    for (std::size_t i = 0; i < sizeList.size(); ++i)
        sizeIndex.emplace(sizeList[i], static_cast<int>(i));
}

void StudySummary::add(const GroupOutcome& outcome)
{
    const auto found = sizeIndex.find(outcome.size);
    if (found == sizeIndex.end())
        throw std::invalid_argument("a group of " + std::to_string(outcome.size) + " members is not in the plan");
    const auto& steiner = outcome.trees[treeIndex(TreeKind::Steiner)];
    const auto& spt = outcome.trees[treeIndex(TreeKind::ShortestPath)];
    double best = std::numeric_limits<double>::infinity();
    int built = 0;
    for (const auto& tree : outcome.trees) {
        if (tree) {
            best = std::min(best, tree->cost);
            ++built;
        }
    }
    if (steiner)
        best = steiner->cost;
    for (TreeKind kind : allTreeKinds) {
        const auto& tree = outcome.trees[treeIndex(kind)];
        if (!tree)
            continue;
        TreeSample sample{none, none, static_cast<float>(tree->cost), static_cast<float>(tree->links)};
        if ((steiner || built > 1) && best > 0.0)
            sample.costRatio = static_cast<float>(tree->cost / best);
        if (spt && spt->maxDelay > 0.0)
            sample.delayRatio = static_cast<float>(tree->maxDelay / spt->maxDelay);
        series(found->second, kind).push_back(sample);
    }
}

void StudySummary::append(StudySummary&& other)
{
    if (other.sizeList != sizeList || other.selection != selection)
        throw std::invalid_argument("summaries of different plans");
    for (std::size_t i = 0; i < samples.size(); ++i) {
        samples[i].insert(samples[i].end(), other.samples[i].begin(), other.samples[i].end());
        std::vector<TreeSample>().swap(other.samples[i]);
    }
}

std::vector<SummaryRow> StudySummary::rows() const
{
    std::vector<SummaryRow> rows;
    std::vector<double> costRatios, delayRatios, costs, links;
    for (std::size_t s = 0; s < sizeList.size(); ++s) {
        for (TreeKind kind : allTreeKinds) {
            if (!selection[treeIndex(kind)])
                continue;
            const std::vector<TreeSample>& groups = samples[s * treeKindCount + treeIndex(kind)];
            costRatios.clear();
            delayRatios.clear();
            costs.clear();
            links.clear();
            for (const TreeSample& sample : groups) {
                if (!std::isnan(sample.costRatio))
                    costRatios.push_back(sample.costRatio);
                if (!std::isnan(sample.delayRatio))
                    delayRatios.push_back(sample.delayRatio);
                costs.push_back(sample.cost);
                links.push_back(sample.links);
            }
            SummaryRow row;
            row.size = sizeList[s];
            row.tree = kind;
            row.groups = static_cast<int>(groups.size());
            row.costRatio = spreadOf(costRatios);
            row.delayRatio = spreadOf(delayRatios);
            row.medianCost = medianOf(costs);
            row.medianLinks = medianOf(links);
            rows.push_back(row);
        }
    }
    return rows;
}

std::vector<float> StudySummary::sortedRatios(TreeKind kind, Ratio ratio) const
{
    std::vector<float> ratios;
    for (std::size_t s = 0; s < sizeList.size(); ++s) {
        for (const TreeSample& sample : samples[s * treeKindCount + treeIndex(kind)]) {
            const float value = ratio == Ratio::Cost ? sample.costRatio : sample.delayRatio;
            if (!std::isnan(value))
                ratios.push_back(value);
        }
    }
    std::sort(ratios.begin(), ratios.end());
    return ratios;
}

std::vector<SummaryRow> summarizeStudy(const std::vector<GroupOutcome>& outcomes, const StudyPlan& plan)
{
    StudySummary summary(plan.sizes, plan.trees);
    for (const GroupOutcome& outcome : outcomes)
        summary.add(outcome);
    return summary.rows();
}
