/*
 * Builds the whole table of nodes as one string and only then hands it over to replace the report
 * file. Labels are escaped first, so that no tab or line break in them can shift a column or split
 * a row.
 */
#include "topology/nodes_report.h"

#include "topology/number_text.h"
#include "topology/replacing_file.h"

namespace {

// The label on one line, its control characters and backslashes escaped
// as in C: \t, \n, \r, \\, and \xHH for the others.
std::string oneLine(const std::string& label)
{
    std::string line;
    line.reserve(label.size());
    for (const char c : label) {
        // Unsigned, so that bytes from 0x80 up, as in UTF-8 letters, are not taken for control
        // characters where char is signed.
        const auto byte = static_cast<unsigned char>(c);
        if (c == '\t')
            line += "\\t";
        else if (c == '\n')
            line += "\\n";
        else if (c == '\r')
            line += "\\r";
        else if (c == '\\')
            line += "\\\\";
        else if (byte < 0x20 || byte == 0x7F)
            line.append("\\x").append(1, "0123456789abcdef"[byte >> 4]).append(1, "0123456789abcdef"[byte & 15]);
        else
            line += c;
    }
    return line;
}

}  // namespace

void writeNodesReport(const Topology& topology, const std::string& fileName)
{
    std::string text = "node\tlabel\tlatitude\tlongitude\n";
    for (std::size_t i = 0; i < topology.nodes.size(); ++i) {
        const TopologyNode& node = topology.nodes[i];
        text += std::to_string(i + 1) + '\t' + oneLine(node.label) + '\t';
        if (node.latitude)
            text += exactNumberText(*node.latitude);
        text += '\t';
        if (node.longitude)
            text += exactNumberText(*node.longitude);
        text += '\n';
    }
    replaceTextFile(fileName, text);
}
