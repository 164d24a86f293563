/*
 * Turns GML text into a NetworkFile and a Topology back into GML text. A read goes through one
 * short-lived reader object: the text is parsed whole into nested key/value entries, the single
 * graph list is picked out, then its nodes are taken in one pass and its edges in a second. The
 * passes share a table from node id to node index, filled by the nodes and consulted by the edges,
 * which is why their order matters. Errors are thrown with the line and column of the offending
 * entry. Writing builds the complete text first and then hands it over to replace the target file.
 */
#include "topology/gml_file.h"

#include <deque>

#include "topology/gml_document.h"
#include "topology/located_error.h"
#include "topology/name_numbering.h"
#include "topology/number_text.h"
#include "topology/replacing_file.h"
#include "topology/text_file.h"

namespace {

// Node ids as table keys: integers by value (01 and +1 are 1), strings by
// content, the two kept apart so that id 1 and id "1" are two ids. Nothing
// else is an id: a real (1.5) matches no string ("1.5").
std::string idKey(const GmlValue& id)
{
    // The prefix keeps the kinds apart: integer 7 becomes "i7", string "7" becomes "s7". Call this
    // only after canBeAnId has agreed, since any other kind would be keyed as if it were a string.
    return id.kind == GmlValue::Kind::Integer ? std::to_string(id.integer).insert(0, 1, 'i') : std::string(1, 's').append(id.text);
}
bool canBeAnId(const GmlValue& value) { return value.kind == GmlValue::Kind::Integer || value.kind == GmlValue::Kind::String; }

// Reads one file and is then spent, because read() moves the result out. It keeps references to
// both constructor arguments, so these must outlive it; readGmlFile meets this by using it within
// a single expression.
class GmlNetworkReader {
public:
    GmlNetworkReader(const std::string& fileName, const std::string& attribute)
        : fileName(fileName), attribute(attribute)
    {
        network.format = TopologyFormat::Gml;
        network.fileName = fileName;
        network.valueName = attribute;
    }

    NetworkFile read()
    {
        SourceText source = readSourceText(fileName);
        if (source.bomSkipped)
            network.warnings.push_back({"a UTF-8 byte-order mark skipped", 0, 0, {}});
        const std::vector<GmlEntry> document = parseGml(source.bytes, fileName);
        // graph refers into document, so document must stay alive and unchanged until both loops
        // are done.
        const GmlEntry& graph = theGraph(document, source.bytes);
        // Nodes go first, whatever the order in the file, so that an edge written before its nodes
        // still finds their ids.
        for (const GmlEntry& entry : graph.value.list) {
            if (entry.key == "node")
                readNode(requireList(entry));
        }
        for (const GmlEntry& entry : graph.value.list) {
            if (entry.key == "edge")
                readEdge(requireList(entry));
        }
        // network is a member, not a local, so without std::move it would be copied.
        return std::move(network);
    }

private:
    const GmlEntry& theGraph(const std::vector<GmlEntry>& document, const std::string& text)
    {
        // The scan goes on after the first graph is found, since a second one is an error rather
        // than something to ignore.
        const GmlEntry* graph = nullptr;
        for (const GmlEntry& entry : document) {
            if (entry.key != "graph")
                continue;
            if (graph != nullptr)
                throwAt(fileName, entry.line, entry.column,
                        "a second graph (the first begins at line " + std::to_string(graph->line) + ")");
            graph = &requireList(entry);
        }
        if (graph == nullptr) {
            // Nothing in the text can be pointed at here, so the place reported is the one just
            // past its last byte.
            const TextPlace end = placeOf(text, text.size());
            throwExpected(fileName, end.line, end.column, "'graph [ ... ]'", "end of file");
        }
        return *graph;
    }

    const GmlEntry& requireList(const GmlEntry& entry) const
    {
        if (entry.value.kind != GmlValue::Kind::List)
            throwExpected(fileName, entry.value.line, entry.value.column, "'[' after '" + entry.key + "'",
                          entry.value.describe());
        return entry;
    }

    void readNode(const GmlEntry& node)
    {
        const std::vector<GmlEntry>& list = node.value.list;
        const GmlEntry* id = nullptr;
        TopologyNode read;
        // Keys may come in any order. A second id is an error, but for the others the first one
        // wins: once a non-empty label or a coordinate is held, later ones fall through unchecked.
        for (const GmlEntry& entry : list) {
            if (entry.key == "id") {
                if (id != nullptr)
                    throwAt(fileName, entry.line, entry.column,
                            "a second id for one node (the first at line " + std::to_string(id->line) + ")");
                id = &entry;
            } else if (entry.key == "label" && read.label.empty()) {
                if (entry.value.kind == GmlValue::Kind::List)
                    throwExpected(fileName, entry.value.line, entry.value.column, "a string for label", "a list");
                read.label = entry.value.text;
            } else if (entry.key == "Latitude" && !read.latitude) {
                read.latitude = coordinate(entry, 90.0);
            } else if (entry.key == "Longitude" && !read.longitude) {
                read.longitude = coordinate(entry, 180.0);
            }
        }
        if (id == nullptr)
            throwAt(fileName, node.line, node.column, "node " + std::to_string(network.nodes.size() + 1) + " has no id");
        if (!canBeAnId(id->value))
            throwExpected(fileName, id->value.line, id->value.column, "an integer or a string as the node's id",
                          id->value.describe());
        // The index this node will get if its id is new. Ids are numbered in order of first
        // appearance, so a new key gets exactly this number, while a repeated one gets the smaller
        // number of the node that used it first, and nodeLines can tell where that was.
        const int index = static_cast<int>(network.nodes.size());
        idKeys.push_back(idKey(id->value));
        const int first = nodeOfId.numberOf(idKeys.back());
        if (first != index)
            throwAt(fileName, id->value.line, id->value.column,
                    "node id " + id->value.describe() + " is used again (first by node "
                        + std::to_string(first + 1) + " at line "
                        + std::to_string(network.nodeLines[static_cast<std::size_t>(first)]) + ")");
        // Both vectors grow together, and only after the checks, so that a node's index, its line
        // and its id's number stay the same.
        network.nodes.push_back(std::move(read));
        network.nodeLines.push_back(node.line);
    }

    double coordinate(const GmlEntry& entry, double limit) const
    {
        if (!entry.value.isNumber())
            throwExpected(fileName, entry.value.line, entry.value.column, "a number of degrees for " + entry.key,
                          entry.value.describe());
        const double degrees = entry.value.real;
        // Written as a negation so that a NaN, for which both comparisons are false, is refused
        // too. The limits themselves are allowed: Latitude 90 passes, 90.5 throws.
        if (!(degrees >= -limit && degrees <= limit))
            throwAt(fileName, entry.value.line, entry.value.column,
                    entry.key + " " + entry.value.text + " is outside [-" + exactNumberText(limit) + ", "
                        + exactNumberText(limit) + "]");
        return degrees;
    }

    void readEdge(const GmlEntry& edge)
    {
        const std::vector<GmlEntry>& list = edge.value.list;
        // Braced initialisers are evaluated from left to right, so when both ends are bad the
        // source is the one reported.
        FileEdge read{endNode(edge, "source"), endNode(edge, "target"), edge.line, false, 0.0};
        // The value of a self loop is not looked at, so a malformed one there is no error;
        // weighLinks drops such edges without asking for their value.
        if (!attribute.empty() && read.from != read.to) {
            if (const GmlEntry* entry = findEntry(list, attribute)) {
                read.hasValue = true;
                const GmlValue& value = entry->value;
                if (value.isNumber())
                    read.value = value.real;
                else if (value.kind != GmlValue::Kind::String || !readNumberText(value.text, read.value))
                    throwExpected(fileName, value.line, value.column, "a number for " + attribute,
                                  value.describe());
                // Tells weighLinks that at least one edge between two nodes carries a value.
                network.anyValue = true;
            }
        }
        network.edges.push_back(read);
    }

    int endNode(const GmlEntry& edge, const char* end) const
    {
        const GmlEntry* entry = findEntry(edge.value.list, end);
        if (entry == nullptr)
            throwAt(fileName, edge.line, edge.column, std::string("edge without a ") + end);
        const GmlValue& id = entry->value;
        // A list or a real cannot be an id, so it skips the lookup and ends in the same error as
        // an unknown id.
        const int node = canBeAnId(id) ? nodeOfId.find(idKey(id)) : -1;
        if (node < 0)
            throwAt(fileName, id.line, id.column,
                    std::string("edge ") + end + " " + id.describe() + " is not the id of any node");
        return node;
    }

    const std::string& fileName;
    const std::string& attribute;
    NetworkFile network;
    // A deque, because push_back leaves the strings already in it where they are. In a vector,
    // growth would move them and leave the views in nodeOfId dangling.
    std::deque<std::string> idKeys;  // the keys nodeOfId views, each where it was first put
    NameNumbering nodeOfId;
};

}  // namespace

NetworkFile readGmlFile(const std::string& fileName, const std::string& attribute)
{
    return GmlNetworkReader(fileName, attribute).read();
}

void writeGml(const Topology& topology, const std::string& fileName)
{
    std::string text = "graph [\n  directed 0\n";
    for (std::size_t i = 0; i < topology.nodes.size(); ++i) {
        const TopologyNode& node = topology.nodes[i];
        // Ids are the node indices, the same numbers that link.from and link.to hold, so the edges
        // below need no translation.
        text += "  node [\n    id " + std::to_string(i) + "\n    label \"" + escapeGmlString(node.label) + "\"\n";
        // An unknown coordinate is left out altogether, so that it reads back as absent and not as
        // 0.
        if (node.latitude)
            text += "    Latitude " + exactNumberText(*node.latitude) + "\n";
        if (node.longitude)
            text += "    Longitude " + exactNumberText(*node.longitude) + "\n";
        text += "  ]\n";
    }
    for (const TopologyLink& link : topology.links) {
        text += "  edge [\n    source " + std::to_string(link.from) + "\n    target " + std::to_string(link.to)
              + "\n    weight " + exactNumberText(link.weight) + "\n  ]\n";
    }
    text += "]\n";
    replaceTextFile(fileName, text);
}
