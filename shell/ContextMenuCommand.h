#pragma once

// Running the command chosen from a shell context menu.

#include <windows.h>

#include <shlobj.h>

#include <functional>
#include <string>
#include <vector>

// Asked before the shell runs a chosen command, with the owner window, the
// menu's paths and the command's verb; setting `handled` keeps the shell
// from running it.
using ShellVerbHandler =
    std::function<void(HWND owner, const std::vector<std::wstring>& paths, const std::wstring& verb, bool& handled)>;

// The verb `menu` gives for the command at `offset` (GCS_VERBA); empty when
// it gives none.
std::wstring ContextMenuVerb(IContextMenu& menu, UINT offset);

// Runs the command the menu returned as `id` (1 or more; the shell's offset
// is id - 1): `verbHandler`, when given, is asked first with that command's
// verb, and unless it handles the verb the shell's InvokeCommand runs it
// with `owner` as the window for its own messages. What InvokeCommand
// returns is not examined: the shell reports its errors itself.
void RunContextMenuCommand(IContextMenu& menu, HWND owner, const std::vector<std::wstring>& paths, UINT id,
                           const ShellVerbHandler& verbHandler);
