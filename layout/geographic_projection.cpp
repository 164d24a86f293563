/*
 * A first pass over the nodes gathers longitudes and latitudes, from which one cut and one width
 * scale follow; a second pass projects each node with them. Both passes skip the same nodes and
 * normalize longitudes alike, so the cut applies to the values it was found from.
 */
#include "layout/geographic_projection.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace {

double normalizedLongitude(double longitude)
{
    // The result lies from -180 up to but not including 180. fmod keeps the sign of its argument,
    // hence the correction: -190 gives -10, then 350, then 170.
    const double wrapped = std::fmod(longitude + 180.0, 360.0);
    return (wrapped < 0.0 ? wrapped + 360.0 : wrapped) - 180.0;
}

// The longitude at which to cut the globe: the middle of the widest range
// that holds no node, or -180 when that range already contains it.
double cutLongitude(std::vector<double> longitudes)
{
    std::sort(longitudes.begin(), longitudes.end());
    // The gap across the 180th meridian is the first candidate; front and back need at least one
    // longitude. For -170 and 170 it is 20, the gap between them is 340, so the cut is 0 and -170
    // later becomes 190.
    double widestGap = longitudes.front() + 360.0 - longitudes.back();
    double cut = -180.0;
    for (std::size_t i = 1; i < longitudes.size(); ++i) {
        const double gap = longitudes[i] - longitudes[i - 1];
        if (gap > widestGap) {
            widestGap = gap;
            cut = longitudes[i - 1] + gap / 2.0;
        }
    }
    return cut;
}

}  // namespace

bool hasUsableCoordinates(const TopologyNode& node)
{
    return node.hasCoordinates() && std::isfinite(*node.latitude) && std::isfinite(*node.longitude);
}

std::vector<std::optional<MapPoint>> projectCoordinates(const std::vector<TopologyNode>& nodes)
{
    std::vector<std::optional<MapPoint>> positions(nodes.size());
    std::vector<double> longitudes;
    double latitudeSum = 0.0;
    for (const TopologyNode& node : nodes) {
        if (hasUsableCoordinates(node)) {
            longitudes.push_back(normalizedLongitude(*node.longitude));
            latitudeSum += *node.latitude;
        }
    }
    if (longitudes.empty())
        return positions;
    const double cut = cutLongitude(longitudes);
    const double meanLatitude = latitudeSum / double(longitudes.size());
    const double widthScale = std::cos(meanLatitude * std::numbers::pi / 180.0);
    for (std::size_t i = 0; i < nodes.size(); ++i) {
        if (!hasUsableCoordinates(nodes[i]))
            continue;
        double longitude = normalizedLongitude(*nodes[i].longitude);
        if (longitude < cut)
            longitude += 360.0;
        positions[i] = MapPoint{longitude * widthScale, -*nodes[i].latitude};
    }
    return positions;
}
