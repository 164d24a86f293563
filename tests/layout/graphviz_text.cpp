/*
 * Turns a topology into Graphviz input and reads the resulting node positions back. Both
 * directions share the zero-based name n<v>, which is what ties a position to its node.
 */
#include "tests/layout/graphviz_text.h"

#include <sstream>

namespace layouttest {

std::string dotText(const Topology& topology)
{
    std::ostringstream dot;
    dot << "graph network {\n  graph [mode=major];\n";
    for (int node = 0; node < topology.nodeCount; ++node)
        dot << "  n" << node << ";\n";
    for (const TopologyLink& link : topology.links)
        dot << "  n" << link.from << " -- n" << link.to << ";\n";
    dot << "}\n";
    return dot.str();
}

int readPlainPositions(std::istream& plain, std::vector<MapPoint>& positions)
{
    int found = 0;
    for (std::string line; std::getline(plain, line);) {
        std::istringstream words(line);
        std::string kind;
        std::string name;
        MapPoint at{};
        if (words >> kind >> name >> at.x >> at.y && kind == "node" && name.size() > 1 && name[0] == 'n') {
            // The caller sizes the vector beforehand: at() throws std::out_of_range for a node
            // number beyond it, where plain indexing would write outside.
            positions.at(std::size_t(std::stoi(name.substr(1)))) = at;
            ++found;
        }
    }
    return found;
}

}  // namespace layouttest
