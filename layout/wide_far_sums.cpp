#include "layout/wide_far_sums.h"

#include <algorithm>
#include <cstddef>

#include "layout/float_lanes.h"
#include "layout/wide_lanes.h"

#if defined(LAYOUT_WIDE_LANES)
#include <immintrin.h>

namespace {

constexpr int batch = 64;

// Sixteen bytes, whole numbers from 0 to 255, as two sets of eight floats.
LAYOUT_AVX inline void eightsOfSixteenBytes(const unsigned char* from, __m256* to)
{
    FloatLanes fours[4];
    FloatLanes::ofSixteenBytes(from, fours);
    to[0] = _mm256_insertf128_ps(_mm256_castps128_ps256(fours[0].v), fours[1].v, 1);
    to[1] = _mm256_insertf128_ps(_mm256_castps128_ps256(fours[2].v), fours[3].v, 1);
}

// (d - |h - p|) / (d^2 |h - p|), 0 where there is no pair or the two lie on one spot.
LAYOUT_AVX inline __m256 pullOf(__m256 hops, __m256 dx, __m256 dy)
{
    const __m256 length = _mm256_sqrt_ps(_mm256_add_ps(_mm256_mul_ps(dx, dx), _mm256_mul_ps(dy, dy)));
    const __m256 pull = _mm256_div_ps(_mm256_sub_ps(hops, length), _mm256_mul_ps(_mm256_mul_ps(hops, hops), length));
    const __m256 paired = _mm256_cmp_ps(_mm256_mul_ps(length, hops), _mm256_set1_ps(1e-12f), _CMP_GT_OQ);
    return _mm256_and_ps(paired, pull);
}

}  // namespace

LAYOUT_AVX void wideAddRows(double* x, double* y, const float* hereX, const float* hereY, int count,
                            const float* thereX, const float* thereY, const unsigned char* hops)
{
    for (int k = 0; k < count; ++k) {
        const __m256 hx = _mm256_set1_ps(hereX[k]);
        const __m256 hy = _mm256_set1_ps(hereY[k]);
        __m128 sumX = _mm_setzero_ps();
        __m128 sumY = _mm_setzero_ps();
        for (int j0 = 0; j0 < batch; j0 += 16) {
            __m256 d[2];
            eightsOfSixteenBytes(hops + std::size_t(k) * batch + j0, d);
            for (int half = 0; half < 2; ++half) {
                const int j = j0 + 8 * half;
                const __m256 dx = _mm256_sub_ps(hx, _mm256_loadu_ps(thereX + j));
                const __m256 dy = _mm256_sub_ps(hy, _mm256_loadu_ps(thereY + j));
                const __m256 pull = pullOf(d[half], dx, dy);
                const __m256 px = _mm256_mul_ps(pull, dx);
                const __m256 py = _mm256_mul_ps(pull, dy);
                sumX = _mm_add_ps(sumX, _mm256_castps256_ps128(px));
                sumY = _mm_add_ps(sumY, _mm256_castps256_ps128(py));
                sumX = _mm_add_ps(sumX, _mm256_extractf128_ps(px, 1));
                sumY = _mm_add_ps(sumY, _mm256_extractf128_ps(py, 1));
            }
        }
        x[k] += double(FloatLanes{sumX}.sum());
        y[k] += double(FloatLanes{sumY}.sum());
    }
}

LAYOUT_AVX void wideAddColumns(double* x, double* y, const float* hereX, const float* hereY, int count,
                               const float* thereX, const float* thereY, const unsigned char* hops)
{
    constexpr int block = 16;
    for (int k0 = 0; k0 < count; k0 += block) {
        __m256 sumX[2] = {_mm256_setzero_ps(), _mm256_setzero_ps()};
        __m256 sumY[2] = {_mm256_setzero_ps(), _mm256_setzero_ps()};
        for (int j = 0; j < batch; ++j) {
            const __m256 px = _mm256_set1_ps(thereX[j]);
            const __m256 py = _mm256_set1_ps(thereY[j]);
            __m256 d[2];
            eightsOfSixteenBytes(hops + std::size_t(j) * batch + k0, d);
            for (int half = 0; half < 2; ++half) {
                const __m256 dx = _mm256_sub_ps(_mm256_loadu_ps(hereX + k0 + 8 * half), px);
                const __m256 dy = _mm256_sub_ps(_mm256_loadu_ps(hereY + k0 + 8 * half), py);
                const __m256 pull = pullOf(d[half], dx, dy);
                sumX[half] = _mm256_add_ps(sumX[half], _mm256_mul_ps(pull, dx));
                sumY[half] = _mm256_add_ps(sumY[half], _mm256_mul_ps(pull, dy));
            }
        }
        float sums[2][block];
        for (int half = 0; half < 2; ++half) {
            _mm256_storeu_ps(sums[0] + 8 * half, sumX[half]);
            _mm256_storeu_ps(sums[1] + 8 * half, sumY[half]);
        }
        for (int k = k0; k < std::min(count, k0 + block); ++k) {
            x[k] += double(sums[0][k - k0]);
            y[k] += double(sums[1][k - k0]);
        }
    }
}

// GCC 12 takes the undefined registers that its AVX-512 intrinsics start
// from for uninitialized (its bug 105593, mended in GCC 13).
#if defined(__GNUC__) && !defined(__clang__)
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wmaybe-uninitialized"
#endif

namespace {

// The same in sixteen lanes.
LAYOUT_AVX512 inline __m512 pullOf(__m512 hops, __m512 dx, __m512 dy)
{
    const __m512 length = _mm512_sqrt_ps(_mm512_add_ps(_mm512_mul_ps(dx, dx), _mm512_mul_ps(dy, dy)));
    const __m512 pull = _mm512_div_ps(_mm512_sub_ps(hops, length), _mm512_mul_ps(_mm512_mul_ps(hops, hops), length));
    const __mmask16 paired = _mm512_cmp_ps_mask(_mm512_mul_ps(length, hops), _mm512_set1_ps(1e-12f), _CMP_GT_OQ);
    return _mm512_maskz_mov_ps(paired, pull);
}

// Sixteen bytes as sixteen floats.
LAYOUT_AVX512 inline __m512 sixteenOfSixteenBytes(const unsigned char* from)
{
    return _mm512_cvtepi32_ps(_mm512_cvtepu8_epi32(_mm_loadu_si128(reinterpret_cast<const __m128i*>(from))));
}

}  // namespace

// The sums of a row go four lanes at a time, as in the four-lane form.
LAYOUT_AVX512 void widestAddRows(double* x, double* y, const float* hereX, const float* hereY, int count,
                                 const float* thereX, const float* thereY, const unsigned char* hops)
{
    for (int k = 0; k < count; ++k) {
        const __m512 hx = _mm512_set1_ps(hereX[k]);
        const __m512 hy = _mm512_set1_ps(hereY[k]);
        __m128 sumX = _mm_setzero_ps();
        __m128 sumY = _mm_setzero_ps();
        for (int j = 0; j < batch; j += 16) {
            const __m512 dx = _mm512_sub_ps(hx, _mm512_loadu_ps(thereX + j));
            const __m512 dy = _mm512_sub_ps(hy, _mm512_loadu_ps(thereY + j));
            const __m512 pull = pullOf(sixteenOfSixteenBytes(hops + std::size_t(k) * batch + j), dx, dy);
            const __m512 px = _mm512_mul_ps(pull, dx);
            const __m512 py = _mm512_mul_ps(pull, dy);
            sumX = _mm_add_ps(sumX, _mm512_extractf32x4_ps(px, 0));
            sumY = _mm_add_ps(sumY, _mm512_extractf32x4_ps(py, 0));
            sumX = _mm_add_ps(sumX, _mm512_extractf32x4_ps(px, 1));
            sumY = _mm_add_ps(sumY, _mm512_extractf32x4_ps(py, 1));
            sumX = _mm_add_ps(sumX, _mm512_extractf32x4_ps(px, 2));
            sumY = _mm_add_ps(sumY, _mm512_extractf32x4_ps(py, 2));
            sumX = _mm_add_ps(sumX, _mm512_extractf32x4_ps(px, 3));
            sumY = _mm_add_ps(sumY, _mm512_extractf32x4_ps(py, 3));
        }
        x[k] += double(FloatLanes{sumX}.sum());
        y[k] += double(FloatLanes{sumY}.sum());
    }
}

LAYOUT_AVX512 void widestAddColumns(double* x, double* y, const float* hereX, const float* hereY, int count,
                                    const float* thereX, const float* thereY, const unsigned char* hops)
{
    constexpr int block = 16;
    for (int k0 = 0; k0 < count; k0 += block) {
        __m512 sumX = _mm512_setzero_ps();
        __m512 sumY = _mm512_setzero_ps();
        for (int j = 0; j < batch; ++j) {
            const __m512 dx = _mm512_sub_ps(_mm512_loadu_ps(hereX + k0), _mm512_set1_ps(thereX[j]));
            const __m512 dy = _mm512_sub_ps(_mm512_loadu_ps(hereY + k0), _mm512_set1_ps(thereY[j]));
            const __m512 pull = pullOf(sixteenOfSixteenBytes(hops + std::size_t(j) * batch + k0), dx, dy);
            sumX = _mm512_add_ps(sumX, _mm512_mul_ps(pull, dx));
            sumY = _mm512_add_ps(sumY, _mm512_mul_ps(pull, dy));
        }
        float sums[2][block];
        _mm512_storeu_ps(sums[0], sumX);
        _mm512_storeu_ps(sums[1], sumY);
        for (int k = k0; k < std::min(count, k0 + block); ++k) {
            x[k] += double(sums[0][k - k0]);
            y[k] += double(sums[1][k - k0]);
        }
    }
}

#if defined(__GNUC__) && !defined(__clang__)
#pragma GCC diagnostic pop
#endif

#else

void wideAddRows(double*, double*, const float*, const float*, int, const float*, const float*, const unsigned char*) {}
void wideAddColumns(double*, double*, const float*, const float*, int, const float*, const float*, const unsigned char*)
{
}
void widestAddRows(double*, double*, const float*, const float*, int, const float*, const float*, const unsigned char*)
{
}
void widestAddColumns(double*, double*, const float*, const float*, int, const float*, const float*,
                      const unsigned char*)
{
}

#endif
