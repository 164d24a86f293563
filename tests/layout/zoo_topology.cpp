#include "tests/layout/zoo_topology.h"

#include <algorithm>
#include <cctype>
#include <fstream>
#include <map>
#include <sstream>
#include <stdexcept>
#include <vector>

namespace layouttest {

namespace {

// Words, brackets and quoted strings (quotes removed).
std::vector<std::string> tokens(const std::string& text)
{
    std::vector<std::string> result;
    for (std::size_t i = 0; i < text.size();) {
        if (std::isspace(static_cast<unsigned char>(text[i]))) {
            ++i;
        } else if (text[i] == '"') {
            const std::size_t end = text.find('"', i + 1);
            result.push_back(text.substr(i + 1, end - i - 1));
            i = end == std::string::npos ? text.size() : end + 1;
        } else if (text[i] == '[' || text[i] == ']') {
            result.emplace_back(1, text[i++]);
        } else {
            const std::size_t start = i;
            while (i < text.size() && !std::isspace(static_cast<unsigned char>(text[i])) && text[i] != '[' && text[i] != ']')
                ++i;
            result.push_back(text.substr(start, i - start));
        }
    }
    return result;
}

}  // namespace

std::string zooFile(const std::string& name) { return std::string(NODVAREL_ZOO_DIR) + "/" + name; }

Topology readZooTopology(const std::string& fileName)
{
    std::ifstream in(fileName);
    if (!in)
        throw std::runtime_error(fileName + ": cannot be read");
    std::stringstream text;
    text << in.rdbuf();
    const std::vector<std::string> words = tokens(text.str());

    Topology topology;
    topology.format = TopologyFormat::Gml;
    topology.fileName = fileName;
    topology.weightRule = "hops";
    std::map<std::string, int> indexOfId;
    std::vector<std::pair<std::string, std::string>> edges;
    for (std::size_t i = 0; i + 1 < words.size(); ++i) {
        if ((words[i] != "node" && words[i] != "edge") || words[i + 1] != "[")
            continue;
        const bool isNode = words[i] == "node";
        std::map<std::string, std::string> values;
        std::size_t k = i + 2;
        for (int depth = 1; k < words.size() && depth > 0; ++k) {
            if (words[k] == "[") {
                ++depth;
            } else if (words[k] == "]") {
                --depth;
            } else if (depth == 1 && k + 1 < words.size() && words[k + 1] != "[" && words[k + 1] != "]") {
                values[words[k]] = words[k + 1];
                ++k;
            }
        }
        if (isNode) {
            TopologyNode node;
            node.label = values["label"];
            if (values.count("Latitude") && values.count("Longitude")) {
                node.latitude = std::stod(values["Latitude"]);
                node.longitude = std::stod(values["Longitude"]);
            }
            indexOfId[values["id"]] = int(topology.nodes.size());
            topology.nodes.push_back(node);
        } else {
            edges.emplace_back(values["source"], values["target"]);
        }
        i = k - 1;
    }
    topology.nodeCount = int(topology.nodes.size());
    std::vector<std::pair<int, int>> pairs;
    for (const auto& [source, target] : edges) {
        const int a = indexOfId.at(source);
        const int b = indexOfId.at(target);
        if (a != b)
            pairs.emplace_back(std::min(a, b), std::max(a, b));
    }
    std::sort(pairs.begin(), pairs.end());
    pairs.erase(std::unique(pairs.begin(), pairs.end()), pairs.end());
    for (const auto& [from, to] : pairs)
        topology.links.push_back({from, to, 1.0});
    return topology;
}

Topology withoutCoordinates(Topology topology)
{
    for (TopologyNode& node : topology.nodes) {
        node.latitude.reset();
        node.longitude.reset();
    }
    return topology;
}

}  // namespace layouttest
