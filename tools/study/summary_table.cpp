#include "tools/study/summary_table.h"

#include <cstdio>
#include <string>

#include "study/exact_steiner_tree.h"

namespace {

std::string ratioColumns(const std::optional<RatioSpread>& spread)
{
    char text[64];
    if (spread)
        std::snprintf(text, sizeof text, "%8.3f %8.3f", spread->median, spread->percentile90);
    else
        std::snprintf(text, sizeof text, "%8s %8s", "-", "-");
    return text;
}

std::string sizeList(const std::vector<int>& sizes)
{
    std::string list;
    for (int size : sizes)
        list += (list.empty() ? "" : ", ") + std::to_string(size);
    return list;
}

}  // namespace

void printSummaryTable(std::ostream& out, const std::vector<SummaryRow>& rows, const StudyPlan& plan)
{
    out << "                 cost / steiner cost   max delay / spt max delay\n";
    out << "size  tree         median    90th %       median    90th %\n";
    char line[160];
    for (const SummaryRow& row : rows) {
        std::snprintf(line, sizeof line, "%4d  %-8s  %s     %s\n", row.size, std::string(treeName(row.tree)).c_str(),
                      ratioColumns(row.costRatio).c_str(), ratioColumns(row.delayRatio).c_str());
        out << line;
    }

    std::vector<int> beyondLimit;
    for (int size : plan.sizes)
        if (size > plan.exactUpTo)
            beyondLimit.push_back(size);
    if (!plan.trees[treeIndex(TreeKind::Steiner)]) {
        out << "\nNo cost ratios: they divide by the exact Steiner tree's cost, and --trees leaves out steiner.\n";
    } else if (!beyondLimit.empty()) {
        out << "\nNo steiner tree and no cost ratios for size" << (beyondLimit.size() > 1 ? "s " : " ")
            << sizeList(beyondLimit) << ": the exact Steiner tree is computed for groups of up to "
            << plan.exactUpTo << " members (its work grows with 3^k), so those steiner rows are empty.\n";
    }
    if (!plan.trees[treeIndex(TreeKind::ShortestPath)])
        out << "\nNo delay ratios: they divide by the shortest-path tree's max delay, and --trees leaves out spt.\n";
}
