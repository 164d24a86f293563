#include "topology/nodes_report.h"

#include "topology/number_text.h"
#include "topology/replacing_file.h"

namespace {

std::string oneLine(std::string label)
{
    for (char& c : label) {
        if (c == '\t' || c == '\n' || c == '\r')
            c = ' ';
    }
    return label;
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
