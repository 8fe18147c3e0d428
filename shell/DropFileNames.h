#pragma once

// The file names of a shell file-drop block (CF_HDROP), as the clipboard
// and drag and drop hand it over.

#include <windows.h>

#include <shellapi.h>

#include <string>
#include <vector>

// The paths `drop` holds, in their order. Raises std::bad_alloc.
std::vector<std::wstring> DropFileNames(HDROP drop);
