#include "shell/Pidl.h"

#include <cstring>
#include <iterator>

namespace {

// The cb of the item a walk has reached, the terminator's 0 at the end.
USHORT SizeAt(PidlView::Iterator item, PidlView list) noexcept { return item == list.end() ? 0 : item->cb; }

}  // namespace

std::size_t PidlSize(PidlView list) noexcept {
    std::size_t size = 0;
    for (const SHITEMID& item : list) size += item.cb;
    return size;
}

int PidlItemCount(PidlView list) noexcept {
    int count = 0;
    for (auto item = list.begin(); item != list.end(); ++item) ++count;
    return count;
}

LPCITEMIDLIST PidlLastItem(PidlView list) noexcept {
    LPCITEMIDLIST last = list.Get();
    for (const SHITEMID& item : list) last = reinterpret_cast<LPCITEMIDLIST>(&item);
    return last;
}

bool PidlRemoveLastItem(LPITEMIDLIST list) noexcept {
    if (PidlItemCount(list) < 2) return false;
    // The last item lies inside the caller's writable block.
    const_cast<ITEMIDLIST*>(PidlLastItem(list))->mkid.cb = 0;
    return true;
}

bool PidlItemMatches(int level, PidlView list, PidlView item) noexcept {
    if (level < 0 || level > PidlItemCount(list)) return false;
    // With `level` equal to the count the walk stops at the terminator, whose
    // cb of 0 then matches only an empty item list.
    auto reached = list.begin();
    std::advance(reached, level);
    const auto first = item.begin();
    const USHORT size = SizeAt(first, item);
    if (SizeAt(reached, list) != size) return false;
    if (size < 3) return true;
    return std::memcmp(reached->abID, first->abID, size - 2) == 0;
}
