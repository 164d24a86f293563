/*
 * Turns study results into CSV text, building each row as one string before it goes to the stream.
 * The row writers share the quoting of the network name and the number format, and shift node
 * numbers from 0-based to 1-based. Headers are written separately, so a caller can write one
 * header and then the rows of several networks.
 */
#include "tools/study/study_csv.h"

#include <charconv>
#include <filesystem>
#include <string>

namespace {

void appendNumber(std::string& line, double value)
{
    char text[128];
    auto result = std::to_chars(text, text + sizeof text, value, std::chars_format::fixed);
    // The fixed form of a huge or tiny value does not fit in 128 characters: 1e200 needs 201. Such
    // a value is written with an exponent, as 1e+200.
    if (result.ec != std::errc())
        result = std::to_chars(text, text + sizeof text, value);
    line.append(text, result.ptr);
}

// The field as CSV has it: quoted, quotes doubled, where it holds a comma, a quote or a line end.
std::string csvField(std::string_view text)
{
    // A name such as a"b becomes "a""b"; one without special characters is returned unchanged.
    if (text.find_first_of(",\"\r\n") == std::string_view::npos)
        return std::string(text);
    std::string field = "\"";
    for (char c : text) {
        if (c == '"')
            field += '"';
        field += c;
    }
    return field + '"';
}

}  // namespace

std::string networkName(const std::string& fileName)
{
    // stem() drops just the last extension: nets/a.b.txt gives a.b.
    return std::filesystem::path(fileName).stem().string();
}

void writeStudyCsvHeader(std::ostream& out)
{
    out << "network,size,group,tree,members,source,cost,links,max_delay,mean_delay\n";
}

void writeStudyRows(std::ostream& out, std::string_view network, const GroupOutcome& outcome,
                    const TreeSelection& trees)
{
    // The leading columns are the same in every row of the group, so they are built once.
    const std::string group =
        csvField(network) + ',' + std::to_string(outcome.size) + ',' + std::to_string(outcome.group) + ',';
    std::string members;
    for (std::size_t i = 0; i < outcome.members.size(); ++i) {
        if (i > 0)
            members += ' ';
        members += std::to_string(outcome.members[i] + 1);
    }
    const std::string source = std::to_string(outcome.source + 1);
    std::string line;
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
            // The line already ends in the comma after source, so three more make four empty
            // fields: cost, links, max_delay and mean_delay.
            line += ",,,";
        }
        line += '\n';
        out << line;
    }
}

void writeStudyCsv(std::ostream& out, std::string_view network, const std::vector<GroupOutcome>& outcomes,
                   const TreeSelection& trees)
{
    writeStudyCsvHeader(out);
    for (const GroupOutcome& outcome : outcomes)
        writeStudyRows(out, network, outcome, trees);
}

void writeLinkLoadHeader(std::ostream& out)
{
    out << "network,link_from,link_to,weight,shared,spt,approx,steiner\n";
}

void writeLinkLoadRows(std::ostream& out, std::string_view network, const std::vector<TopologyLink>& links,
                       const LinkLoad& load, const TreeSelection& trees)
{
    const std::string name = csvField(network);
    std::string line;
    for (std::size_t i = 0; i < links.size(); ++i) {
        line = name + ',' + std::to_string(links[i].from + 1) + ',' + std::to_string(links[i].to + 1) + ',';
        appendNumber(line, links[i].weight);
        for (TreeKind kind : allTreeKinds) {
            // The comma is written even for a kind that was not selected, which keeps the later
            // columns under their headings. The order of allTreeKinds must therefore match the
            // header.
            line += ',';
            // Counts are looked up by position, so load must have been made from these same links
            // in this order.
            if (trees[treeIndex(kind)])
                line += std::to_string(load.load(i)[treeIndex(kind)]);
        }
        line += '\n';
        out << line;
    }
}
