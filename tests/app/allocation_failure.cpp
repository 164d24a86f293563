/*
 * Counts the allocations made through operator new and can make one chosen allocation throw. The
 * operators at the end pass through allocate(), which compares a running number with the one armed
 * by failOneAllocationAfter(). Under AddressSanitizer they are left out, so the count does not
 * move.
 */
#include "allocation_failure.h"

#include <cstdlib>
#include <new>

#if defined(__SANITIZE_ADDRESS__)
#define NODVAREL_OWN_OPERATOR_NEW 0
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define NODVAREL_OWN_OPERATOR_NEW 0
#endif
#endif
#ifndef NODVAREL_OWN_OPERATOR_NEW
#define NODVAREL_OWN_OPERATOR_NEW 1
#endif

namespace {
long long allocations = 0;
long long failAt = -1;  // allocation number that fails; -1 for none

[[maybe_unused]] void* allocate(std::size_t size)
{
    const long long number = allocations++;
    if (number == failAt) {
        // Disarmed before the throw, so that handling the exception can allocate again.
        failAt = -1;
        throw std::bad_alloc();
    }
    // operator new must return a non-null pointer even for size 0, while malloc(0) may return
    // null.
    if (void* block = std::malloc(size == 0 ? 1 : size))
        return block;
    throw std::bad_alloc();
}
}  // namespace

namespace apptest {
bool allocationFailuresAvailable() { return NODVAREL_OWN_OPERATOR_NEW != 0; }
long long allocationCount() { return allocations; }
// Numbers start at 0: with 10 allocations counted and 2 successes, number 12 fails after 10 and 11
// pass.
void failOneAllocationAfter(long long successes) { failAt = allocations + successes; }
void stopFailingAllocations() { failAt = -1; }
}  // namespace apptest

#if NODVAREL_OWN_OPERATOR_NEW
void* operator new(std::size_t size) { return allocate(size); }
void* operator new[](std::size_t size) { return allocate(size); }
void operator delete(void* block) noexcept { std::free(block); }
void operator delete[](void* block) noexcept { std::free(block); }
void operator delete(void* block, std::size_t) noexcept { std::free(block); }
void operator delete[](void* block, std::size_t) noexcept { std::free(block); }
#endif
