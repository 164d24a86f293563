#pragma once

#include <cstdint>
#include <cstdlib>

#include "network/multicast_run.h"

// The C library's generator as the engine's random source, as nodvarel
// draws its groups: seed it with std::srand first.
inline RandomSource cLibraryRandom()
{
    return {[] { return std::rand(); }, static_cast<std::uint64_t>(RAND_MAX)};
}
