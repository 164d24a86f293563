/*
 * Finds groups of nodes with nearly equal coordinates by sorting the node list by position and
 * scanning it for runs, then spreads each run evenly round a circle, while a lone node keeps its
 * position.
 */
#include "layout/same_spot.h"

#include <algorithm>
#include <cmath>
#include <numbers>
#include <numeric>

namespace {

constexpr double sameSpot = 1e-6;

bool onOneSpot(MapPoint a, MapPoint b) { return std::abs(a.x - b.x) <= sameSpot && std::abs(a.y - b.y) <= sameSpot; }

}  // namespace

void setApartOnOneSpot(std::vector<MapPoint>& positions, std::vector<int> nodes, double ring)
{
    std::sort(nodes.begin(), nodes.end(), [&](int a, int b) {
        if (positions[a].x != positions[b].x)
            return positions[a].x < positions[b].x;
        if (positions[a].y != positions[b].y)
            return positions[a].y < positions[b].y;
        return a < b;
    });
    for (std::size_t begin = 0; begin < nodes.size();) {
        // A copy, as the loop below overwrites this node's own position while the rest of the
        // group still needs the centre.
        const MapPoint spot = positions[nodes[begin]];
        std::size_t end = begin + 1;
        while (end < nodes.size() && onOneSpot(positions[nodes[end]], spot))
            ++end;
        const std::size_t count = end - begin;
        if (count > 1) {
            std::sort(nodes.begin() + std::ptrdiff_t(begin), nodes.begin() + std::ptrdiff_t(end));
            for (std::size_t k = 0; k < count; ++k) {
                // Equal angles from zero: four nodes with ring 0.25 go to offsets (0.25, 0), (0,
                // 0.25), (-0.25, 0) and (0, -0.25).
                const double angle = 2.0 * std::numbers::pi * double(k) / double(count);
                positions[nodes[begin + k]] = {spot.x + ring * std::cos(angle), spot.y + ring * std::sin(angle)};
            }
        }
        begin = end;
    }
}

void setApartOnOneSpot(std::vector<MapPoint>& positions, double ring)
{
    std::vector<int> all(positions.size());
    std::iota(all.begin(), all.end(), 0);
    setApartOnOneSpot(positions, std::move(all), ring);
}
