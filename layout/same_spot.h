#pragma once

#include <vector>

#include "layout/network_map.h"

// Sets apart the given nodes that stand on one spot (within a millionth of
// a unit: of a degree, or of a link's length): each such group goes round a ring of the given radius about the
// spot, in node order, so that no two of them coincide.
void setApartOnOneSpot(std::vector<MapPoint>& positions, std::vector<int> nodes, double ring);

// The same over every node.
void setApartOnOneSpot(std::vector<MapPoint>& positions, double ring);
