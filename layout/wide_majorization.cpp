/*
 * Adds up one node's position sums and stress over its pairs, four pairs to a register. The four
 * lanes of each total are written out separately, not added together. In a build without
 * LAYOUT_WIDE_LANES the body is empty and the output arrays keep what they held.
 */
#include "layout/wide_majorization.h"

#include "layout/wide_lanes.h"

#if defined(LAYOUT_WIDE_LANES)
#include <immintrin.h>

LAYOUT_AVX void wideMajorizationSums(const std::int32_t* row, const double* inverse, const double* x, const double* y,
                                     int count, double xi, double yi, double* sumX, double* sumY, double* stress)
{
    // Two nodes nearer than the root of this count as that far apart.
    const __m256d nearest = _mm256_set1_pd(1e-24);
    const __m256d one = _mm256_set1_pd(1.0);
    const __m256d hereX = _mm256_set1_pd(xi);
    const __m256d hereY = _mm256_set1_pd(yi);
    __m256d laneX = _mm256_setzero_pd();
    __m256d laneY = _mm256_setzero_pd();
    __m256d laneStress = _mm256_setzero_pd();
    for (int j = 0; j + 4 <= count; j += 4) {
        // _mm256_set_pd takes the highest lane first, so the indices run backwards to put node j
        // in lane 0, matching the loads from x + j and y + j.
        const __m256d toIdeal = _mm256_set_pd(inverse[row[j + 3]], inverse[row[j + 2]], inverse[row[j + 1]], inverse[row[j]]);
        const __m256d thereX = _mm256_loadu_pd(x + j);
        const __m256d thereY = _mm256_loadu_pd(y + j);
        const __m256d dx = _mm256_sub_pd(hereX, thereX);
        const __m256d dy = _mm256_sub_pd(hereY, thereY);
        // The floor keeps the division below finite: coincident nodes count as 1e-12 apart.
        const __m256d squared = _mm256_max_pd(_mm256_add_pd(_mm256_mul_pd(dx, dx), _mm256_mul_pd(dy, dy)), nearest);
        const __m256d push = _mm256_div_pd(toIdeal, _mm256_sqrt_pd(squared));
        const __m256d weight = _mm256_mul_pd(toIdeal, toIdeal);
        laneX = _mm256_add_pd(laneX, _mm256_add_pd(_mm256_mul_pd(weight, thereX), _mm256_mul_pd(push, dx)));
        laneY = _mm256_add_pd(laneY, _mm256_add_pd(_mm256_mul_pd(weight, thereY), _mm256_mul_pd(push, dy)));
        // squared * push is distance times t: at distance 3 and t = 0.5, 9 * (0.5 / 3) - 1 = 0.5,
        // adding 0.25.
        const __m256d off = _mm256_sub_pd(_mm256_mul_pd(squared, push), one);
        // With t = 0 off is -1 and would add 1, so the mask clears it; the position sums get 0
        // from t itself.
        const __m256d paired = _mm256_cmp_pd(toIdeal, _mm256_setzero_pd(), _CMP_GT_OQ);
        laneStress = _mm256_add_pd(laneStress, _mm256_and_pd(paired, _mm256_mul_pd(off, off)));
    }
    _mm256_storeu_pd(sumX, laneX);
    _mm256_storeu_pd(sumY, laneY);
    _mm256_storeu_pd(stress, laneStress);
}

#else

void wideMajorizationSums(const std::int32_t*, const double*, const double*, const double*, int, double, double,
                          double*, double*, double*)
{
}

#endif
