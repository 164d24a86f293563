/*
 * Checks a finished map by its geometry and returns a description of the first fault met, so a
 * test that expects an empty string prints what went wrong and where. For texts, the shown numbers
 * and labels first become one list of named boxes, which is then tested against the panel, the
 * later boxes and the node circles. Messages count nodes and links from 1, while the vectors count
 * from 0.
 */
#include "tests/layout/map_checks.h"

#include <algorithm>
#include <cmath>
#include <sstream>
#include <vector>

#include "layout/label_placement.h"
#include "layout/panel_area.h"

namespace layouttest {

namespace {

struct ShownText {
    std::string name;
    TextBox box;
    int ownNode;  // the node whose number it is, or -1
};

// The comparisons are strict, so boxes that merely share an edge do not overlap: a right edge at
// 10 and a left edge at 10 pass.
bool boxesOverlap(const TextBox& a, const TextBox& b)
{
    return a.left < b.right && b.left < a.right && a.top < b.bottom && b.top < a.bottom;
}

bool boxMeetsCircle(const TextBox& box, MapPoint centre, double radius)
{
    // Clamping the centre to the box gives the box's nearest point. For a box from (0, 0) to (10,
    // 4) and a centre at (13, 8) that is (10, 4), at distance 5, so a circle of radius 5 only
    // touches and does not count. A centre inside the box has distance 0.
    const double x = std::clamp(centre.x, box.left, box.right);
    const double y = std::clamp(centre.y, box.top, box.bottom);
    return std::hypot(x - centre.x, y - centre.y) < radius;
}

std::string where(MapPoint point)
{
    std::ostringstream text;
    text << '(' << point.x << ", " << point.y << ')';
    return text.str();
}

}  // namespace

std::string centreOutsideArea(const NetworkMap& map, double margin)
{
    // Lets a centre placed exactly on the margin pass despite rounding.
    const double slack = 1e-9;
    for (std::size_t i = 0; i < map.centres.size(); ++i) {
        const MapPoint c = map.centres[i];
        const bool inside = c.x >= panelArea.left + margin - slack && c.x <= panelArea.right - margin + slack &&
                            c.y >= panelArea.top + margin - slack && c.y <= panelArea.bottom - margin + slack;
        // Both conditions are needed because the legend fills the lower right corner: a centre
        // beyond just one of its edges is beside it or above it. Slack is added here, which again
        // favours the centre.
        const bool onLegend = c.x > panelArea.legendLeft - margin + slack && c.y > panelArea.legendTop - margin + slack;
        if (!inside || onLegend)
            return "node " + std::to_string(i + 1) + " at " + where(c);
    }
    return "";
}

std::string textOverlap(const NetworkMap& map)
{
    std::vector<ShownText> shown;
    for (std::size_t i = 0; i < map.centres.size(); ++i)
        if (map.nodeNumberShown[i])
            shown.push_back({"number of node " + std::to_string(i + 1),
                             textBox(map, map.nodeNumberAt[i], nodeNumberLength(int(i))), int(i)});
    for (std::size_t k = 0; k < map.links.size(); ++k)
        if (map.linkLabelShown[k])
            shown.push_back({"label of link " + std::to_string(k + 1),
                             weightBox(map, map.linkLabelAt[k], int(map.linkLabelText[k].size())), -1});
    for (std::size_t a = 0; a < shown.size(); ++a) {
        const TextBox& box = shown[a].box;
        if (!panelArea.holdsBox(box.left - 2.0, box.top - 2.0, box.right + 2.0, box.bottom + 2.0))
            return shown[a].name + " lies outside the panel area or on its lines";
        for (std::size_t b = a + 1; b < shown.size(); ++b)
            if (boxesOverlap(box, shown[b].box))
                return shown[a].name + " overlaps the " + shown[b].name;
        // Link labels carry ownNode -1, which equals no node index, so they are held against every
        // circle.
        for (std::size_t n = 0; n < map.centres.size(); ++n)
            if (int(n) != shown[a].ownNode && boxMeetsCircle(box, map.centres[n], map.nodeRadius))
                return shown[a].name + " covers the circle of node " + std::to_string(n + 1);
    }
    return "";
}

// Compares exactly, and lists of different length count as different. A field added to NetworkMap
// has to be added here as well, or a difference in it goes unnoticed.
bool sameMap(const NetworkMap& a, const NetworkMap& b)
{
    const auto samePoints = [](const std::vector<MapPoint>& p, const std::vector<MapPoint>& q) {
        return std::equal(p.begin(), p.end(), q.begin(), q.end(),
                          [](MapPoint u, MapPoint v) { return u.x == v.x && u.y == v.y; });
    };
    const auto sameLinks = [](const std::vector<TopologyLink>& p, const std::vector<TopologyLink>& q) {
        return std::equal(p.begin(), p.end(), q.begin(), q.end(), [](const TopologyLink& u, const TopologyLink& v) {
            return u.from == v.from && u.to == v.to && u.weight == v.weight;
        });
    };
    return a.bundled == b.bundled && samePoints(a.centres, b.centres) && a.nodeRadius == b.nodeRadius &&
           a.labelHeight == b.labelHeight && a.labelCharWidth == b.labelCharWidth && sameLinks(a.links, b.links) &&
           a.nodeNumberShown == b.nodeNumberShown && samePoints(a.nodeNumberAt, b.nodeNumberAt) &&
           a.linkLabelShown == b.linkLabelShown && samePoints(a.linkLabelAt, b.linkLabelAt) &&
           a.linkLabelText == b.linkLabelText;
}

}  // namespace layouttest
