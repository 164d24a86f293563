#pragma once

#include <vector>

#include "layout/network_map.h"

// The nodes in the order of a Hilbert curve through their places (ties by
// number): nodes near each other in the plane, and so mostly in hops, come
// near each other. The breadth-first searches of 64 consecutive sources at
// once (layout/batch_search.h) reach each node at only a few depths when
// the sources lie near each other: half the time of the breadth-first
// numbering, whose 64 consecutive nodes lie along a ring.
std::vector<int> curveOrder(const std::vector<MapPoint>& positions);
