/*
 * Reads a text of edge lines into a NetworkFile and writes a Topology back in the same form.
 * EdgeListReader goes through the text once: readLine splits a line at its blanks, stores the edge
 * with its ends unnumbered and queues both names, and numberPendingEnds later fills in the numbers
 * for a whole batch. The queue must therefore be emptied once more after the last line, before the
 * names are taken as labels. The writer uses the reader's token rules to decide whether labels can
 * stand as names.
 */
#include "topology/edge_list_file.h"

#include <string_view>
#include <unordered_set>

#include "topology/located_error.h"
#include "topology/name_numbering.h"
#include "topology/number_text.h"
#include "topology/replacing_file.h"
#include "topology/text_file.h"

namespace {

bool isBlank(char c) { return c == ' ' || c == '\t' || c == '\v' || c == '\f'; }
bool endsLine(char c) { return c == '\n' || c == '\r'; }
// A '#' ends a token even with no blank before it, so "a#b" is the token a and a comment.
bool endsToken(char c) { return isBlank(c) || endsLine(c) || c == '#'; }

class EdgeListReader {
    struct Pending {  // a named end whose number is still to be looked up
        std::string_view name;
        std::size_t hash;
    };

public:
    EdgeListReader(const std::string& fileName, bool readValues) : fileName(fileName), readValues(readValues)
    {
        network.format = TopologyFormat::EdgeList;
        network.fileName = fileName;
        if (readValues)
            network.valueName = "weight (third column)";
    }

    NetworkFile read()
    {
        // The text, the tokens and the queued names are views, so source has to live until the
        // labels are copied below.
        const SourceText source = readSourceText(fileName);
        if (source.bomSkipped)
            network.warnings.push_back({"a UTF-8 byte-order mark skipped", 0, 0, {}});
        text = source.bytes;
        // Large files hold about one edge per 16 bytes and a third of a node per edge.
        network.edges.reserve(text.size() / 16 + 1);
        nodeNumbers = NameNumbering(text.size() / 48);
        for (long long line = 1; position < text.size(); ++line)
            readLine(line);
        // Up to 62 ends may still wait here; without this call their edges would keep -1 for both
        // nodes.
        numberPendingEnds();
        const std::vector<std::string_view>& names = nodeNumbers.names();
        network.nodes.resize(names.size());
        for (std::size_t i = 0; i < names.size(); ++i)
            network.nodes[i].label = std::string(names[i]);
        return std::move(network);
    }

private:
    void readLine(long long line)
    {
        lineStart = position;
        std::string_view tokens[3];
        std::size_t columns[3] = {};
        int count = 0;
        for (;;) {
            while (position < text.size() && isBlank(text[position]))
                ++position;
            if (position == text.size() || endsLine(text[position]) || text[position] == '#')
                break;
            const std::size_t start = position;
            while (position < text.size() && !endsToken(text[position]))
                ++position;
            // A fourth token is refused after it has been scanned to its end, so that the message
            // can quote it whole.
            if (count == 3)
                throwExpected(fileName, line, column(start), "end of line",
                              describeToken(text.substr(start, position - start)));
            columns[count] = start;
            tokens[count++] = text.substr(start, position - start);
        }
        // position stands at the line end or at '#': for "Sydney # x" the column is 8.
        if (count == 1)
            throwExpected(fileName, line, column(position), "a second node", "end of line");
        while (position < text.size() && !endsLine(text[position]))
            ++position;
        position += lineEndLength(text, position);
        if (count == 0)
            return;

        FileEdge edge{-1, -1, line, false, 0.0};
        if (count == 3 && readValues) {
            if (!readNumberText(tokens[2], edge.value))
                throwExpected(fileName, line, column(columns[2]), "a number as the link's weight",
                              describeToken(tokens[2]));
            edge.hasValue = true;
            network.anyValue = true;
        }
        // The edge goes in first, because numberPendingEnds finds its edges by counting back from
        // the end of network.edges.
        network.edges.push_back(edge);
        addPendingEnds(tokens[0], tokens[1]);
    }

    // The ends are numbered a batch at a time, their table slots fetched
    // ahead: a large file names nodes in no order, and a lookup that waits
    // for memory costs more than everything else a line needs.
    void addPendingEnds(std::string_view from, std::string_view to)
    {
        for (const std::string_view name : {from, to}) {
            Pending& end = pending[pendingCount++];
            end.name = name;
            end.hash = nodeNumbers.hashOf(name);
            nodeNumbers.prefetch(end.hash);
        }
        // Ends come in pairs and the capacity is even, so the count meets it exactly at the end of
        // a pair.
        if (pendingCount == pendingCapacity)
            numberPendingEnds();
    }

    void numberPendingEnds()
    {
        // Two ends make one edge. With 70 edges read, two batches of 32 are done and 12 ends wait,
        // so this starts at 70 - 12 / 2 = 64.
        FileEdge* edge = network.edges.data() + (network.edges.size() - pendingCount / 2);
        for (std::size_t i = 0; i < pendingCount; i += 2, ++edge) {
            edge->from = nodeNumber(pending[i], edge->line);
            edge->to = nodeNumber(pending[i + 1], edge->line);
        }
        pendingCount = 0;
    }

    int nodeNumber(const Pending& end, long long line)
    {
        const int number = nodeNumbers.numberOf(end.name, end.hash);
        // A number equal to the size of nodeLines belongs to a name not met before, so
        // nodeLines[i] is the line where node i first appeared. Ends must be looked up in file
        // order for this to hold.
        if (static_cast<std::size_t>(number) == network.nodeLines.size())
            network.nodeLines.push_back(line);
        return number;
    }

    long long column(std::size_t at) const { return static_cast<long long>(at - lineStart) + 1; }

    const std::string& fileName;
    const bool readValues;
    std::string_view text;
    std::size_t position = 0;
    std::size_t lineStart = 0;
    NetworkFile network;
    NameNumbering nodeNumbers;
    static constexpr std::size_t pendingCapacity = 64;  // ends: two per edge
    Pending pending[pendingCapacity];
    std::size_t pendingCount = 0;
};

bool labelsAreNames(const Topology& topology)
{
    std::unordered_set<std::string_view> seen;
    for (const TopologyNode& node : topology.nodes) {
        const std::string& label = node.label;
        if (label.empty())
            return false;
        for (const char c : label) {
            if (endsToken(c))
                return false;
        }
        if (!seen.insert(label).second)
            return false;
    }
    return true;
}

}  // namespace

NetworkFile readEdgeListFile(const std::string& fileName, bool readValues)
{
    return EdgeListReader(fileName, readValues).read();
}

void writeEdgeList(const Topology& topology, const std::string& fileName)
{
    // Labels and numbers are not mixed: with node 0 labelled "2" and node 1 unlabelled, both would
    // be written as 2.
    const bool byLabel = labelsAreNames(topology);
    const auto name = [&](int node) {
        return byLabel ? topology.nodes[static_cast<std::size_t>(node)].label : std::to_string(node + 1);
    };
    std::string text;
    text.reserve(topology.links.size() * 16);
    for (const TopologyLink& link : topology.links)
        text += name(link.from) + ' ' + name(link.to) + ' ' + exactNumberText(link.weight) + '\n';
    replaceTextFile(fileName, text);
}
