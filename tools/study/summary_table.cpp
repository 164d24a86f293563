/*
 * Formats study results as fixed-width text on the stream the caller passes. printSummaryTable
 * writes two header lines, a line per row and then the notes that the plan calls for. It takes its
 * two ratio blocks from ratioColumns and the sizes in its note from sizeList. printLinkLoadSummary
 * is a separate table with a line per selected tree kind. Column widths in the header texts and
 * the format strings have to change together, or the columns drift apart.
 */
#include "tools/study/summary_table.h"

#include <cstdio>
#include <string>

#include "study/exact_steiner_tree.h"

namespace {

// Both branches give four fields of eight characters with a blank between, 35 in all, so a missing
// spread keeps the later columns in place.
std::string ratioColumns(const std::optional<RatioSpread>& spread)
{
    char text[80];
    if (spread)
        std::snprintf(text, sizeof text, "%8.3f %8.3f %8.3f %8.3f", spread->median, spread->percentile90,
                      spread->percentile10, spread->mean);
    else
        std::snprintf(text, sizeof text, "%8s %8s %8s %8s", "-", "-", "-", "-");
    return text;
}

std::string sizeList(const std::vector<int>& sizes)
{
    // The separator goes in front of each size but the first: 16, 32 gives "16, 32", and no sizes
    // give an empty text.
    std::string list;
    for (int size : sizes)
        list += (list.empty() ? "" : ", ") + std::to_string(size);
    return list;
}

}  // namespace

void printSummaryTable(std::ostream& out, const std::vector<SummaryRow>& rows, const StudyPlan& plan)
{
    out << "                            cost / best cost                  max delay / spt max delay          "
           "median\n";
    out << "size  tree      groups   median   90th %   10th %     mean     median   90th %   10th %     mean  "
           "      cost  links\n";
    char line[200];
    for (const SummaryRow& row : rows) {
        char medians[40];
        if (row.groups > 0)
            std::snprintf(medians, sizeof medians, "%10.1f %6.1f", row.medianCost, row.medianLinks);
        else
            std::snprintf(medians, sizeof medians, "%10s %6s", "-", "-");
        // The std::string copy gives %s a null-terminated text; it lives until the call ends.
        std::snprintf(line, sizeof line, "%4d  %-8s %7d %s   %s %s\n", row.size,
                      std::string(treeName(row.tree)).c_str(), row.groups, ratioColumns(row.costRatio).c_str(),
                      ratioColumns(row.delayRatio).c_str(), medians);
        out << line;
    }

    // The smaller of the two limits decides. With a result of 8 and plan sizes 4, 8 and 16, just
    // 16 lands in beyondLimit and the note says "for size 16".
    const int exactLimit = std::min(plan.exactLimit, exactSteinerLargestGroup);
    std::vector<int> beyondLimit;
    for (int size : plan.sizes)
        if (size > exactLimit)
            beyondLimit.push_back(size);
    if (!plan.trees[treeIndex(TreeKind::Steiner)]) {
        out << "\nBest cost: the cheapest tree built for the group (--trees leaves out the exact Steiner tree).\n";
    } else if (!beyondLimit.empty()) {
        out << "\nBest cost: the exact Steiner tree's, for groups of up to " << exactLimit
            << " members; for size" << (beyondLimit.size() > 1 ? "s " : " ") << sizeList(beyondLimit)
            << " the cheapest tree built for the group, and the steiner rows are empty (its work grows with 3^k).\n";
    }
    if (!plan.trees[treeIndex(TreeKind::ShortestPath)])
        out << "\nNo delay ratios: they divide by the shortest-path tree's max delay, and --trees leaves out spt.\n";
}

void printLinkLoadSummary(std::ostream& out, const LinkLoadFigures& figures, const TreeSelection& trees)
{
    out << "\nlink load  most trees on one link   links unused\n";
    char line[120];
    for (TreeKind kind : allTreeKinds) {
        if (!trees[treeIndex(kind)])
            continue;
        // 25 unused links of 200 give 12.5; without links the share is 0.0 instead of a division
        // by zero.
        const double share = figures.links > 0 ? 100.0 * static_cast<double>(figures.unloaded[treeIndex(kind)]) /
                                                     static_cast<double>(figures.links)
                                               : 0.0;
        std::snprintf(line, sizeof line, "%-9s  %20lld   %11.1f %%\n", std::string(treeName(kind)).c_str(),
                      static_cast<long long>(figures.largest[treeIndex(kind)]), share);
        out << line;
    }
}
