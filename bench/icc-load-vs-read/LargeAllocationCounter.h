#pragma once

#include <cstddef>

// Counts the calls of operator new and new[] asking for at least `threshold`
// bytes while it lives. This executable replaces the global operators to do
// so; only one counter may live at a time.
class LargeAllocationCounter {
public:
    explicit LargeAllocationCounter(std::size_t threshold);
    ~LargeAllocationCounter();
    LargeAllocationCounter(const LargeAllocationCounter&) = delete;
    LargeAllocationCounter& operator=(const LargeAllocationCounter&) = delete;

    int Count() const;
};
