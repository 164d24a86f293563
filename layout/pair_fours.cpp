#include "layout/pair_fours.h"

#include <algorithm>
#include <stdexcept>
#include <string>

#include "layout/pair_move.h"

#if defined(__SSE2__) || defined(_M_X64)
#include <emmintrin.h>
#define LAYOUT_PAIR_FOURS_SSE2 1
#endif

PairFours pairFoursOf(const std::vector<HopPair>& pairs, std::size_t runLength, int nodes, int apart)
{
    if (nodes < 0 || nodes > 65536 - spareFourPoints)
        throw std::invalid_argument("pairs in fours of " + std::to_string(nodes) + " nodes: at most " +
                                    std::to_string(65536 - spareFourPoints) + " fit");
    PairFours result;
    // lastFour[node]: the last four that took the node, in its run or before.
    std::vector<std::int64_t> lastFour(std::size_t(nodes), -1);
    std::vector<unsigned char> lanes;  // of each four of the run
    const std::size_t step = std::max<std::size_t>(runLength, 1);
    const std::int64_t gap = std::int64_t(std::max(apart, 0)) + 1;
    for (std::size_t begin = 0; begin < pairs.size(); begin += step) {
        const std::int64_t first = std::int64_t(result.fours.size());
        result.runStarts.push_back(std::uint32_t(first));
        const std::size_t end = std::min(pairs.size(), begin + step);
        lanes.clear();
        std::int64_t open = first;  // the first four of the run with room
        for (std::size_t k = begin; k < end; ++k) {
            const HopPair& pair = pairs[k];
            std::int64_t at = open;
            for (const std::int64_t last : {lastFour[pair.a], lastFour[pair.b]})
                if (last >= first)
                    at = std::max(at, last + gap);
            while (at - first < std::int64_t(lanes.size()) && lanes[std::size_t(at - first)] == 4)
                ++at;
            while (at - first >= std::int64_t(lanes.size())) {
                lanes.push_back(0);
                result.fours.push_back(FourPairs{});
            }
            FourPairs& four = result.fours[std::size_t(at)];
            const unsigned char lane = lanes[std::size_t(at - first)]++;
            four.a[lane] = pair.a;
            four.b[lane] = pair.b;
            four.hops[lane] = pair.hops;
            lastFour[pair.a] = lastFour[pair.b] = at;
            while (open - first < std::int64_t(lanes.size()) && lanes[std::size_t(open - first)] == 4)
                ++open;
        }
        for (std::size_t f = 0; f < lanes.size(); ++f)
            for (int lane = lanes[f]; lane < 4; ++lane) {
                FourPairs& four = result.fours[std::size_t(first) + f];
                four.a[lane] = std::uint16_t(nodes + 2 * lane);
                four.b[lane] = std::uint16_t(nodes + 2 * lane + 1);
                four.hops[lane] = 0;
            }
    }
    result.runStarts.push_back(std::uint32_t(result.fours.size()));
    return result;
}

#if defined(LAYOUT_PAIR_FOURS_SSE2)

namespace {

__m128 twoPoints(const PlanePoint* first, const PlanePoint* second)
{
    const __m128 none = _mm_setzero_ps();
    return _mm_loadh_pi(_mm_loadl_pi(none, reinterpret_cast<const __m64*>(first)),
                        reinterpret_cast<const __m64*>(second));
}

void storeTwoPoints(__m128 both, PlanePoint* first, PlanePoint* second)
{
    _mm_storel_pi(reinterpret_cast<__m64*>(first), both);
    _mm_storeh_pi(reinterpret_cast<__m64*>(second), both);
}

}  // namespace

// Lane by lane the operations of movePairTowardsIdeal, in its order. Where
// it moves nothing (nodes on one spot, an empty lane) the lane takes away
// +0, which leaves every number as it is (-0 too, which adding +0 would
// not); so the second node takes away the negated move rather than adding
// the move, the same sum.
void moveFours(const FourPairs* begin, const FourPairs* end, const float* shares, PlanePoint* points)
{
    const __m128 half = _mm_set1_ps(0.5f);
    const __m128 one = _mm_set1_ps(1.0f);
    const __m128 nearest = _mm_set1_ps(1e-12f);
    const __m128 sign = _mm_set1_ps(-0.0f);
    for (const FourPairs* four = begin; four != end; ++four) {
        PlanePoint* a[4] = {points + four->a[0], points + four->a[1], points + four->a[2], points + four->a[3]};
        PlanePoint* b[4] = {points + four->b[0], points + four->b[1], points + four->b[2], points + four->b[3]};
        const __m128 a01 = twoPoints(a[0], a[1]);
        const __m128 a23 = twoPoints(a[2], a[3]);
        const __m128 b01 = twoPoints(b[0], b[1]);
        const __m128 b23 = twoPoints(b[2], b[3]);
        const __m128 px = _mm_shuffle_ps(a01, a23, _MM_SHUFFLE(2, 0, 2, 0));
        const __m128 py = _mm_shuffle_ps(a01, a23, _MM_SHUFFLE(3, 1, 3, 1));
        const __m128 qx = _mm_shuffle_ps(b01, b23, _MM_SHUFFLE(2, 0, 2, 0));
        const __m128 qy = _mm_shuffle_ps(b01, b23, _MM_SHUFFLE(3, 1, 3, 1));
        const __m128 hops = _mm_cvtepi32_ps(_mm_loadu_si128(reinterpret_cast<const __m128i*>(four->hops)));
        const __m128 share =
            _mm_setr_ps(shares[four->hops[0]], shares[four->hops[1]], shares[four->hops[2]], shares[four->hops[3]]);
        const __m128 dx = _mm_sub_ps(px, qx);
        const __m128 dy = _mm_sub_ps(py, qy);
        const __m128 length = _mm_sqrt_ps(_mm_add_ps(_mm_mul_ps(dx, dx), _mm_mul_ps(dy, dy)));
        const __m128 apart = _mm_cmpgt_ps(length, nearest);
        const __m128 move = _mm_mul_ps(_mm_mul_ps(share, half), _mm_sub_ps(one, _mm_div_ps(hops, length)));
        const __m128 moveX = _mm_mul_ps(move, dx);
        const __m128 moveY = _mm_mul_ps(move, dy);
        const __m128 nx = _mm_sub_ps(px, _mm_and_ps(apart, moveX));
        const __m128 ny = _mm_sub_ps(py, _mm_and_ps(apart, moveY));
        const __m128 mx = _mm_sub_ps(qx, _mm_and_ps(apart, _mm_xor_ps(moveX, sign)));
        const __m128 my = _mm_sub_ps(qy, _mm_and_ps(apart, _mm_xor_ps(moveY, sign)));
        storeTwoPoints(_mm_unpacklo_ps(nx, ny), a[0], a[1]);
        storeTwoPoints(_mm_unpackhi_ps(nx, ny), a[2], a[3]);
        storeTwoPoints(_mm_unpacklo_ps(mx, my), b[0], b[1]);
        storeTwoPoints(_mm_unpackhi_ps(mx, my), b[2], b[3]);
    }
}

#else

void moveFours(const FourPairs* begin, const FourPairs* end, const float* shares, PlanePoint* points)
{
    for (const FourPairs* four = begin; four != end; ++four)
        for (int lane = 0; lane < 4; ++lane) {
            PlanePoint& a = points[four->a[lane]];
            PlanePoint& b = points[four->b[lane]];
            movePairTowardsIdeal(unsigned(four->hops[lane]), a.x, a.y, b.x, b.y, shares);
        }
}

#endif
