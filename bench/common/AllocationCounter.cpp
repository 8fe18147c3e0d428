/*
 * Replaces the global operator new and delete with wrappers around malloc and free. The new
 * operators count each request of at least a threshold size in a process-wide atomic. An
 * AllocationCounter clears the count and sets the threshold when it is built, and shuts counting
 * off again when destroyed; Count reads the tally in between.
 */
#include "bench/common/AllocationCounter.h"

#include <atomic>
#include <cstdlib>
#include <limits>
#include <new>

namespace {

// With the largest size_t as threshold, no request below that size counts, so nothing is tallied
// while no counter lives.
constexpr std::size_t NotCounting = std::numeric_limits<std::size_t>::max();
std::atomic<std::size_t> gThreshold{NotCounting};
std::atomic<long> gCount{0};

void* Allocate(std::size_t size) {
    // The count comes before the zero-size bump, so with threshold 0 a request for 0 bytes still
    // counts once; relaxed order is enough for a plain tally.
    if (size >= gThreshold.load(std::memory_order_relaxed)) gCount.fetch_add(1, std::memory_order_relaxed);
    // malloc(0) may give null; asking for one byte keeps every successful new distinct and
    // non-null.
    if (size == 0) size = 1;
    // On failure, call the installed new_handler and retry; with no handler, throw bad_alloc.
    for (;;) {
        if (void* memory = std::malloc(size)) return memory;
        const std::new_handler handler = std::get_new_handler();
        if (!handler) throw std::bad_alloc();
        handler();
    }
}

// The nothrow forms turn any throw, from malloc's failure or from the handler, into null.
void* AllocateOrNull(std::size_t size) noexcept {
    try {
        return Allocate(size);
    } catch (...) {
        return nullptr;
    }
}

}  // namespace

AllocationCounter::AllocationCounter(std::size_t minimumSize) {
    gCount.store(0);
    gThreshold.store(minimumSize);
}

// The count keeps its last value after this; only the threshold closes.
AllocationCounter::~AllocationCounter() { gThreshold.store(NotCounting); }

long AllocationCounter::Count() const { return gCount.load(); }

// The replaced global allocation functions. The aligned forms are left to
// the library: they pair with its own aligned deletes.
void* operator new(std::size_t size) { return Allocate(size); }
void* operator new[](std::size_t size) { return Allocate(size); }
void* operator new(std::size_t size, const std::nothrow_t&) noexcept { return AllocateOrNull(size); }
void* operator new[](std::size_t size, const std::nothrow_t&) noexcept { return AllocateOrNull(size); }
void operator delete(void* memory) noexcept { std::free(memory); }
void operator delete[](void* memory) noexcept { std::free(memory); }
// The size is ignored, since free finds the block's size itself.
void operator delete(void* memory, std::size_t) noexcept { std::free(memory); }
void operator delete[](void* memory, std::size_t) noexcept { std::free(memory); }
void operator delete(void* memory, const std::nothrow_t&) noexcept { std::free(memory); }
void operator delete[](void* memory, const std::nothrow_t&) noexcept { std::free(memory); }
