/*
 * Turns the edges of a read file into the weighted links of a Topology. weighLinks does this in
 * steps: it settles on one rule, checks what that rule needs, weighs each edge that joins two
 * nodes, then sorts the links so that parallel ones become neighbours and can be merged in one
 * sweep. Self loops take no part in choosing the rule or in its checks. valueAttribute and
 * weighsByValue answer beforehand, from the rule's text, what a reader has to fetch from the file.
 * Node numbers in messages are 1-based, while indices in the code are 0-based.
 */
#include "topology/link_weights.h"

#include <algorithm>
#include <cmath>
#include <string_view>
#include <numbers>
#include <utility>

#include "topology/located_error.h"
#include "topology/number_text.h"
#include "topology/report_names.h"

namespace {

constexpr double earthRadiusKm = 6371.0;
// The lower bound is itself allowed, the upper one is not.
constexpr double lightestWeight = 0.5;
constexpr double heaviestWeight = 999999.0;  // excluded

// Km needs coordinates at both ends, Value and Inverse need a value on the edge, Hops needs
// nothing.
enum class Rule { Km, Hops, Value, Inverse };

constexpr std::string_view inversePrefix = "1/";

// Index 2 with the label Oslo gives: 3 "Oslo". Without a label only the number is given.
std::string nodeName(const NetworkFile& file, int node)
{
    const std::string& label = file.nodes[static_cast<std::size_t>(node)].label;
    std::string name = std::to_string(node + 1);
    if (!label.empty())
        name.append(" ").append(describeString(label));
    return name;
}

std::string linkName(const NetworkFile& file, const FileEdge& edge)
{
    std::string name = "link " + std::to_string(edge.from + 1) + " - " + std::to_string(edge.to + 1);
    const std::string& fromLabel = file.nodes[static_cast<std::size_t>(edge.from)].label;
    const std::string& toLabel = file.nodes[static_cast<std::size_t>(edge.to)].label;
    // One label is enough to show both, so an unlabelled end then appears as "".
    if (!fromLabel.empty() || !toLabel.empty())
        name += " (" + describeString(fromLabel) + " - " + describeString(toLabel) + ")";
    return name;
}

// An edge between two nodes: a network of none has no distances to weigh by.
bool anyLink(const NetworkFile& file)
{
    for (const FileEdge& edge : file.edges) {
        if (edge.from != edge.to)
            return true;
    }
    return false;
}

// Nodes without a link may lack coordinates, as no distance is taken from them. With no links at
// all the answer is true, which is why the default rule asks anyLink as well.
bool everyLinkedNodeHasCoordinates(const NetworkFile& file)
{
    for (const FileEdge& edge : file.edges) {
        if (edge.from != edge.to
            && !(file.nodes[static_cast<std::size_t>(edge.from)].hasCoordinates()
                 && file.nodes[static_cast<std::size_t>(edge.to)].hasCoordinates()))
            return false;
    }
    return true;
}

// Call only when everyLinkedNodeHasCoordinates is false: first is then sure to be set, and it
// indexes nodes and nodeLines below. It is the first such node met in edge order, not the lowest
// numbered.
[[noreturn]] void throwMissingCoordinates(const NetworkFile& file)
{
    // Flags by node, so that a node on several edges is counted once.
    std::vector<char> counted(file.nodes.size(), 0);
    int first = -1;
    int count = 0;
    for (const FileEdge& edge : file.edges) {
        if (edge.from == edge.to)
            continue;
        for (const int node : {edge.from, edge.to}) {
            if (!file.nodes[static_cast<std::size_t>(node)].hasCoordinates() && !counted[static_cast<std::size_t>(node)]) {
                counted[static_cast<std::size_t>(node)] = 1;
                ++count;
                if (first < 0)
                    first = node;
            }
        }
    }
    std::string what = "--weight km: node " + nodeName(file, first) + " has no coordinates (Latitude and Longitude)";
    if (count > 1)
        what += ", nor " + std::string(count == 2 ? "has 1 other linked node" : "have " + std::to_string(count - 1) + " other linked nodes");
    throwAt(file.fileName, file.nodeLines[static_cast<std::size_t>(first)], 0, what);
}

// Sorts links by (from, to): two stable counting sorts, by the second key and
// then by the first, in time proportional to nodes plus links.
void sortByEnds(std::vector<TopologyLink>& links, int nodeCount)
{
    std::vector<TopologyLink> sorted(links.size());
    std::vector<int> start(static_cast<std::size_t>(nodeCount) + 1);
    // The minor key must go first, since the second pass keeps its order among equal from.
    // Example: (1,2) (0,2) (0,1) becomes (0,1) (1,2) (0,2) by to, then (0,1) (0,2) (1,2) by from.
    for (const auto key : {&TopologyLink::to, &TopologyLink::from}) {
        std::fill(start.begin(), start.end(), 0);
        // Counting key k in slot k + 1 makes start[k], once summed, the number of links with a
        // smaller key, which is the first place for key k.
        for (const TopologyLink& link : links)
            ++start[static_cast<std::size_t>(link.*key) + 1];
        for (std::size_t v = 1; v < start.size(); ++v)
            start[v] += start[v - 1];
        // Going through the links in order and advancing the place after each one is what makes
        // the pass stable.
        for (const TopologyLink& link : links)
            sorted[static_cast<std::size_t>(start[static_cast<std::size_t>(link.*key)]++)] = link;
        // The next pass reads this one's output, and after the second the result is back in links.
        links.swap(sorted);
    }
}

}  // namespace

// "1/capacity" gives "capacity". A bare "1/" has no name after it and is returned whole, so it
// counts as a plain name; weighLinks recognises the inverse rule by this result differing from its
// input.
std::string valueAttribute(const std::string& weight)
{
    return weight.size() > inversePrefix.size() && weight.starts_with(inversePrefix) ? weight.substr(inversePrefix.size())
                                                                                      : weight;
}

bool weighsByValue(const std::string& weight, TopologyFormat format)
{
    if (weight == "km" || weight == "hops")
        return false;
    // An empty rule can lead to values only for an edge list, whose default is its third column;
    // the GML default chooses between km and hops.
    return !weight.empty() || format == TopologyFormat::EdgeList;
}

// Both nodes must have coordinates, as the optionals are read unchecked. One degree of longitude
// along the equator is 111.19 km and gives 111. Longitudes 179 and -179 need no special case,
// because the squared sine of half their difference equals that for 2 degrees.
double greatCircleKilometres(const TopologyNode& a, const TopologyNode& b)
{
    constexpr double radians = std::numbers::pi / 180.0;
    const double latitudeA = *a.latitude * radians;
    const double latitudeB = *b.latitude * radians;
    const double halfLatitude = std::sin((latitudeB - latitudeA) / 2);
    const double halfLongitude = std::sin((*b.longitude - *a.longitude) * radians / 2);
    const double h = halfLatitude * halfLatitude + std::cos(latitudeA) * std::cos(latitudeB) * halfLongitude * halfLongitude;
    // Rounding can lift h slightly above 1 for points on opposite sides of the globe, and asin
    // would then give NaN.
    const double km = 2 * earthRadiusKm * std::asin(std::sqrt(std::min(1.0, h)));
    // Two nodes at the same place get 1, since a weight of 0 would lie below the lightest one
    // allowed.
    return std::max(1.0, std::round(km));
}

Topology weighLinks(NetworkFile file, const std::string& weight)
{
    Rule rule = Rule::Value;
    std::string ruleName = weight;
    if (weight == "km" || weight == "hops") {
        rule = weight == "km" ? Rule::Km : Rule::Hops;
    } else if (valueAttribute(weight) != weight) {
        // Reached only for a non-empty name after "1/", as valueAttribute leaves other rules
        // unchanged.
        rule = Rule::Inverse;
    } else if (weight.empty()) {
        if (file.format == TopologyFormat::Gml)
            rule = anyLink(file) && everyLinkedNodeHasCoordinates(file) ? Rule::Km : Rule::Hops;
        else
            rule = file.anyValue ? Rule::Value : Rule::Hops;
        // The default is reported under the name of the rule it resolved to.
        ruleName = rule == Rule::Km ? "km" : rule == Rule::Hops ? "hops" : "weight";
    }
    // Can fail only when km was asked for by name, as the default has already made this check.
    if (rule == Rule::Km && !everyLinkedNodeHasCoordinates(file))
        throwMissingCoordinates(file);

    Topology topology;
    topology.format = file.format;
    topology.fileName = file.fileName;
    topology.reportBase = reportBaseOf(file.fileName);
    topology.weightRule = ruleName;
    topology.nodeCount = static_cast<int>(file.nodes.size());
    topology.warnings = std::move(file.warnings);

    // Under the inverse rule each weight is the largest value over the edge's value.
    double largestValue = 0.0;
    // The largest value must be known before any weight can be computed, hence a pass of its own.
    // Values 10 and 2.5 give weights 1 and 4.
    if (rule == Rule::Inverse) {
        for (const FileEdge& edge : file.edges) {
            if (edge.from == edge.to)
                continue;
            if (!edge.hasValue)
                throwAt(file.fileName, edge.line, 0, linkName(file, edge) + " has no " + file.valueName);
            // The negated test also refuses NaN.
            if (!(edge.value > 0.0))
                throwAt(file.fileName, edge.line, 0,
                        file.valueName + " " + exactNumberText(edge.value) + " of " + linkName(file, edge) +
                            " cannot be inverted: " + weight + " needs values above 0");
            largestValue = std::max(largestValue, edge.value);
        }
    }

    std::vector<TopologyLink> links;
    links.reserve(file.edges.size());
    const FileEdge* firstLoop = nullptr;
    int loops = 0;
    for (const FileEdge& edge : file.edges) {
        if (edge.from == edge.to) {
            if (loops++ == 0)
                firstLoop = &edge;
            continue;
        }
        double w = 1.0;
        if (rule == Rule::Km) {
            w = greatCircleKilometres(file.nodes[static_cast<std::size_t>(edge.from)], file.nodes[static_cast<std::size_t>(edge.to)]);
        } else if (rule == Rule::Value || rule == Rule::Inverse) {
            // Matters for the plain value rule; under the inverse rule the pass above has already
            // thrown.
            if (!edge.hasValue)
                throwAt(file.fileName, edge.line, 0, linkName(file, edge) + " has no " + file.valueName);
            w = rule == Rule::Value ? edge.value : largestValue / edge.value;
            // Applied to the final weight, so an inverse rule fails here when its values lie too
            // far apart: 1000000 and 1 would give the second edge weight 1000000.
            if (!(w >= lightestWeight && w < heaviestWeight))
                throwAt(file.fileName, edge.line, 0,
                        "weight " + exactNumberText(w) + " of " + linkName(file, edge) + " is outside [0.5, 999999)");
        }
        // Putting the smaller index first makes 3 - 1 and 1 - 3 the same pair, which the merge
        // below relies on.
        links.push_back({std::min(edge.from, edge.to), std::max(edge.from, edge.to), w});
    }
    if (loops > 0)
        topology.warnings.push_back({std::to_string(loops) + (loops == 1 ? " self loop" : " self loops") +
                                         " left out, the first at ",
                                     firstLoop->line, 0, " (node " + nodeName(file, firstLoop->from) + ")"});

    // One link per pair, the lightest; the first pair with parallel edges is named in the warning.
    sortByEnds(links, topology.nodeCount);
    int parallel = 0;
    TopologyLink firstParallel{};
    std::size_t kept = 0;
    // Compacts in place: kept never passes the link being read, so nothing unread is overwritten.
    // (0,1) with weight 5, (0,1) with 3 and (1,2) with 4 become (0,1) with 3 and (1,2) with 4,
    // with parallel at 1. A pair with three edges counts as two.
    for (const TopologyLink& link : links) {
        if (kept > 0 && links[kept - 1].from == link.from && links[kept - 1].to == link.to) {
            if (parallel++ == 0)
                firstParallel = link;
            links[kept - 1].weight = std::min(links[kept - 1].weight, link.weight);
        } else {
            links[kept++] = link;
        }
    }
    links.resize(kept);
    topology.links = std::move(links);
    if (parallel > 0)
        topology.warnings.push_back({std::to_string(parallel) + (parallel == 1 ? " parallel link" : " parallel links") +
                                     " merged into the lightest of each pair, the first between nodes " +
                                     std::to_string(firstParallel.from + 1) + " and " +
                                     std::to_string(firstParallel.to + 1),
                                     0, 0, {}});
    // Moved last, because the distances and the names in the messages above still read file.nodes.
    topology.nodes = std::move(file.nodes);
    return topology;
}
