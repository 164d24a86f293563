/*
 * Code that works on four floats at a time fills a value with all, of or load, combines values
 * lane by lane with the operators and sqrt, and takes the results out with store or sum. Both
 * branches of the preprocessor test offer the same names with the same lane order, so callers need
 * no test of their own. whereAbove stands in for a branch, which four lanes with different
 * outcomes could not share.
 */
#pragma once

// Four floats computed side by side: SSE2 where the processor has it (every
// x86-64), plain loops elsewhere. Each operation is one correctly rounded
// IEEE operation a lane either way, so both give the same bits.

#if defined(__SSE2__) || defined(_M_X64)
#include <emmintrin.h>
#define LAYOUT_FLOAT_LANES_SSE2 1
#else
#include <cmath>

#include "layout/plain_lanes.h"
#endif

struct FloatLanes {
    static constexpr int count = 4;

#if defined(LAYOUT_FLOAT_LANES_SSE2)
    __m128 v;

    static FloatLanes all(float a) { return {_mm_set1_ps(a)}; }
    // _mm_setr_ps takes its arguments from lane 0 upward, so a lands in lane 0, as in the plain
    // version.
    static FloatLanes of(float a, float b, float c, float d) { return {_mm_setr_ps(a, b, c, d)}; }
    // The unaligned load lets from point at any float, but four floats must be readable there.
    static FloatLanes load(const float* from) { return {_mm_loadu_ps(from)}; }
    void store(float* to) const { _mm_storeu_ps(to, v); }
    // Sixteen bytes, whole numbers from 0 to 255, four to a FloatLanes.
    static void ofSixteenBytes(const unsigned char* from, FloatLanes* to)
    {
        const __m128i zero = _mm_setzero_si128();
        const __m128i bytes = _mm_loadu_si128(reinterpret_cast<const __m128i*>(from));
        // Interleaving with zeros widens each byte without its sign, to 16 bits here and 32 below:
        // 200 stays 200 and does not become -56.
        const __m128i low = _mm_unpacklo_epi8(bytes, zero);
        const __m128i high = _mm_unpackhi_epi8(bytes, zero);
        // low holds bytes 0 to 7 and high 8 to 15, so the four results keep the order of the
        // input.
        to[0] = {_mm_cvtepi32_ps(_mm_unpacklo_epi16(low, zero))};
        to[1] = {_mm_cvtepi32_ps(_mm_unpackhi_epi16(low, zero))};
        to[2] = {_mm_cvtepi32_ps(_mm_unpacklo_epi16(high, zero))};
        to[3] = {_mm_cvtepi32_ps(_mm_unpackhi_epi16(high, zero))};
    }

    // Lane k takes lane k xor flip (flip 0 to 3).
    FloatLanes flipped(unsigned flip) const
    {
        switch (flip) {
        case 1:
            // _MM_SHUFFLE names the source of lane 3 first: (2, 3, 0, 1) gives lane 0 the old lane
            // 1, as 0 xor 1 asks.
            return {_mm_shuffle_ps(v, v, _MM_SHUFFLE(2, 3, 0, 1))};
        case 2:
            return {_mm_shuffle_ps(v, v, _MM_SHUFFLE(1, 0, 3, 2))};
        case 3:
            return {_mm_shuffle_ps(v, v, _MM_SHUFFLE(0, 1, 2, 3))};
        default:
            return *this;
        }
    }

    friend FloatLanes operator+(FloatLanes a, FloatLanes b) { return {_mm_add_ps(a.v, b.v)}; }
    friend FloatLanes operator-(FloatLanes a, FloatLanes b) { return {_mm_sub_ps(a.v, b.v)}; }
    friend FloatLanes operator*(FloatLanes a, FloatLanes b) { return {_mm_mul_ps(a.v, b.v)}; }
    friend FloatLanes operator/(FloatLanes a, FloatLanes b) { return {_mm_div_ps(a.v, b.v)}; }
    friend FloatLanes sqrt(FloatLanes a) { return {_mm_sqrt_ps(a.v)}; }
    // Lane by lane: a where above exceeds limit, else 0 (also where either is not a number).
    friend FloatLanes whereAbove(FloatLanes above, FloatLanes limit, FloatLanes a)
    {
        // The comparison yields all one bits or all zero bits in a lane, so the and keeps a's
        // exact bits or leaves 0.
        return {_mm_and_ps(_mm_cmpgt_ps(above.v, limit.v), a.v)};
    }
#else
    float v[count];

    static FloatLanes all(float a) { return {{a, a, a, a}}; }
    static FloatLanes of(float a, float b, float c, float d) { return {{a, b, c, d}}; }
    static FloatLanes load(const float* from) { return {{from[0], from[1], from[2], from[3]}}; }
    FloatLanes flipped(unsigned flip) const
    {
        FloatLanes result;
        for (unsigned k = 0; k < unsigned(count); ++k)
            result.v[k] = v[k ^ (flip & 3u)];
        return result;
    }
    static void ofSixteenBytes(const unsigned char* from, FloatLanes* to)
    {
        // Lane 1 of to[2] comes from byte 4 * 2 + 1 = 9.
        for (int k = 0; k < count; ++k)
            for (int lane = 0; lane < count; ++lane)
                to[k].v[lane] = float(from[count * k + lane]);
    }
    void store(float* to) const
    {
        for (int k = 0; k < count; ++k)
            to[k] = v[k];
    }

    friend FloatLanes operator+(FloatLanes a, FloatLanes b) { return laneByLane([](float x, float y) { return x + y; }, a, b); }
    friend FloatLanes operator-(FloatLanes a, FloatLanes b) { return laneByLane([](float x, float y) { return x - y; }, a, b); }
    friend FloatLanes operator*(FloatLanes a, FloatLanes b) { return laneByLane([](float x, float y) { return x * y; }, a, b); }
    friend FloatLanes operator/(FloatLanes a, FloatLanes b) { return laneByLane([](float x, float y) { return x / y; }, a, b); }
    friend FloatLanes sqrt(FloatLanes a) { return laneByLane([](float x) { return std::sqrt(x); }, a); }
    friend FloatLanes whereAbove(FloatLanes above, FloatLanes limit, FloatLanes a)
    {
        return laneByLane([](float over, float bound, float x) { return over > bound ? x : 0.0f; }, above, limit, a);
    }
#endif

    // (lane 0 + lane 1) + (lane 2 + lane 3), the same on every build.
    float sum() const
    {
        // Float addition depends on its grouping, so this one must stay: lanes 1e8, 1, -1e8, 1
        // give 0 here, but 1 when added from left to right.
        float lanes[count];
        store(lanes);
        return (lanes[0] + lanes[1]) + (lanes[2] + lanes[3]);
    }
};
