/*
 * Counts heap allocations per thread by replacing the global new and delete and, on glibc builds
 * without a sanitizer, malloc, calloc and realloc too. A ScopedAllocationCounter saves the
 * thread's count and flag, then turns counting on. count() reports the difference since then, and
 * the destructor puts the flag back, so scopes nest.
 */
#include "AllocationCounter.h"

#include <cstdlib>
#include <new>

namespace
{
   #if ! defined(__SANITIZE_ADDRESS__) && ! defined(__SANITIZE_THREAD__) && defined(__GLIBC__)
    // True exactly when the C allocator is replaced below, since the same condition guards those
    // replacements.
    constexpr bool interposesMalloc = true;
   #else
    constexpr bool interposesMalloc = false;
   #endif

    // Both values are per thread, so allocations made by other threads never enter a scope's
    // count.
    thread_local bool counting = false;
    thread_local std::size_t allocations = 0;

    void* allocate (std::size_t size)
    {
        // Counted by malloc below where it is interposed.
        if (counting && ! interposesMalloc)
            ++allocations;

        // A zero-byte request still asks for one byte, so a zero-size new gets a real block rather
        // than a possible null.
        if (auto* p = std::malloc (size == 0 ? 1 : size))
            return p;

        throw std::bad_alloc();
    }

    // aligned_alloc is not replaced below, so this path always does its own counting.
    void* allocateAligned (std::size_t size, std::align_val_t alignment)
    {
        if (counting)
            ++allocations;

        const auto align = static_cast<std::size_t> (alignment);
        // aligned_alloc wants a size that is a multiple of the alignment. For example, 10 bytes at
        // 16 becomes (10 + 15) / 16 * 16 = 16, and 0 becomes 1 and then 16.
        const auto rounded = ((size == 0 ? 1 : size) + align - 1) / align * align;

        if (auto* p = std::aligned_alloc (align, rounded))
            return p;

        throw std::bad_alloc();
    }
} // namespace

ScopedAllocationCounter::ScopedAllocationCounter()
    : startCount (allocations), wasCounting (counting)
{
    counting = true;
}

ScopedAllocationCounter::~ScopedAllocationCounter() { counting = wasCounting; }

std::size_t ScopedAllocationCounter::count() const { return allocations - startCount; }

// JUCE's HeapBlock calls std::malloc directly, so the C allocator is counted
// too (glibc lets a program interpose it). Sanitizers bring their own.
#if ! defined(__SANITIZE_ADDRESS__) && ! defined(__SANITIZE_THREAD__) && defined(__GLIBC__)
extern "C"
{
    void* __libc_malloc (std::size_t);
    void* __libc_calloc (std::size_t, std::size_t);
    void* __libc_realloc (void*, std::size_t);

    // Forwards to glibc's own entry point, because calling malloc here would recurse into this
    // function.
    void* malloc (std::size_t size)
    {
        if (counting)
            ++allocations;
        return __libc_malloc (size);
    }

    void* calloc (std::size_t count, std::size_t size)
    {
        if (counting)
            ++allocations;
        return __libc_calloc (count, size);
    }

    // Each call counts once, whether it grows a block, shrinks it or starts a new one.
    void* realloc (void* p, std::size_t size)
    {
        if (counting)
            ++allocations;
        return __libc_realloc (p, size);
    }
}
#endif

void* operator new (std::size_t size) { return allocate (size); }
void* operator new[] (std::size_t size) { return allocate (size); }
void* operator new (std::size_t size, const std::nothrow_t&) noexcept
{
    // The nothrow forms turn the bad_alloc of a failed malloc into nullptr.
    try { return allocate (size); } catch (...) { return nullptr; }
}
void* operator new[] (std::size_t size, const std::nothrow_t&) noexcept
{
    try { return allocate (size); } catch (...) { return nullptr; }
}
void* operator new (std::size_t size, std::align_val_t a) { return allocateAligned (size, a); }
void* operator new[] (std::size_t size, std::align_val_t a) { return allocateAligned (size, a); }

// Every form frees with std::free, which matches blocks from both malloc and aligned_alloc.
void operator delete (void* p) noexcept { std::free (p); }
void operator delete[] (void* p) noexcept { std::free (p); }
void operator delete (void* p, std::size_t) noexcept { std::free (p); }
void operator delete[] (void* p, std::size_t) noexcept { std::free (p); }
void operator delete (void* p, std::align_val_t) noexcept { std::free (p); }
void operator delete[] (void* p, std::align_val_t) noexcept { std::free (p); }
void operator delete (void* p, std::size_t, std::align_val_t) noexcept { std::free (p); }
void operator delete[] (void* p, std::size_t, std::align_val_t) noexcept { std::free (p); }
