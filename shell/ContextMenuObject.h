#pragma once

// The shell's menu object for items of one parent folder.

#include <windows.h>

#include <shlobj.h>

#include "core/ComPtr.h"
#include "shell/ContextMenuPaths.h"

// Binds to the parent of `items` and asks it for the items' IContextMenu.
// Raises ComError when the parent or an item cannot be parsed or bound.
// Empty when an item parses to more than one level (it does not lie directly
// in the parent) or the parent offers no menu. `owner` parents any window
// the shell shows while parsing.
ComPtr<IContextMenu> ShellContextMenuOf(HWND owner, const ContextMenuItems& items);
