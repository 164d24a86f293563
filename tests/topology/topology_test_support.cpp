/*
 * Feeds small texts to loadTopology and turns the outcome into strings that tests can compare. The
 * GML builders return pieces to be joined into a body, wrapped by gml() and handed with a file
 * name to loadText or failureOf. Each of those writes the text into a scratch directory of its
 * own, so calls share no state.
 */
#include "tests/topology/topology_test_support.h"

#include <stdexcept>

#include "topology/load_topology.h"
#include "topology/number_text.h"

namespace topologytest {

Topology loadText(const std::string& name, const std::string& text, const std::string& weight)
{
    testsupport::ScratchDirectory directory;
    // The topology is fully built before directory is destroyed.
    return loadTopology(directory.write(name, text), weight);
}

std::string failureOf(const std::string& name, const std::string& text, const std::string& weight)
{
    testsupport::ScratchDirectory directory;
    const std::string fileName = directory.write(name, text);
    try {
        // Only a std::runtime_error becomes a message; another exception reaches the test.
        loadTopology(fileName, weight);
    } catch (const std::runtime_error& failure) {
        std::string message = failure.what();
        const std::string prefix = directory.file("");
        // The search restarts after each removal until no prefix is left, which needs a prefix
        // that is not empty.
        for (std::size_t at = message.find(prefix); at != std::string::npos; at = message.find(prefix))
            message.erase(at, prefix.size());
        return message;
    }
    return "no failure";
}

std::string gml(const std::string& body)
{
    return "graph [\n" + body + "]\n";
}

std::string gmlNode(int id, const std::string& label)
{
    // The label goes in unescaped, so a caller writes quotes and entities as GML wants them.
    return "  node [ id " + std::to_string(id) + " label \"" + label + "\" ]\n";
}

std::string gmlNode(int id, const std::string& label, double latitude, double longitude)
{
    return "  node [ id " + std::to_string(id) + " label \"" + label + "\" Latitude " + exactNumberText(latitude)
         + " Longitude " + exactNumberText(longitude) + " ]\n";
}

std::string gmlEdge(int source, int target, const std::string& extra)
{
    return "  edge [ source " + std::to_string(source) + " target " + std::to_string(target)
         + (extra.empty() ? "" : " " + extra) + " ]\n";
}

std::vector<std::string> labelsOf(const Topology& topology)
{
    std::vector<std::string> names;
    for (const TopologyNode& node : topology.nodes)
        names.push_back(node.label);
    return names;
}

std::vector<std::string> linkTexts(const Topology& topology)
{
    std::vector<std::string> texts;
    // Stored ends count from 0: a link {0, 1, 1146} becomes "1-2:1146".
    for (const TopologyLink& link : topology.links)
        texts.push_back(std::to_string(link.from + 1) + "-" + std::to_string(link.to + 1) + ":"
                        + exactNumberText(link.weight));
    return texts;
}

std::string zooFile(const std::string& name)
{
    return std::string(NODVAREL_TOPOLOGY_DIR) + "/" + name;
}

}  // namespace topologytest
