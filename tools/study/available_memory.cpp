/*
 * Scans /proc/meminfo entry by entry until the wanted one; a file that cannot be opened gives 0.
 */
#include "tools/study/available_memory.h"

#include <fstream>
#include <string>

std::size_t availableMemory()
{
    std::ifstream meminfo("/proc/meminfo");
    std::string name;
    std::size_t kilobytes = 0;
    std::string unit;
    while (meminfo >> name >> kilobytes >> unit)
        if (name == "MemAvailable:")
            return kilobytes * 1024;
    return 0;
}
