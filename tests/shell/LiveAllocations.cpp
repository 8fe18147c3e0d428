/*
 * Replaces the global allocation and deallocation functions with versions that route through
 * malloc and free. They keep a process-wide count of live blocks and a per-thread countdown that
 * makes exactly one chosen later allocation throw std::bad_alloc. Tests read the count through
 * LiveAllocations, and arm or cancel the countdown through FailAnAllocationAfter and
 * TakePendingAllocationFailure.
 */
#include "shell/LiveAllocations.h"

#include <atomic>
#include <cstdlib>
#include <new>

namespace {

// Raised once per block obtained from malloc and lowered once per non-null free; relaxed order
// suffices because only the total is ever read.
std::atomic<long> gLive{0};
// Successful allocations of this thread before one fails; -1 for none.
thread_local long gAllocationsBeforeFailure = -1;

void* Allocate(std::size_t size) {
    // The countdown is checked before malloc, so the injected failure touches no memory.
    // FailAnAllocationAfter(2) lets two allocations through (2 to 1 to 0) and makes the third
    // throw, then disarms.
    if (gAllocationsBeforeFailure == 0) {
        gAllocationsBeforeFailure = -1;
        throw std::bad_alloc();
    }
    if (gAllocationsBeforeFailure > 0) --gAllocationsBeforeFailure;
    // Operator new must return a distinct non-null block even for size 0, which malloc(0) need not
    // give.
    if (size == 0) size = 1;
    for (;;) {
        if (void* memory = std::malloc(size)) {
            gLive.fetch_add(1, std::memory_order_relaxed);
            return memory;
        }
        // Follows the new-handler protocol: call the handler and retry, and throw only when none
        // is installed.
        const std::new_handler handler = std::get_new_handler();
        if (!handler) throw std::bad_alloc();
        handler();
    }
}

// The nothrow forms turn both injected and real failures into a null result.
void* AllocateOrNull(std::size_t size) noexcept {
    try {
        return Allocate(size);
    } catch (...) {
        return nullptr;
    }
}

void Free(void* memory) noexcept {
    if (!memory) return;
    gLive.fetch_sub(1, std::memory_order_relaxed);
    std::free(memory);
}

}  // namespace

long LiveAllocations() { return gLive.load(); }

void FailAnAllocationAfter(long count) { gAllocationsBeforeFailure = count; }

bool TakePendingAllocationFailure() {
    const bool pending = gAllocationsBeforeFailure >= 0;
    gAllocationsBeforeFailure = -1;
    return pending;
}

// The replaced global allocation functions. The aligned forms are left to
// the library: they pair with its own aligned deletes.
void* operator new(std::size_t size) { return Allocate(size); }
void* operator new[](std::size_t size) { return Allocate(size); }
void* operator new(std::size_t size, const std::nothrow_t&) noexcept { return AllocateOrNull(size); }
void* operator new[](std::size_t size, const std::nothrow_t&) noexcept { return AllocateOrNull(size); }
void operator delete(void* memory) noexcept { Free(memory); }
void operator delete[](void* memory) noexcept { Free(memory); }
void operator delete(void* memory, std::size_t) noexcept { Free(memory); }
void operator delete[](void* memory, std::size_t) noexcept { Free(memory); }
void operator delete(void* memory, const std::nothrow_t&) noexcept { Free(memory); }
void operator delete[](void* memory, const std::nothrow_t&) noexcept { Free(memory); }
