#include "layout/wide_far_sums.h"

#include <algorithm>
#include <cstddef>

#include "layout/float_lanes.h"
#include "layout/wide_lanes.h"

#if defined(LAYOUT_WIDE_LANES)
#include <immintrin.h>

namespace {

constexpr int batch = 64;

// A block of nodes' float sums, [0] of x and [1] of y: at most sixteen nodes.
using BlockSums = float[2][16];

// Adds a block's sums, from node first on, to the double sums of its nodes
// below end.
inline void addBlockSums(double* x, double* y, const BlockSums& sums, int first, int end)
{
    for (int k = first; k < end; ++k) {
        x[k] += double(sums[0][k - first]);
        y[k] += double(sums[1][k - first]);
    }
}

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

// Rows of sixteen bytes, four rows at a time (groups of them): fours[group *
// 4 + quarter] holds, in 32-bit lanes, rows 4 group .. + 3 of the columns 4
// quarter .. + 3. The first steps of the transpositions below.
template <int groups>
LAYOUT_AVX inline void fourRowsAColumn(const __m128i* rows, __m128i* fours)
{
#pragma GCC unroll 4
    for (int group = 0; group < groups; ++group) {
        const __m128i* four = rows + 4 * group;
        // 16-bit lanes: rows 0 and 1 of the group, columns 0-7 and 8-15; then rows 2 and 3.
        const __m128i low[2] = {_mm_unpacklo_epi8(four[0], four[1]), _mm_unpackhi_epi8(four[0], four[1])};
        const __m128i high[2] = {_mm_unpacklo_epi8(four[2], four[3]), _mm_unpackhi_epi8(four[2], four[3])};
        fours[4 * group + 0] = _mm_unpacklo_epi16(low[0], high[0]);
        fours[4 * group + 1] = _mm_unpackhi_epi16(low[0], high[0]);
        fours[4 * group + 2] = _mm_unpacklo_epi16(low[1], high[1]);
        fours[4 * group + 3] = _mm_unpackhi_epi16(low[1], high[1]);
    }
}

// Eight rows of sixteen bytes, rows[r] bytes c, as columns two to a
// register: columnPairs[m] bytes r column 2m, bytes 8 + r column 2m + 1.
LAYOUT_AVX inline void transposeEightRows(const __m128i* rows, __m128i* columnPairs)
{
    __m128i fours[8];
    fourRowsAColumn<2>(rows, fours);
#pragma GCC unroll 4
    for (int quarter = 0; quarter < 4; ++quarter) {
        columnPairs[2 * quarter] = _mm_unpacklo_epi32(fours[quarter], fours[4 + quarter]);
        columnPairs[2 * quarter + 1] = _mm_unpackhi_epi32(fours[quarter], fours[4 + quarter]);
    }
}

// Eight nodes here at hx, hy against one there: their hops to it, the low
// eight bytes of column.
LAYOUT_AVX inline void addOneThere(__m256 hx, __m256 hy, float thereX, float thereY, __m128i column, __m256& sumX,
                                   __m256& sumY)
{
    const __m128 low = _mm_cvtepi32_ps(_mm_cvtepu8_epi32(column));
    const __m128 high = _mm_cvtepi32_ps(_mm_cvtepu8_epi32(_mm_srli_si128(column, 4)));
    const __m256 d = _mm256_insertf128_ps(_mm256_castps128_ps256(low), high, 1);
    const __m256 dx = _mm256_sub_ps(hx, _mm256_set1_ps(thereX));
    const __m256 dy = _mm256_sub_ps(hy, _mm256_set1_ps(thereY));
    const __m256 pull = pullOf(d, dx, dy);
    sumX = _mm256_add_ps(sumX, _mm256_mul_ps(pull, dx));
    sumY = _mm256_add_ps(sumY, _mm256_mul_ps(pull, dy));
}

}  // namespace

// The row form's sums, as in the four-lane form (see widestAddRows below),
// eight rows at a time.
LAYOUT_AVX void wideAddRows(double* x, double* y, const float* hereX, const float* hereY, int count,
                            const float* thereX, const float* thereY, const unsigned char* hops)
{
    constexpr int block = 8;
    for (int k0 = 0; k0 < count; k0 += block) {
        const __m256 hx = _mm256_loadu_ps(hereX + k0);
        const __m256 hy = _mm256_loadu_ps(hereY + k0);
        __m256 sumX0 = _mm256_setzero_ps(), sumX1 = sumX0, sumX2 = sumX0, sumX3 = sumX0;
        __m256 sumY0 = sumX0, sumY1 = sumX0, sumY2 = sumX0, sumY3 = sumX0;
        for (int j0 = 0; j0 < batch; j0 += 16) {
            __m128i rows[block];
#pragma GCC unroll 8
            for (int r = 0; r < block; ++r)
                rows[r] = _mm_loadu_si128(reinterpret_cast<const __m128i*>(hops + std::size_t(k0 + r) * batch + j0));
            __m128i columnPairs[block];
            transposeEightRows(rows, columnPairs);
#pragma GCC unroll 4
            for (int m = 0; m < block; m += 2) {
                const int j = j0 + 2 * m;
                addOneThere(hx, hy, thereX[j], thereY[j], columnPairs[m], sumX0, sumY0);
                addOneThere(hx, hy, thereX[j + 1], thereY[j + 1], _mm_srli_si128(columnPairs[m], 8), sumX1, sumY1);
                addOneThere(hx, hy, thereX[j + 2], thereY[j + 2], columnPairs[m + 1], sumX2, sumY2);
                addOneThere(hx, hy, thereX[j + 3], thereY[j + 3], _mm_srli_si128(columnPairs[m + 1], 8), sumX3, sumY3);
            }
        }
        BlockSums sums;
        _mm256_storeu_ps(sums[0], _mm256_add_ps(_mm256_add_ps(sumX0, sumX1), _mm256_add_ps(sumX2, sumX3)));
        _mm256_storeu_ps(sums[1], _mm256_add_ps(_mm256_add_ps(sumY0, sumY1), _mm256_add_ps(sumY2, sumY3)));
        addBlockSums(x, y, sums, k0, std::min(count, k0 + block));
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
        BlockSums sums;
        for (int half = 0; half < 2; ++half) {
            _mm256_storeu_ps(sums[0] + 8 * half, sumX[half]);
            _mm256_storeu_ps(sums[1] + 8 * half, sumY[half]);
        }
        addBlockSums(x, y, sums, k0, std::min(count, k0 + block));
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

// Sixteen rows of sixteen bytes, rows[r] bytes c, as sixteen columns:
// columns[c] bytes r. (Unrolled, so that the squares stay in registers.)
LAYOUT_AVX512 inline void transposeSixteenBytes(const __m128i* rows, __m128i* columns)
{
    __m128i fours[16];
    fourRowsAColumn<4>(rows, fours);
#pragma GCC unroll 4
    for (int quarter = 0; quarter < 4; ++quarter) {
        // Rows 0-7 and 8-15 of columns 4 quarter .. + 3, two columns a register.
        const __m128i top[2] = {_mm_unpacklo_epi32(fours[quarter], fours[4 + quarter]),
                                _mm_unpackhi_epi32(fours[quarter], fours[4 + quarter])};
        const __m128i bottom[2] = {_mm_unpacklo_epi32(fours[8 + quarter], fours[12 + quarter]),
                                   _mm_unpackhi_epi32(fours[8 + quarter], fours[12 + quarter])};
#pragma GCC unroll 2
        for (int pair = 0; pair < 2; ++pair) {
            columns[4 * quarter + 2 * pair] = _mm_unpacklo_epi64(top[pair], bottom[pair]);
            columns[4 * quarter + 2 * pair + 1] = _mm_unpackhi_epi64(top[pair], bottom[pair]);
        }
    }
}

// Sixteen nodes here at hx, hy against one there: their hops to it, bytes,
// in a column.
LAYOUT_AVX512 inline void addOneThere(__m512 hx, __m512 hy, float thereX, float thereY, __m128i column, __m512& sumX,
                                      __m512& sumY)
{
    const __m512 dx = _mm512_sub_ps(hx, _mm512_set1_ps(thereX));
    const __m512 dy = _mm512_sub_ps(hy, _mm512_set1_ps(thereY));
    const __m512 pull = pullOf(_mm512_cvtepi32_ps(_mm512_cvtepu8_epi32(column)), dx, dy);
    sumX = _mm512_add_ps(sumX, _mm512_mul_ps(pull, dx));
    sumY = _mm512_add_ps(sumY, _mm512_mul_ps(pull, dy));
}

}  // namespace

// The row form's sums, lane l of a row adding the pairs j = l, l + 4, ...
// in turn and the four lanes then (0 + 1) + (2 + 3), as in the four-lane
// form; but sixteen rows at a time, each in a lane, so that no sum waits on
// the one before it: the tile's bytes go a square of sixteen at a time
// through a transposition, a column of the sixteen rows for each node there.
LAYOUT_AVX512 void widestAddRows(double* x, double* y, const float* hereX, const float* hereY, int count,
                                 const float* thereX, const float* thereY, const unsigned char* hops)
{
    constexpr int block = 16;
    for (int k0 = 0; k0 < count; k0 += block) {
        const __m512 hx = _mm512_loadu_ps(hereX + k0);
        const __m512 hy = _mm512_loadu_ps(hereY + k0);
        // The sums of lanes 0 to 3 of the row form.
        __m512 sumX0 = _mm512_setzero_ps(), sumX1 = sumX0, sumX2 = sumX0, sumX3 = sumX0;
        __m512 sumY0 = sumX0, sumY1 = sumX0, sumY2 = sumX0, sumY3 = sumX0;
        for (int j0 = 0; j0 < batch; j0 += block) {
            __m128i rows[block];
#pragma GCC unroll 16
            for (int r = 0; r < block; ++r)
                rows[r] = _mm_loadu_si128(reinterpret_cast<const __m128i*>(hops + std::size_t(k0 + r) * batch + j0));
            __m128i columns[block];
            transposeSixteenBytes(rows, columns);
#pragma GCC unroll 4
            for (int c = 0; c < block; c += 4) {
                addOneThere(hx, hy, thereX[j0 + c], thereY[j0 + c], columns[c], sumX0, sumY0);
                addOneThere(hx, hy, thereX[j0 + c + 1], thereY[j0 + c + 1], columns[c + 1], sumX1, sumY1);
                addOneThere(hx, hy, thereX[j0 + c + 2], thereY[j0 + c + 2], columns[c + 2], sumX2, sumY2);
                addOneThere(hx, hy, thereX[j0 + c + 3], thereY[j0 + c + 3], columns[c + 3], sumX3, sumY3);
            }
        }
        BlockSums sums;
        _mm512_storeu_ps(sums[0], _mm512_add_ps(_mm512_add_ps(sumX0, sumX1), _mm512_add_ps(sumX2, sumX3)));
        _mm512_storeu_ps(sums[1], _mm512_add_ps(_mm512_add_ps(sumY0, sumY1), _mm512_add_ps(sumY2, sumY3)));
        addBlockSums(x, y, sums, k0, std::min(count, k0 + block));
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
        BlockSums sums;
        _mm512_storeu_ps(sums[0], sumX);
        _mm512_storeu_ps(sums[1], sumY);
        addBlockSums(x, y, sums, k0, std::min(count, k0 + block));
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
