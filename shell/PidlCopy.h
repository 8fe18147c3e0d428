#pragma once

// Identifier lists made by the library: copies and joins, allocated with the
// shell allocator and owned by the caller.

#include <windows.h>

#include <shlobj.h>

#include "core/ComPtr.h"
#include "shell/PidlView.h"
#include "shell/UniquePidl.h"

// A copy of `list` (its items and terminator) in a block from `allocator`;
// null for a null list. Raises std::bad_alloc when the allocator gives nothing.
UniquePidl PidlClone(const ComPtr<IMalloc>& allocator, PidlView list);

// `parent` followed by the first item of `item`, in a block from `allocator`.
// Only the first item is appended; an empty item list gives a copy of
// `parent`, and a null `parent` a list of that item alone. Raises
// std::bad_alloc when the allocator gives no block or a smaller one than asked.
UniquePidl PidlAppend(const ComPtr<IMalloc>& allocator, PidlView parent, PidlView item);
