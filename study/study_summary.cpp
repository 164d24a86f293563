/*
 * Gathers the cost and delay ratios of a study's trees by group size and tree kind and condenses
 * them into rows of quantiles, means and medians. add turns an outcome into one sample and one
 * link count per tree built, append merges another summary, and rows sorts each series and reads
 * the figures off. Samples and link counts share one flat index, the size's position times
 * treeKindCount plus the kind. Since rows reorders the samples, their position says nothing about
 * which group they came from.
 */
#include "study/study_summary.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <new>
#include <stdexcept>
#include <string>


namespace {

// Marks a ratio without a divisor; sortBy and sortedRatios filter it out with isnan.
constexpr float none = std::numeric_limits<float>::quiet_NaN();

// The quantile of a column of samples sorted by it, as quantile() has it.
template <class Column>
double columnQuantile(const std::vector<TreeSample>& sorted, std::size_t count, Column column, double p)
{
    // Works with count and not sorted.size(), because the NaNs lie behind the first count samples.
    // count must be at least 1.
    const double position = p * static_cast<double>(count - 1);
    const std::size_t below = static_cast<std::size_t>(std::floor(position));
    const double low = sorted[below].*column;
    if (below + 1 >= count)
        return low;
    const double fraction = position - static_cast<double>(below);
    return low + fraction * (static_cast<double>(sorted[below + 1].*column) - low);
}

// Sorts the samples by the column, the NaNs last; returns how many are numbers.
template <class Column>
std::size_t sortBy(std::vector<TreeSample>& samples, Column column)
{
    // The NaNs have to go first: they compare false with everything, which breaks the ordering
    // std::sort requires.
    const auto numbers = std::partition(samples.begin(), samples.end(),
                                        [&](const TreeSample& sample) { return !std::isnan(sample.*column); });
    std::sort(samples.begin(), numbers,
              [&](const TreeSample& a, const TreeSample& b) { return a.*column < b.*column; });
    return static_cast<std::size_t>(numbers - samples.begin());
}

template <class Column>
std::optional<RatioSpread> spreadOf(std::vector<TreeSample>& samples, Column column)
{
    const std::size_t count = sortBy(samples, column);
    if (count == 0)
        return std::nullopt;
    double sum = 0.0;
    for (std::size_t i = 0; i < count; ++i)
        sum += samples[i].*column;
    auto at = [&](double p) { return columnQuantile(samples, count, column, p); };
    // The values follow the order of RatioSpread's fields, where the 90th percentile comes before
    // the 10th.
    return RatioSpread{at(0.25), at(0.5), at(0.75), at(0.9), at(0.1), sum / static_cast<double>(count)};
}

template <class Column>
double medianOf(std::vector<TreeSample>& samples, Column column)
{
    const std::size_t count = sortBy(samples, column);
    // No samples give 0, whereas spreadOf gives an empty result.
    return count == 0 ? 0.0 : columnQuantile(samples, count, column, 0.5);
}

// The median of values given as value -> how many times, interpolated as quantile() does.
double medianOfCounts(const std::map<int, std::int64_t>& counts)
{
    std::int64_t total = 0;
    for (const auto& entry : counts)
        total += entry.second;
    if (total == 0)
        return 0.0;
    // Two trees with 2 links and two with 5 make total 4 and below 1. After value 2, seen is 2,
    // which sets low but is not above 2; after value 5, seen is 4 and the result is (2 + 5) / 2 =
    // 3.5. For an odd total both tests pass at the same value, which is then returned itself.
    const std::int64_t below = (total - 1) / 2;  // order statistics below and, for an even total, below + 1
    std::optional<int> low;
    std::int64_t seen = 0;
    for (const auto& [value, count] : counts) {
        seen += count;
        if (!low && seen > below)
            low = value;
        if (low && seen > below + (total % 2 == 0 ? 1 : 0))
            return (static_cast<double>(*low) + value) / 2.0;
    }
    return *low;
}

}  // namespace

// sizes has been moved from by the time the arrays are sized, so they use sizeList. That works
// because sizeList is declared before them and members are initialized in that order.
StudySummary::StudySummary(std::vector<int> sizes, const TreeSelection& trees)
    : sizeList(std::move(sizes)),
      selection(trees),
      samples(sizeList.size() * treeKindCount),
      linkCounts(sizeList.size() * treeKindCount)
{
    // emplace leaves an existing entry alone, so a size listed twice keeps its first position.
    for (std::size_t i = 0; i < sizeList.size(); ++i)
        sizeIndex.emplace(sizeList[i], static_cast<int>(i));
}

void StudySummary::reserve(std::int64_t groupsPerSize, int exactLimit)
{
    try {
        for (std::size_t s = 0; s < sizeList.size(); ++s) {
            for (TreeKind kind : allTreeKinds) {
                if (selection[treeIndex(kind)] && (kind != TreeKind::Steiner || sizeList[s] <= exactLimit))
                    samples[s * treeKindCount + treeIndex(kind)].reserve(static_cast<std::size_t>(groupsPerSize));
            }
        }
    } catch (const std::bad_alloc&) {
        // Counts the series that would have been reserved, each condition adding 0 or 1. A million
        // groups in 12 series of 12-byte samples are reported as 137 MiB.
        std::int64_t all = 0;
        for (int size : sizeList)
            for (TreeKind kind : allTreeKinds)
                all += selection[treeIndex(kind)] && (kind != TreeKind::Steiner || size <= exactLimit);
        throw std::runtime_error("not enough memory for the summary: " + std::to_string(groupsPerSize) +
                                 " groups per size and tree take " +
                                 std::to_string(groupsPerSize * all * static_cast<std::int64_t>(sizeof(TreeSample)) /
                                                (1024 * 1024)) +
                                 " MiB (" + std::to_string(sizeof(TreeSample)) + " bytes each); fewer --groups, --sizes or --trees need less");
    }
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
    // The exact tree is the divisor wherever it was built, even if rounding makes another cost
    // compare lower.
    if (steiner)
        best = steiner->cost;
    for (TreeKind kind : allTreeKinds) {
        const auto& tree = outcome.trees[treeIndex(kind)];
        if (!tree)
            continue;
        TreeSample sample{none, none, static_cast<float>(tree->cost)};
        // A single tree that is not the exact one would only be compared with itself, so its ratio
        // stays NaN. Two trees of cost 10 and 12 without an exact one get 1 and 1.2.
        if ((steiner || built > 1) && best > 0.0)
            sample.costRatio = static_cast<float>(tree->cost / best);
        // The ratio also stays NaN when the shortest-path tree's largest delay is zero.
        if (spt && spt->maxDelay > 0.0)
            sample.delayRatio = static_cast<float>(tree->maxDelay / spt->maxDelay);
        series(found->second, kind).push_back(sample);
        ++linkCounts[static_cast<std::size_t>(found->second) * treeKindCount + treeIndex(kind)][tree->links];
    }
}

void StudySummary::append(StudySummary&& other)
{
    // The series are merged by index, so the sizes must agree in their order too.
    if (other.sizeList != sizeList || other.selection != selection)
        throw std::invalid_argument("summaries of different plans");
    for (std::size_t i = 0; i < samples.size(); ++i) {
        samples[i].insert(samples[i].end(), other.samples[i].begin(), other.samples[i].end());
        // Frees each series once it is copied, so the two summaries are not held twice in full;
        // clear() would keep the memory.
        std::vector<TreeSample>().swap(other.samples[i]);
        for (const auto& [links, trees] : other.linkCounts[i])
            linkCounts[i][links] += trees;
        other.linkCounts[i].clear();
    }
}

std::vector<SummaryRow> StudySummary::rows()
{
    std::vector<SummaryRow> rows;
    for (std::size_t s = 0; s < sizeList.size(); ++s) {
        for (TreeKind kind : allTreeKinds) {
            if (!selection[treeIndex(kind)])
                continue;
            std::vector<TreeSample>& groups = samples[s * treeKindCount + treeIndex(kind)];
            SummaryRow row;
            row.size = sizeList[s];
            row.tree = kind;
            // Counts every tree built, including those whose ratios are NaN, so the spreads may
            // rest on fewer groups.
            row.groups = static_cast<int>(groups.size());
            // Each of these three calls sorts the same series anew by its own column and counts
            // that column's numbers for itself.
            row.costRatio = spreadOf(groups, &TreeSample::costRatio);
            row.delayRatio = spreadOf(groups, &TreeSample::delayRatio);
            row.medianCost = medianOf(groups, &TreeSample::cost);
            row.medianLinks = medianOfCounts(linkCounts[s * treeKindCount + treeIndex(kind)]);
            rows.push_back(row);
        }
    }
    return rows;
}

std::vector<float> StudySummary::sortedRatios(TreeKind kind, Ratio ratio) const
{
    std::vector<float> ratios;
    for (std::size_t s = 0; s < sizeList.size(); ++s) {
        // Copies the values out, so the samples keep their order here. A kind that was not
        // computed gives an empty list.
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
