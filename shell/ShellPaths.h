#pragma once

// Between identifier lists and file-system paths.

#include <windows.h>

#include <shlobj.h>

#include <optional>
#include <string>

#include "shell/PidlView.h"
#include "shell/UniquePidl.h"

// The file-system path of the item `absoluteList` names; none for items
// outside the file system (the drives folder, other virtual folders).
std::optional<std::wstring> PidlToPath(PidlView absoluteList);

// The list `folder` parses `path` into, relative to `folder`; null for an
// empty path and whenever ParseDisplayName gives anything but S_OK. `owner`
// may parent any window the shell shows; 0 lets it show none.
UniquePidl PathToPidl(HWND owner, IShellFolder& folder, const std::wstring& path);

// The list `folder` parses `name` into, relative to `folder`; raises
// ComError when ParseDisplayName fails or gives no list.
UniquePidl ParseNameOrThrow(HWND owner, IShellFolder& folder, const std::wstring& name);
