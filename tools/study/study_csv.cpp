#include "tools/study/study_csv.h"

#include <charconv>
#include <string>

namespace {

void appendNumber(std::string& line, double value)
{
    char text[128];
    auto result = std::to_chars(text, text + sizeof text, value, std::chars_format::fixed);
    if (result.ec != std::errc())
        result = std::to_chars(text, text + sizeof text, value);
    line.append(text, result.ptr);
}

}  // namespace

void writeStudyCsv(std::ostream& out, const std::vector<GroupOutcome>& outcomes, const TreeSelection& trees)
{
    out << "size,group,tree,members,source,cost,links,max_delay,mean_delay\n";
    std::string line;
    for (const GroupOutcome& outcome : outcomes) {
        std::string group = std::to_string(outcome.size) + ',' + std::to_string(outcome.group) + ',';
        std::string members;
        for (std::size_t i = 0; i < outcome.members.size(); ++i) {
            if (i > 0)
                members += ' ';
            members += std::to_string(outcome.members[i] + 1);
        }
        const std::string source = std::to_string(outcome.source + 1);
        for (TreeKind kind : allTreeKinds) {
            if (!trees[treeIndex(kind)])
                continue;
            line = group;
            line += treeName(kind);
            line += ',' + members + ',' + source + ',';
            if (const auto& measure = outcome.trees[treeIndex(kind)]) {
                appendNumber(line, measure->cost);
                line += ',' + std::to_string(measure->links) + ',';
                appendNumber(line, measure->maxDelay);
                line += ',';
                appendNumber(line, measure->meanDelay);
            } else {
                line += ",,,";
            }
            line += '\n';
            out << line;
        }
    }
}
