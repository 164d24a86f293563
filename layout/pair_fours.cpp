#include "layout/pair_fours.h"

#include <algorithm>
#include <stdexcept>
#include <string>

#include "layout/pair_move.h"
#include "layout/task_team.h"

#if defined(__SSE2__) || defined(_M_X64)
#include <emmintrin.h>
#define LAYOUT_PAIR_FOURS_SSE2 1
#endif

namespace {

void checkNodes(int nodes)
{
    if (nodes < 0 || nodes > 65536 - spareFourPoints)
        throw std::invalid_argument("pairs in fours of " + std::to_string(nodes) + " nodes: at most " +
                                    std::to_string(65536 - spareFourPoints) + " fit");
}

// One run of pairs put in fours. A pair goes to the first four with room
// at or after open (the run's first four with room) and at least gap fours
// after the last four of either node in the run; that place is found
// without a branch on either node, which no predictor foresees, and the
// run's fours are put together apart, in room for as many as it can take.
class RunInFours {
public:
    RunInFours(int nodes, int apart)
        : nodes(nodes), gap(std::int64_t(std::max(apart, 0)) + 1), lastFour(std::size_t(nodes), -gap)
    {
    }

    void start(std::size_t pairs)
    {
        // A run of k pairs takes at most gap x k fours (each at most gap
        // after the one before); one more stays empty for the searches.
        const std::size_t room = std::size_t(gap) * pairs + 1;
        lanes.assign(room, 0);
        if (fours.size() < room)
            fours.resize(room);
        // The run's fours are numbered from first, at least gap past the
        // last run's room: a node last taken before the run asks for no
        // four past the run's first.
        first = nextFirst;
        nextFirst += std::int64_t(room) + gap;
        open = 0;
        used = 0;
    }

    void put(const HopPair& pair)
    {
        std::int64_t at = std::max({open, lastFour[pair.a] - first + gap, lastFour[pair.b] - first + gap});
        while (lanes[std::size_t(at)] == 4)
            ++at;
        FourPairs& four = fours[std::size_t(at)];
        const unsigned char lane = lanes[std::size_t(at)]++;
        four.a[lane] = pair.a;
        four.b[lane] = pair.b;
        four.hops[lane] = pair.hops;
        lastFour[pair.a] = lastFour[pair.b] = first + at;
        used = std::max(used, at + 1);
        while (lanes[std::size_t(open)] == 4)
            ++open;
    }

    // The run's fours, their empty lanes joining spare points, at the end of result.
    void finish(PairFours& result)
    {
        result.runStarts.push_back(std::uint32_t(result.fours.size()));
        for (std::int64_t f = 0; f < used; ++f)
            for (int lane = lanes[std::size_t(f)]; lane < 4; ++lane) {
                fours[std::size_t(f)].a[lane] = std::uint16_t(nodes + 2 * lane);
                fours[std::size_t(f)].b[lane] = std::uint16_t(nodes + 2 * lane + 1);
                fours[std::size_t(f)].hops[lane] = 0;
            }
        result.fours.insert(result.fours.end(), fours.begin(), fours.begin() + used);
    }

private:
    int nodes;
    std::int64_t gap;
    std::vector<std::int64_t> lastFour;  // of each node: the last four that took it
    std::vector<unsigned char> lanes;    // taken in each four of the run
    std::vector<FourPairs> fours;
    std::int64_t nextFirst = 0;
    std::int64_t first = 0;
    std::int64_t open = 0;
    std::int64_t used = 0;
};

// The runs of pairs[begin, end) (begin the start of a run) in fours at the
// end of result. Two runs at a time, a pair of each in turn: each run's
// places wait on one another, the two runs' do not.
void putRunsInFours(const std::vector<HopPair>& pairs, std::size_t begin, std::size_t end, std::size_t runLength,
                    int nodes, int apart, PairFours& result)
{
    RunInFours one(nodes, apart);
    RunInFours other(nodes, apart);
    for (; begin < end; begin += 2 * runLength) {
        const std::size_t oneEnd = std::min(end, begin + runLength);
        const std::size_t otherEnd = std::min(end, oneEnd + runLength);
        const std::size_t oneCount = oneEnd - begin;
        const std::size_t otherCount = otherEnd - oneEnd;
        one.start(oneCount);
        other.start(otherCount);
        const HopPair* onePairs = pairs.data() + begin;
        const HopPair* otherPairs = pairs.data() + oneEnd;
        const std::size_t both = std::min(oneCount, otherCount);
        for (std::size_t k = 0; k < both; ++k) {
            one.put(onePairs[k]);
            other.put(otherPairs[k]);
        }
        for (std::size_t k = both; k < oneCount; ++k)
            one.put(onePairs[k]);
        one.finish(result);
        if (otherCount > 0)
            other.finish(result);
    }
}

}  // namespace

PairFours pairFoursOf(const std::vector<HopPair>& pairs, std::size_t runLength, int nodes, int apart)
{
    checkNodes(nodes);
    PairFours result;
    const std::size_t step = std::max<std::size_t>(runLength, 1);
    result.fours.reserve(pairs.size() / 4 + pairs.size() / 16 + 1);
    result.runStarts.reserve(pairs.size() / step + 2);
    putRunsInFours(pairs, 0, pairs.size(), step, nodes, apart, result);
    result.runStarts.push_back(std::uint32_t(result.fours.size()));
    return result;
}

PairFours pairFoursOf(std::vector<HopPair> pairs, std::size_t runLength, int nodes, int apart, TaskTeam& team)
{
    checkNodes(nodes);
    const std::size_t step = std::max<std::size_t>(runLength, 1);
    const std::size_t runs = (pairs.size() + step - 1) / step;
    const std::size_t chunks = std::min(runs, std::size_t(4 * team.workers()));
    if (chunks <= 1)
        return pairFoursOf(pairs, runLength, nodes, apart);
    // Each run's fours depend on its pairs alone: chunks of runs go on the
    // team, each into fours of its own, joined in order.
    std::vector<PairFours> parts(chunks);
    team.run(int(chunks), [&](int chunk, int) {
        const std::size_t firstRun = runs * std::size_t(chunk) / chunks;
        const std::size_t endRun = runs * std::size_t(chunk + 1) / chunks;
        const std::size_t begin = firstRun * step;
        const std::size_t end = std::min(pairs.size(), endRun * step);
        PairFours& part = parts[std::size_t(chunk)];
        part.fours.reserve((end - begin) / 4 + (end - begin) / 16 + 1);
        putRunsInFours(pairs, begin, end, step, nodes, apart, part);
    });
    pairs = {};
    PairFours result;
    std::size_t total = 0;
    for (const PairFours& part : parts)
        total += part.fours.size();
    result.fours.reserve(total);
    result.runStarts.reserve(runs + 1);
    for (const PairFours& part : parts) {
        const auto shift = std::uint32_t(result.fours.size());
        for (std::uint32_t start : part.runStarts)
            result.runStarts.push_back(start + shift);
        result.fours.insert(result.fours.end(), part.fours.begin(), part.fours.end());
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
