#pragma once

// Four doubles computed side by side, as two pairs in SSE2 registers where
// the processor has them (every x86-64), plain loops elsewhere. Each
// operation is one correctly rounded IEEE operation a lane either way, so
// both give the same bits (as layout/float_lanes.h does for floats).

#include <algorithm>

#if defined(__SSE2__) || defined(_M_X64)
#include <emmintrin.h>
#define LAYOUT_DOUBLE_LANES_SSE2 1
#else
#include <cmath>

#include "layout/plain_lanes.h"
#endif

struct DoubleLanes {
    static constexpr int count = 4;

#if defined(LAYOUT_DOUBLE_LANES_SSE2)
    __m128d low;  // lanes 0 and 1
    __m128d high;  // lanes 2 and 3

    static DoubleLanes all(double a) { return {_mm_set1_pd(a), _mm_set1_pd(a)}; }
    static DoubleLanes of(double a, double b, double c, double d) { return {_mm_set_pd(b, a), _mm_set_pd(d, c)}; }
    static DoubleLanes load(const double* from) { return {_mm_loadu_pd(from), _mm_loadu_pd(from + 2)}; }
    void store(double* to) const
    {
        _mm_storeu_pd(to, low);
        _mm_storeu_pd(to + 2, high);
    }

    friend DoubleLanes operator+(DoubleLanes a, DoubleLanes b) { return {_mm_add_pd(a.low, b.low), _mm_add_pd(a.high, b.high)}; }
    friend DoubleLanes operator-(DoubleLanes a, DoubleLanes b) { return {_mm_sub_pd(a.low, b.low), _mm_sub_pd(a.high, b.high)}; }
    friend DoubleLanes operator*(DoubleLanes a, DoubleLanes b) { return {_mm_mul_pd(a.low, b.low), _mm_mul_pd(a.high, b.high)}; }
    friend DoubleLanes operator/(DoubleLanes a, DoubleLanes b) { return {_mm_div_pd(a.low, b.low), _mm_div_pd(a.high, b.high)}; }
    friend DoubleLanes sqrt(DoubleLanes a) { return {_mm_sqrt_pd(a.low), _mm_sqrt_pd(a.high)}; }
    // Lane by lane: the larger of a and b (b where a is not a number).
    friend DoubleLanes max(DoubleLanes a, DoubleLanes b) { return {_mm_max_pd(a.low, b.low), _mm_max_pd(a.high, b.high)}; }
    // Lane by lane: a where above exceeds limit, else 0.
    friend DoubleLanes whereAbove(DoubleLanes above, DoubleLanes limit, DoubleLanes a)
    {
        return {_mm_and_pd(_mm_cmpgt_pd(above.low, limit.low), a.low),
                _mm_and_pd(_mm_cmpgt_pd(above.high, limit.high), a.high)};
    }
#else
    double v[count];

    static DoubleLanes all(double a) { return {{a, a, a, a}}; }
    static DoubleLanes of(double a, double b, double c, double d) { return {{a, b, c, d}}; }
    static DoubleLanes load(const double* from) { return {{from[0], from[1], from[2], from[3]}}; }
    void store(double* to) const { std::copy(v, v + count, to); }

    friend DoubleLanes operator+(DoubleLanes a, DoubleLanes b) { return laneByLane([](double x, double y) { return x + y; }, a, b); }
    friend DoubleLanes operator-(DoubleLanes a, DoubleLanes b) { return laneByLane([](double x, double y) { return x - y; }, a, b); }
    friend DoubleLanes operator*(DoubleLanes a, DoubleLanes b) { return laneByLane([](double x, double y) { return x * y; }, a, b); }
    friend DoubleLanes operator/(DoubleLanes a, DoubleLanes b) { return laneByLane([](double x, double y) { return x / y; }, a, b); }
    friend DoubleLanes sqrt(DoubleLanes a) { return laneByLane([](double x) { return std::sqrt(x); }, a); }
    friend DoubleLanes max(DoubleLanes a, DoubleLanes b) { return laneByLane([](double x, double y) { return x > y ? x : y; }, a, b); }
    friend DoubleLanes whereAbove(DoubleLanes above, DoubleLanes limit, DoubleLanes a)
    {
        return laneByLane([](double over, double bound, double x) { return over > bound ? x : 0.0; }, above, limit, a);
    }
#endif
};
