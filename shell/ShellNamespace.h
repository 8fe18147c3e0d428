#pragma once

// The desktop namespace: its root folder, the allocator of its identifier
// lists, binding to sub-folders and enumerating a folder's items.

#include <windows.h>

#include <shlobj.h>

#include <functional>

#include "core/ComPtr.h"
#include "shell/PidlView.h"
#include "shell/UniquePidl.h"

// The desktop folder, root of the namespace. Raises std::bad_alloc when the
// shell gives none: nothing of the namespace can be used without it.
ComPtr<IShellFolder> DesktopFolder();

// The shell allocator (the COM task allocator) that owns identifier lists.
// Raises std::bad_alloc when the shell gives none.
ComPtr<IMalloc> ShellAllocator();

// The folder `list` names relative to `parent`: `parent` itself for a list
// of no items, otherwise the folder BindToObject gives; empty when that fails.
ComPtr<IShellFolder> BindToFolder(IShellFolder& parent, PidlView list);

// The enumerator of `folder`'s items for the SHCONTF `flags`; empty unless
// EnumObjects gives S_OK. `owner` may parent any window the shell shows; 0
// lets it show none.
ComPtr<IEnumIDList> EnumerateItems(HWND owner, IShellFolder& folder, SHCONTF flags);

// Resets `items` and hands each item (a one-item list relative to the
// enumerated folder) to `take`, which keeps it or lets it be freed, until
// the enumerator reports no more.
void FetchEachItem(IEnumIDList& items, const std::function<void(UniquePidl item)>& take);
