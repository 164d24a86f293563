#pragma once

#include <atomic>
#include <condition_variable>
#include <mutex>

// Sleeping until an atomic no longer holds a value, and waking the threads
// that sleep so.
//
// The standard library's atomic wait and notify rest on the system's futex
// on Linux (AtomicSleepers). Elsewhere libstdc++ (GCC 12, as MinGW-w64
// builds it for Windows) stands in with a mutex and a condition variable,
// but its wait tests the value before it takes the mutex, and its notify
// does not take it: a change and its notify can fall between the test and
// the sleep, and the thread sleeps on with no one left to wake it (a team's
// helpers then wait for ever). LockedSleepers tests the value under a mutex
// of its own, and a waker takes that mutex between the change and the
// notify, so that no wakeup is lost. All the values a LockedSleepers guards
// share its one condition, so it wakes every sleeper, each of which looks
// at its own value again.
class AtomicSleepers {
public:
    template <typename T>
    void sleepWhile(const std::atomic<T>& value, T seen)
    {
        value.wait(seen, std::memory_order_acquire);
    }

    template <typename T>
    void wakeAll(std::atomic<T>& value)
    {
        value.notify_all();
    }

    template <typename T>
    void wakeOne(std::atomic<T>& value)
    {
        value.notify_one();
    }
};

class LockedSleepers {
public:
    template <typename T>
    void sleepWhile(const std::atomic<T>& value, T seen)
    {
        std::unique_lock<std::mutex> lock(mutex);
        woken.wait(lock, [&] { return value.load(std::memory_order_acquire) != seen; });
    }

    template <typename T>
    void wakeAll(std::atomic<T>&)
    {
        { const std::lock_guard<std::mutex> between(mutex); }
        woken.notify_all();
    }

    template <typename T>
    void wakeOne(std::atomic<T>& value)
    {
        wakeAll(value);
    }

private:
    std::mutex mutex;
    std::condition_variable woken;
};

#if defined(__linux__)
using Sleepers = AtomicSleepers;
#else
using Sleepers = LockedSleepers;
#endif
