#pragma once

// The owning identifier list and the rule that frees one.

#include <windows.h>

#include <shlobj.h>

#include "core/ComPtr.h"

// Frees `list` through `allocator`, but only when the allocator's DidAlloc
// claims the block (a result above 0): a block it does not know is left
// alone rather than handed to the wrong heap. Sets `list` to null in any case.
void PidlFree(IMalloc& allocator, LPITEMIDLIST& list) noexcept;

// Owns one identifier list and frees it when it goes out of scope: through
// the allocator it was made with (PidlFree), or with CoTaskMemFree when it
// came from the shell without one. Move-only; a copy is made explicitly with
// PidlClone, ownership is taken explicitly with TakeOwnership, and given up
// with Detach.
class UniquePidl {
public:
    UniquePidl() noexcept = default;
    UniquePidl(UniquePidl&& other) noexcept;
    UniquePidl& operator=(UniquePidl&& other) noexcept;
    UniquePidl(const UniquePidl&) = delete;
    UniquePidl& operator=(const UniquePidl&) = delete;
    ~UniquePidl() { Reset(); }

    LPITEMIDLIST Get() const noexcept { return fList; }
    explicit operator bool() const noexcept { return fList != nullptr; }
    // The allocator the list will be freed with; null for CoTaskMemFree.
    IMalloc* Allocator() const noexcept { return fAllocator.Get(); }

    void Reset() noexcept;

    // Gives up ownership; the caller frees the list from now on.
    [[nodiscard]] LPITEMIDLIST Detach() noexcept;

    // For shell calls that return a list through an out-parameter: frees
    // what is held and gives the slot to the call. The shell allocates such
    // lists with the task allocator, so they are freed with CoTaskMemFree.
    LPITEMIDLIST* Put() noexcept;

private:
    friend UniquePidl TakeOwnership(LPITEMIDLIST list) noexcept;
    friend UniquePidl TakeOwnership(LPITEMIDLIST list, ComPtr<IMalloc> allocator) noexcept;

    LPITEMIDLIST fList = nullptr;
    ComPtr<IMalloc> fAllocator;
};

// Takes over a list the shell handed out (freed with CoTaskMemFree).
[[nodiscard]] UniquePidl TakeOwnership(LPITEMIDLIST list) noexcept;
// Takes over a list made with `allocator` (freed with PidlFree through it).
[[nodiscard]] UniquePidl TakeOwnership(LPITEMIDLIST list, ComPtr<IMalloc> allocator) noexcept;
