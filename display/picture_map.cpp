/*
 * Describes each panel of the picture as JSON, appended piece by piece to one string. The PanelMap
 * and the plan are built once; each panel then takes its texts from the plan, its circle sizes
 * from drawnRadius and its tree links from the input. Coordinates stay in logical units until they
 * are written, when Pixels scales them to the picture. Nodes count from 0 in the data and from 1
 * in the output.
 */
#include "display/picture_map.h"

#include <cstdio>

#include "display/canvas.h"
#include "display/panel_map.h"
#include "display/picture_plan.h"

namespace {


// A JSON string of UTF-8 text; bytes that are not UTF-8 become U+FFFD.
void appendString(std::string& out, const std::string& text)
{
    out += '"';
    std::size_t i = 0;
    while (i < text.size()) {
        const auto lead = static_cast<unsigned char>(text[i]);
        // How many continuation bytes the lead byte announces; -1 for a byte that cannot start a
        // character, such as a continuation byte on its own.
        const int extra = lead < 0x80 ? 0 : (lead & 0xE0) == 0xC0 ? 1 : (lead & 0xF0) == 0xE0 ? 2 : (lead & 0xF8) == 0xF0 ? 3 : -1;
        // The length test comes before the loop reads the following bytes, so a sequence cut off
        // by the end of the text is rejected. 0xC0 and 0xC1 could only encode ASCII in two bytes,
        // which UTF-8 forbids.
        bool valid = extra >= 0 && i + static_cast<std::size_t>(extra) < text.size() && !(lead == 0xC0 || lead == 0xC1);
        for (int k = 1; valid && k <= extra; ++k)
            valid = (static_cast<unsigned char>(text[i + static_cast<std::size_t>(k)]) & 0xC0) == 0x80;
        if (!valid) {
            out += "\\ufffd";
            // Skips one byte only, so reading resumes at the very next one: E2 82 at the end of
            // the text gives two replacement marks, and FF followed by a gives one mark and the a.
            ++i;
            continue;
        }
        if (extra > 0) {
            out.append(text, i, static_cast<std::size_t>(extra) + 1);
            i += static_cast<std::size_t>(extra) + 1;
            continue;
        }
        ++i;
        switch (lead) {
        case '"': out += "\\\""; break;
        case '\\': out += "\\\\"; break;
        case '\n': out += "\\n"; break;
        case '\r': out += "\\r"; break;
        case '\t': out += "\\t"; break;
        default:
            if (lead < 0x20 || lead == 0x7F) {
                char escaped[8];
                std::snprintf(escaped, sizeof escaped, "\\u%04x", lead);
                out += escaped;
            } else {
                out += static_cast<char>(lead);
            }
        }
    }
    out += '"';
}

void appendNumber(std::string& out, double value)
{
    char text[32];
    std::snprintf(text, sizeof text, "%.2f", value);
    out += text;
}

// Picture pixels per logical unit across and down. The two differ when the picture does not have
// the canvas's 3:2 shape, and circles then become ellipses.
struct Pixels {
    double sx;
    double sy;

    void box(std::string& out, const LogicalBox& box) const
    {
        out += '[';
        appendNumber(out, box.left * sx);
        out += ", ";
        appendNumber(out, box.top * sy);
        out += ", ";
        appendNumber(out, box.right * sx);
        out += ", ";
        appendNumber(out, box.bottom * sy);
        out += ']';
    }
};

const char* kindName(PlannedTextKind kind)
{
    switch (kind) {
    case PlannedTextKind::Title: return "title";
    case PlannedTextKind::Weight: return "weight";
    case PlannedTextKind::Number: return "node";
    // Both are "legend" in the output; a member's entry also carries its node number, a legend
    // word's does not.
    case PlannedTextKind::LegendWord:
    case PlannedTextKind::Member: return "legend";
    case PlannedTextKind::Name: return "name";
    case PlannedTextKind::Cost: return "cost";
    }
    return "legend";
}

const char* treeKindName(ShownTreeKind kind)
{
    switch (kind) {
    case ShownTreeKind::Shared: return "shared";
    case ShownTreeKind::ShortestPath: return "spt";
    case ShownTreeKind::Approximate: return "approx";
    case ShownTreeKind::Steiner: return "steiner";
    }
    return "shared";
}

void appendTree(std::string& out, const PanelMap& map, const std::vector<TreeLink>& links)
{
    out += "\"tree\": [";
    bool first = true;
    for (const TreeLink& link : links) {
        // Links that name a node outside the map or join a node to itself are left out. The comma
        // hangs on first, not on the index, so a skipped link leaves no stray comma.
        if (!map.hasNode(link.from) || !map.hasNode(link.to) || link.from == link.to)
            continue;
        out += first ? "[" : ", [";
        first = false;
        out += std::to_string(link.from + 1) + ", " + std::to_string(link.to + 1) + "]";
    }
    out += "]";
}

}  // namespace

std::string pictureMapJson(const WindowInput& input, int width, int height)
{
    std::string out = "{\"width\": " + std::to_string(width) + ", \"height\": " + std::to_string(height) + ", \"panels\": [";
    // After a failed load the map is not read at all; the result is still complete JSON with an
    // empty panel list.
    if (!input.loadFailure.empty())
        return out + "]}\n";
    const PanelMap map = panelMapOf(input.map);
    const PicturePlan plan = planPicture(input, map, width, height);
    // The divisor is the whole canvas in logical units: at unit 10 that is 12000 across, so a
    // picture 2400 pixels wide has 0.2 pixels per unit.
    const Pixels pixels{double(width) / map.units(canvasWidth), double(height) / map.units(canvasHeight)};
    for (int p = 0; p < picturePanelCount; ++p) {
        const LogicalPoint origin = panelOriginOf(map, p);
        out += p == 0 ? "\n {" : ",\n {";
        out += "\"title\": ";
        std::string title;
        for (const PlannedText& text : plan.texts[p])
            if (text.kind == PlannedTextKind::Title)
                title = text.text;
        // The plan holds Windows-1252 text and appendString expects UTF-8, hence the conversion.
        // The node names below come from the input and are written without one.
        appendString(out, utf8Of1252(title));
        out += ", \"box\": ";
        pixels.box(out, {double(origin.x + map.units(10)), double(origin.y + map.units(10)), double(origin.x + map.units(590)),
                         double(origin.y + map.units(390))});
        out += ",\n  \"nodes\": [";
        for (int n = 0; n < int(map.centres.size()); ++n) {
            const double radius = drawnRadius(map, input, p, n);
            out += n == 0 ? "\n   {\"node\": " : ",\n   {\"node\": ";
            out += std::to_string(n + 1);
            out += ", \"label\": ";
            appendString(out, std::size_t(n) < input.nodeNames.size() ? input.nodeNames[n] : std::string());
            out += ", \"x\": ";
            appendNumber(out, (origin.x + map.centres[n].x) * pixels.sx);
            out += ", \"y\": ";
            appendNumber(out, (origin.y + map.centres[n].y) * pixels.sy);
            out += ", \"r\": ";
            // The larger scale, so that a circle of radius r covers the whole ellipse given by rx
            // and ry.
            appendNumber(out, radius * std::max(pixels.sx, pixels.sy));
            out += ", \"rx\": ";
            appendNumber(out, radius * pixels.sx);
            out += ", \"ry\": ";
            appendNumber(out, radius * pixels.sy);
            out += '}';
        }
        out += "],\n  \"texts\": [";
        bool first = true;
        for (const PlannedText& text : plan.texts[p]) {
            out += first ? "\n   {\"kind\": \"" : ",\n   {\"kind\": \"";
            first = false;
            out += kindName(text.kind);
            out += "\", \"text\": ";
            appendString(out, utf8Of1252(text.text));
            if (text.node >= 0)
                out += ", \"node\": " + std::to_string(text.node + 1);
            out += ", \"box\": ";
            pixels.box(out, text.box);
            out += '}';
        }
        out += "],\n  ";
        // Panel 0 shows the spanning tree, and panel p the multicast tree at index p - 1.
        if (p == 0) {
            appendTree(out, map, input.spanningTree);
        } else if (std::size_t(p - 1) < input.multicastTrees.size()) {
            const ShownGroupTree& tree = input.multicastTrees[std::size_t(p - 1)];
            appendTree(out, map, tree.links);
            out += ", \"members\": [";
            for (std::size_t i = 0; i < tree.members.size(); ++i)
                out += (i == 0 ? "" : ", ") + std::to_string(tree.members[i] + 1);
            out += "]";
            // A negative source means none, and the key is then left out.
            if (tree.source >= 0)
                out += ", \"source\": " + std::to_string(tree.source + 1);
            out += ", \"kind\": \"" + std::string(treeKindName(tree.kind)) + "\"";
        } else {
            // A multicast panel without a tree still gets both lists, empty, but neither source
            // nor kind.
            out += "\"tree\": [], \"members\": []";
        }
        out += "}";
    }
    out += "]}\n";
    return out;
}
