#include "layout/curve_order.h"

#include <algorithm>
#include <cstdint>
#include <utility>

#include "layout/part_packing.h"

namespace {

// Where (x, y) of a 2^levels x 2^levels grid lies along the Hilbert curve.
std::uint64_t hilbertIndex(int levels, std::uint32_t x, std::uint32_t y)
{
    std::uint64_t index = 0;
    for (std::uint32_t half = std::uint32_t(1) << (levels - 1); half > 0; half >>= 1) {
        const std::uint32_t right = (x & half) ? 1 : 0;
        const std::uint32_t up = (y & half) ? 1 : 0;
        index += std::uint64_t(half) * half * ((3 * right) ^ up);
        if (up == 0) {  // the quadrant's curve turns: mirror and swap the rest
            if (right == 1) {
                x = half - 1 - (x & (half - 1));
                y = half - 1 - (y & (half - 1));
            }
            std::swap(x, y);
        }
    }
    return index;
}

}  // namespace

std::vector<int> curveOrder(const std::vector<MapPoint>& positions)
{
    constexpr int levels = 16;
    const PointBounds bounds = boundsOf(positions);
    const double last = double((1 << levels) - 1);
    const double scaleX = bounds.width() > 0.0 ? last / bounds.width() : 0.0;
    const double scaleY = bounds.height() > 0.0 ? last / bounds.height() : 0.0;
    // A cell on the grid, or 0 for what is not a number.
    const auto cell = [last](double offset) { return offset >= 0.0 ? std::uint32_t(std::min(offset, last)) : 0u; };
    std::vector<std::pair<std::uint64_t, int>> keyed(positions.size());
    for (std::size_t i = 0; i < positions.size(); ++i) {
        const std::uint32_t x = cell((positions[i].x - bounds.minX) * scaleX);
        const std::uint32_t y = cell((positions[i].y - bounds.minY) * scaleY);
        keyed[i] = {hilbertIndex(levels, x, y), int(i)};
    }
    std::sort(keyed.begin(), keyed.end());
    std::vector<int> order(positions.size());
    for (std::size_t i = 0; i < keyed.size(); ++i)
        order[i] = keyed[i].second;
    return order;
}

