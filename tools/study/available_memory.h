#pragma once

#include <cstddef>

// The memory the system has available now (MemAvailable of /proc/meminfo),
// in bytes; 0 where the system does not say.
std::size_t availableMemory();
