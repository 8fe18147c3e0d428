#pragma once

// Operations on the bytes of identifier lists that need no allocator: sizes,
// counts, items and comparison. None of them copies or frees a list.

#include <windows.h>

#include <shlobj.h>

#include <cstddef>

#include "shell/PidlView.h"

// The sum of the items' cb, without the terminator: a list occupies
// PidlSize + 2 bytes. 0 for a null or empty list.
std::size_t PidlSize(PidlView list) noexcept;

// The number of items before the terminator; 0 for a null list.
int PidlItemCount(PidlView list) noexcept;

// The last item, pointing into `list` itself; for a list of zero or one item
// that is the list itself, and null for a null list.
LPCITEMIDLIST PidlLastItem(PidlView list) noexcept;

// Ends the list one item earlier by writing 0 into the cb of its last item;
// the block keeps its size. Lists of fewer than two items are left as they
// are and give false.
bool PidlRemoveLastItem(LPITEMIDLIST list) noexcept;

// Whether the item at position `level` (0-based) of `list` equals the first
// item of `item`: the same cb and the same data bytes.
bool PidlItemMatches(int level, PidlView list, PidlView item) noexcept;
