#pragma once

// The shell's special folders (CSIDL ids): their identifier lists and paths.

#include <windows.h>

#include <shlobj.h>

#include <string>

#include "shell/UniquePidl.h"

struct SpecialFolderLocationResult {
    HRESULT Result;
    // The folder's absolute list; null unless Result is a success.
    UniquePidl List;
};

// SHGetSpecialFolderLocation for `folderId`. `owner` may parent any window
// the shell shows; 0 lets it show none.
SpecialFolderLocationResult SpecialFolderLocation(HWND owner, int folderId);

// The file-system path of the special folder `folderId`, which is not
// created when missing; empty when the folder has no path or is unknown.
std::wstring SpecialFolderPath(int folderId);

// The desktop directory's path with a trailing backslash; empty when the
// system gives none.
std::wstring DesktopFolderPath();
