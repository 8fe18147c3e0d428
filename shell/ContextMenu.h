#pragma once

// The shell's context menu for file-system paths: built, shown, and its
// chosen command run by the caller's verb handler or by the shell.

#include <windows.h>

#include <shlobj.h>

#include <string>
#include <vector>

#include "core/ComPtr.h"
#include "shell/ContextMenuCommand.h"

// Shows the shell's context menu of `paths` (files or folders of one folder,
// drive roots, or network share roots) at the client point (x, y) of
// `owner`, and runs the chosen command, if any, before returning. CMF_
// `queryFlags` of 0 stand for CMF_EXPLORE | CMF_CANRENAME. True when the
// menu was shown, whether or not a command was chosen; false when there was
// nothing to show or any step failed, including paths of different folders
// and an exception from `verbHandler`.
bool PopupShellContextMenu(HWND owner, const std::vector<std::wstring>& paths, int x, int y, UINT queryFlags,
                           const ShellVerbHandler& verbHandler);

// The part of PopupShellContextMenu after the menu object exists: fills a
// popup menu from `menu`, shows it at the screen point `at` and runs the
// chosen command. False when the popup menu cannot be made or filled.
// Exceptions from `verbHandler` pass through; the popup menu is destroyed
// on every path.
bool TrackShellContextMenu(const ComPtr<IContextMenu>& menu, HWND owner, const std::vector<std::wstring>& paths,
                           POINT at, UINT queryFlags, const ShellVerbHandler& verbHandler);
