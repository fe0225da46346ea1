#pragma once
// Counts the allocations a piece of work makes. Every allocation of the program passes through
// malloc, calloc or realloc (operator new and Qt's containers included); this header replaces
// the three so that each call made while a count runs is counted.
//
// It defines the program's malloc, calloc and realloc: include it in exactly one source file of
// a benchmark program, never in a library or a test program.
#include <atomic>
#include <cstddef>

extern "C" void* __libc_malloc(std::size_t);
extern "C" void* __libc_calloc(std::size_t, std::size_t);
extern "C" void* __libc_realloc(void*, std::size_t);

namespace allocationcount {
inline std::atomic<bool> counting{false};
inline std::atomic<long> counted{0};

inline void note()
{
    if (counting.load(std::memory_order_relaxed))
        counted.fetch_add(1, std::memory_order_relaxed);
}

// The allocations made by `work()`.
template <class Work>
long Count(Work&& work)
{
    counted = 0;
    counting = true;
    work();
    counting = false;
    return counted.load();
}
} // namespace allocationcount

extern "C" void* malloc(std::size_t n)
{
    allocationcount::note();
    return __libc_malloc(n);
}

extern "C" void* calloc(std::size_t n, std::size_t size)
{
    allocationcount::note();
    return __libc_calloc(n, size);
}

extern "C" void* realloc(void* p, std::size_t n)
{
    allocationcount::note();
    return __libc_realloc(p, n);
}
