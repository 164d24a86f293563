#include "allocation_failure.h"

#include <cstdlib>
#include <new>

namespace {
long long allocations = 0;
long long failAt = -1;  // allocation number that fails; -1 for none

void* allocate(std::size_t size)
{
    const long long number = allocations++;
    if (number == failAt) {
        failAt = -1;
        throw std::bad_alloc();
    }
    if (void* block = std::malloc(size == 0 ? 1 : size))
        return block;
    throw std::bad_alloc();
}
}  // namespace

namespace apptest {
long long allocationCount() { return allocations; }
void failOneAllocationAfter(long long successes) { failAt = allocations + successes; }
void stopFailingAllocations() { failAt = -1; }
}  // namespace apptest

void* operator new(std::size_t size) { return allocate(size); }
void* operator new[](std::size_t size) { return allocate(size); }
void operator delete(void* block) noexcept { std::free(block); }
void operator delete[](void* block) noexcept { std::free(block); }
void operator delete(void* block, std::size_t) noexcept { std::free(block); }
void operator delete[](void* block, std::size_t) noexcept { std::free(block); }
