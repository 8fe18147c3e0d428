#pragma once

#include <cstddef>
#include <memory>
#include <new>
#include <typeinfo>
#include <utility>
#include <vector>

// The record of the program's live heap blocks, kept by the replacement of
// the global operator new and delete in LeakTracking.cpp. A program gets the
// replacement by linking the chromadex_leak_report object library.
//
// Tracking is off until StartLeakTracking: blocks allocated before it never
// count, which keeps out what the runtime sets up before main and keeps
// until exit.

// One live tracked block: the size its allocation asked for, and the type
// of the object it holds when the allocation said so (null: unknown).
struct LeakedBlock {
    std::size_t size;
    const std::type_info* type;
};

// An allocator that bypasses the tracking, for records about the tracked
// blocks themselves: they must neither show up among them nor allocate
// while the record is locked.
template <typename T>
struct UntrackedAllocator {
    using value_type = T;
    UntrackedAllocator() noexcept = default;
    template <typename U>
    UntrackedAllocator(const UntrackedAllocator<U>&) noexcept {}
    T* allocate(std::size_t count);
    void deallocate(T* items, std::size_t) noexcept;
    friend bool operator==(UntrackedAllocator, UntrackedAllocator) noexcept { return true; }
};

using LeakedBlocks = std::vector<LeakedBlock, UntrackedAllocator<LeakedBlock>>;

// Tracks every block allocated from now on, on any thread. Called again, it
// forgets the blocks tracked so far: only those allocated after the latest
// call count.
void StartLeakTracking() noexcept;

// The number of tracked blocks still live.
std::size_t LiveTrackedBlockCount() noexcept;

// The tracked blocks still live, in no particular order.
LeakedBlocks LiveTrackedBlocks();

// Makes a T like std::make_unique and records T as the type of the block
// that holds it, so that the leak report can name it.
template <typename T, typename... Args>
std::unique_ptr<T> MakeUniqueOfType(Args&&... args);

namespace leak_tracking_detail {

void* AllocateUntracked(std::size_t bytes);
void FreeUntracked(void* block) noexcept;

// Names the type of the next block this thread allocates while tracking is
// on; destroyed, it withdraws the name if no allocation took it (a class
// with its own operator new never asks the global one).
class NextBlockType {
public:
    explicit NextBlockType(const std::type_info& type) noexcept;
    ~NextBlockType();
    NextBlockType(const NextBlockType&) = delete;
    NextBlockType& operator=(const NextBlockType&) = delete;
};

}  // namespace leak_tracking_detail

template <typename T>
T* UntrackedAllocator<T>::allocate(std::size_t count) {
    if (count > static_cast<std::size_t>(-1) / sizeof(T)) throw std::bad_array_new_length();
    return static_cast<T*>(leak_tracking_detail::AllocateUntracked(count * sizeof(T)));
}

template <typename T>
void UntrackedAllocator<T>::deallocate(T* items, std::size_t) noexcept {
    leak_tracking_detail::FreeUntracked(items);
}

template <typename T, typename... Args>
std::unique_ptr<T> MakeUniqueOfType(Args&&... args) {
    // The allocation is sequenced before the constructor's arguments are
    // converted and before its body runs, so the first block asked for is
    // the object's own.
    const leak_tracking_detail::NextBlockType type(typeid(T));
    return std::make_unique<T>(std::forward<Args>(args)...);
}
