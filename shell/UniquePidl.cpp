/*
 * Manages one identifier list's ownership. The pointer and its optional allocator move together,
 * and Reset frees the list by whichever rule applies. Detach and Put also clear the allocator, so
 * any later free falls back to CoTaskMemFree.
 */
#include "shell/UniquePidl.h"

#include <utility>

void PidlFree(IMalloc& allocator, LPITEMIDLIST& list) noexcept {
    LPITEMIDLIST block = std::exchange(list, nullptr);
    if (block && allocator.DidAlloc(block) > 0) allocator.Free(block);
}

UniquePidl::UniquePidl(UniquePidl&& other) noexcept
    : fList(std::exchange(other.fList, nullptr)), fAllocator(std::move(other.fAllocator)) {}

UniquePidl& UniquePidl::operator=(UniquePidl&& other) noexcept {
    if (this != &other) {
        // The held list is freed before the other's is taken, so assigning over an owner does not
        // leak; the self-check keeps a self-move from freeing its own list.
        Reset();
        fList = std::exchange(other.fList, nullptr);
        fAllocator = std::move(other.fAllocator);
    }
    return *this;
}

void UniquePidl::Reset() noexcept {
    if (fAllocator) {
        PidlFree(*fAllocator, fList);
    } else {
        CoTaskMemFree(std::exchange(fList, nullptr));
    }
    fAllocator.Reset();
}

LPITEMIDLIST UniquePidl::Detach() noexcept {
    fAllocator.Reset();
    return std::exchange(fList, nullptr);
}

LPITEMIDLIST* UniquePidl::Put() noexcept {
    Reset();
    return &fList;
}

UniquePidl TakeOwnership(LPITEMIDLIST list) noexcept {
    UniquePidl owner;
    owner.fList = list;
    return owner;
}

UniquePidl TakeOwnership(LPITEMIDLIST list, ComPtr<IMalloc> allocator) noexcept {
    UniquePidl owner;
    owner.fList = list;
    owner.fAllocator = std::move(allocator);
    return owner;
}
