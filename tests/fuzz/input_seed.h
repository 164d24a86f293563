#pragma once

#include <cstddef>
#include <cstdint>

// The random seed of a fuzz input: FNV-1a over its bytes, so that the same
// input always draws the same groups.
inline unsigned inputSeed(const std::uint8_t* data, std::size_t size)
{
    std::uint32_t hash = 2166136261u;
    for (std::size_t i = 0; i < size; ++i)
        hash = (hash ^ data[i]) * 16777619u;
    return hash;
}
