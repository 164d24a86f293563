#pragma once

#include <vector>

#include "layout/network_map.h"

inline constexpr double smallestNodeRadius = 1.5;
inline constexpr double largestNodeRadius = 10.0;
// A circle's radius as a share of the lower quartile of the
// nearest-neighbour distances: three nodes in four keep at least a fifth of
// the distance to their nearest neighbour free.
inline constexpr double radiusShare = 0.4;
inline constexpr int radiusSample = 4096;

// The distance from every stride-th point (points 0, stride, 2 stride, ...)
// to the nearest other point (0 for points on one spot; infinite for a
// single point), found on a grid: about linear time where the points are
// spread, and never more than the sampled points times all points.
std::vector<double> nearestNeighbourDistances(const std::vector<MapPoint>& points, int stride = 1);

// The node radius for these centres (panel units): radiusShare of the
// lower quartile of the nearest-neighbour distances (of at most
// radiusSample evenly chosen nodes), between smallestNodeRadius and
// largestNodeRadius.
double nodeRadiusFor(const std::vector<MapPoint>& centres);
