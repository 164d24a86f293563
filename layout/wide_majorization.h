#pragma once

#include <cstdint>

// The sums of one node's majorization step (layout/stress_majorization.cpp)
// over the others four pairs at a time in one AVX register, where the
// processor has it (layout/wide_lanes.h), instead of two SSE2 halves: each
// lane the same correctly rounded operations in the same order, so the same
// bits as DoubleLanes.
//
// Over the nodes 0 to count - 1 (count a multiple of four): with d = row[j]
// the hop count and t = inverse[d] (1 / d, 0 for no pair), lane j % 4 sums
// t^2 x_j + t (x_i - x_j) / |p_i - p_j| into sumX (sumY alike) and, where t
// is above 0, the pair's stress (|p_i - p_j| t - 1)^2 into stress.
void wideMajorizationSums(const std::int32_t* row, const double* inverse, const double* x, const double* y, int count,
                          double xi, double yi, double* sumX, double* sumY, double* stress);
