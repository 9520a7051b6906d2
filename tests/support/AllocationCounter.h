#pragma once

#include <cstddef>

/** Counts heap allocations made by the current thread while a scope is
    alive. The test binaries replace the global operator new to do this. */
class ScopedAllocationCounter
{
public:
    ScopedAllocationCounter();
    ~ScopedAllocationCounter();

    /** Allocations made by this thread since the scope began. */
    std::size_t count() const;

private:
    std::size_t startCount;
    bool wasCounting;
};
