#pragma once

#include <cstdint>

// One node of 0 .. nodeCount - 1 from raw draws of 0 .. rawMax, such as
// std::rand's (rawMax RAND_MAX: 32767 with the Windows C runtime).
//
// Up to rawMax + 1 nodes it is raw() % nodeCount, one draw: what every
// network of that size has always drawn. Larger networks combine draws
// into one number of several digits in base rawMax + 1, uniform over
// 0 .. range - 1 with range the first power of rawMax + 1 not below
// nodeCount; a number at or above the largest multiple of nodeCount in
// range is drawn again, any other gives number % nodeCount, so that every
// node is equally likely. Needs nodeCount >= 1 and rawMax >= 1.
template <class RawDraw>
int drawNode(int nodeCount, RawDraw&& raw, std::uint64_t rawMax)
{
    const std::uint64_t nodes = static_cast<std::uint64_t>(nodeCount);
    const std::uint64_t base = rawMax + 1;
    if (nodes <= base)
        return static_cast<int>(static_cast<std::uint64_t>(raw()) % nodes);
    // nodes < 2^31 and base <= nodes, so range < 2^62.
    std::uint64_t range = base;
    int digits = 1;
    while (range < nodes) {
        range *= base;
        ++digits;
    }
    const std::uint64_t limit = range - range % nodes;
    for (;;) {
        std::uint64_t number = 0;
        for (int d = 0; d < digits; ++d)
            number = number * base + static_cast<std::uint64_t>(raw());
        if (number < limit)
            return static_cast<int>(number % nodes);
    }
}
