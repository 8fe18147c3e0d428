#pragma once

#include <cstddef>

// Counts the calls of operator new and new[] asking for at least
// `minimumSize` bytes while it lives. An executable that uses it compiles
// AllocationCounter.cpp in, which replaces the global operators; only one
// counter may live at a time.
class AllocationCounter {
public:
    explicit AllocationCounter(std::size_t minimumSize = 0);
    ~AllocationCounter();
    AllocationCounter(const AllocationCounter&) = delete;
    AllocationCounter& operator=(const AllocationCounter&) = delete;

    long Count() const;
};
