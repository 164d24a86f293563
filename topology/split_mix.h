#pragma once

#include <cstdint>

// SplitMix64 (Steele, Lea and Flood, "Fast splittable pseudorandom number
// generators", 2014): a 64-bit state that advances by a fixed odd step and a
// mix of it as each number. The same numbers on every system and with every
// standard library, for the seeded draws of the layout, the study and the
// name tables.

// The number SplitMix64 gives from state x: x advanced by one step, mixed.
// Also a good hash of x.
constexpr std::uint64_t splitMix64(std::uint64_t x)
{
    x += 0x9e3779b97f4a7c15ull;
    x = (x ^ (x >> 30)) * 0xbf58476d1ce4e5b9ull;
    x = (x ^ (x >> 27)) * 0x94d049bb133111ebull;
    return x ^ (x >> 31);
}

// The generator: next() is splitMix64(state), the state then advanced by one step.
class SplitMix64 {
public:
    constexpr explicit SplitMix64(std::uint64_t seed) : state(seed) {}

    constexpr std::uint64_t next()
    {
        const std::uint64_t number = splitMix64(state);
        state += 0x9e3779b97f4a7c15ull;
        return number;
    }

private:
    std::uint64_t state;
};
