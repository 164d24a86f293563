#pragma once

#include <string>

#include "layout/network_map.h"

namespace layouttest {

// Empty when every centre lies in the panel area, margin units in from its
// edges and from the legend box; else the first centre that does not.
std::string centreOutsideArea(const NetworkMap& map, double margin);

// Empty when every shown number and label lies in the panel area (2 units
// clear of the frame and the legend box), overlaps
// no other shown text and no node circle (a number may lie on its own
// circle); else the first that does not, by exact geometry.
std::string textOverlap(const NetworkMap& map);

// True when both maps hold the same values in every field.
bool sameMap(const NetworkMap& a, const NetworkMap& b);

}  // namespace layouttest
