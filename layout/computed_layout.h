#pragma once

#include <vector>

#include "layout/link_adjacency.h"
#include "layout/network_map.h"

// Parts of up to stressMajorizationLimit nodes get stress majorization
// from a quick stochastic descent (below 100 nodes converged, as neato's,
// and from classical scaling too: the lower stress of the two); those of
// up to allPairsLimit nodes a stochastic descent over all pairs, then
// majorization sweeps over all pairs (both on the hop tiles of
// layout/all_pairs_stress.h, on the machine's threads), unless their
// all-pairs hop distances would take more than stressDistanceBudget steps
// (nodes x (nodes + links), a dense part); where their hop counts do not
// fit the tiles' bytes, the descent alone (6 to 20 sweeps over a list of
// all pairs). Larger ones, whose descent over all pairs would cost too
// much time, get the majorization sweeps alone where they fit, up to
// 10 000 nodes from PivotMDS and beyond from the sparse descent below;
// otherwise the same descent over each node's near nodes and 200 to 400
// pivots, up to sparseStochasticLimit nodes (some 130 MB of terms); beyond
// that PivotMDS refined by a few sweeps of sparse stress majorization.
inline constexpr int stressMajorizationLimit = 200;
inline constexpr int allPairsLimit = 2500;
inline constexpr int sparseStochasticLimit = 25000;
inline constexpr double stressDistanceBudget = 2e8;

// Positions for a part of the network from its links alone (nodes holds
// the part's node numbers): stress majorization, stochastic stress (all pairs or sparse) or PivotMDS by its size,
// scaled so that its mean link length is one unit and turned level (its
// smallest bounding box, the longer side horizontal). Needs a connected part.
std::vector<MapPoint> layoutPart(const LinkAdjacency& adjacency, const std::vector<int>& nodes);

// Positions for every node from the links alone: each connected part laid
// out on its own, then the parts packed in rows, one unit apart, in a
// rectangle about aspect times as wide as high, single nodes and pairs in a
// grid beside them (packPartsToFill).
std::vector<MapPoint> computedLayout(const LinkAdjacency& adjacency, double aspect);
