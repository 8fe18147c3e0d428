#include "shell/PidlCopy.h"

#include <cstring>
#include <new>

#include "shell/Pidl.h"

namespace {

constexpr std::size_t kTerminatorSize = sizeof(USHORT);

}  // namespace

UniquePidl PidlClone(const ComPtr<IMalloc>& allocator, PidlView list) {
    if (!list) return {};
    const std::size_t size = PidlSize(list) + kTerminatorSize;
    auto* block = static_cast<LPITEMIDLIST>(allocator->Alloc(size));
    if (!block) throw std::bad_alloc();
    std::memcpy(block, list.Get(), size);
    return TakeOwnership(block, allocator);
}

UniquePidl PidlAppend(const ComPtr<IMalloc>& allocator, PidlView parent, PidlView item) {
    const auto first = item.begin();
    if (first == item.end()) return PidlClone(allocator, parent);
    const std::size_t itemSize = first->cb;
    const std::size_t parentSize = PidlSize(parent);
    const std::size_t size = parentSize + itemSize + kTerminatorSize;

    // The owner frees the block again if the allocator turns out to have
    // given less than asked. A failed Alloc gives null, whose GetSize reads
    // as (SIZE_T)-1, so null must be caught before the size is compared.
    UniquePidl joined = TakeOwnership(static_cast<LPITEMIDLIST>(allocator->Alloc(size)), allocator);
    if (!joined || allocator->GetSize(joined.Get()) < size) throw std::bad_alloc();

    auto* bytes = reinterpret_cast<BYTE*>(joined.Get());
    if (parentSize) std::memcpy(bytes, parent.Get(), parentSize);
    std::memcpy(bytes + parentSize, &*first, itemSize);
    std::memset(bytes + parentSize + itemSize, 0, kTerminatorSize);
    return joined;
}
