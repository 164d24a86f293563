#pragma once

// The test executable replaces the global operator new and delete with
// counting versions that can be told to fail once, so that a test can make a
// chosen step of a computation run out of memory.
namespace apptest {

// False in sanitizer builds: AddressSanitizer brings its own operator new,
// and mixing the two makes it report mismatched frees. The counters then
// stay at 0 and nothing fails.
bool allocationFailuresAvailable();

// Allocations made through operator new so far in this process.
long long allocationCount();
// Lets the next `successes` allocations through and makes the one after them
// throw std::bad_alloc; then allocation works normally again.
void failOneAllocationAfter(long long successes);
// Disarms a pending failure that did not happen.
void stopFailingAllocations();

}  // namespace apptest
