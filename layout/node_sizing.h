#pragma once

#include <vector>

#include "layout/network_map.h"

inline constexpr double smallestNodeRadius = 1.5;
inline constexpr double largestNodeRadius = 10.0;
// A circle's radius as a share of the lower quartile of the
// nearest-neighbour distances: three nodes in four keep at least a fifth of
// the distance to their nearest neighbour free.
inline constexpr double radiusShare = 0.4;

// The distance from each point to the nearest other point (0 for points on
// one spot; infinite for a single point), found on a grid in about linear time.
std::vector<double> nearestNeighbourDistances(const std::vector<MapPoint>& points);

// The node radius for these centres (panel units): radiusShare of the
// lower quartile of the nearest-neighbour distances, between smallestNodeRadius and
// largestNodeRadius.
double nodeRadiusFor(const std::vector<MapPoint>& centres);
