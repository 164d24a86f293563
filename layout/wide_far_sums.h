#pragma once

// The far sums of the majorization sweeps (layout/all_pairs_stress.cpp)
// eight pairs at a time, in AVX, or sixteen, in AVX-512, where the
// processor has it: the roots and divisions of eight or sixteen pairs in one
// instruction each, then the same sums in the same order as the four-lane
// form, so the same bits.
//
// x, y: the sums of the count nodes at hereX, hereY (a batch, its places
// padded to 64) against the 64 nodes at thereX, thereY, added to; hops as
// in the tiles: hops[k * 64 + j] from node k here to node j there
// (wideAddRows) or hops[j * 64 + k] (wideAddColumns).

// Only where wideLanesAvailable() (layout/wide_lanes.h).
void wideAddRows(double* x, double* y, const float* hereX, const float* hereY, int count, const float* thereX,
                 const float* thereY, const unsigned char* hops);
void wideAddColumns(double* x, double* y, const float* hereX, const float* hereY, int count, const float* thereX,
                    const float* thereY, const unsigned char* hops);

// Only where widestLanesAvailable().
void widestAddRows(double* x, double* y, const float* hereX, const float* hereY, int count, const float* thereX,
                   const float* thereY, const unsigned char* hops);
void widestAddColumns(double* x, double* y, const float* hereX, const float* hereY, int count, const float* thereX,
                      const float* thereY, const unsigned char* hops);
