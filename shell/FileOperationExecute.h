#pragma once

// Opening an item through the shell with one of its verbs.

#include <windows.h>

#include <string>

// Ordinals are part of the library's interface.
enum TShellExecuteVerb {
    sevDefault,  // no verb: the item's default action
    sevEdit,
    sevExplore,
    sevOpen,
    sevPrint,
    sevProperties,
};

// Carries out `verb` on the item at `path`. Raises EQvException with the
// system's message when the property sheet cannot be shown, and with
// "Shell execute error #n" when ShellExecute gives n (32 or less).
void ShellExecuteFile(HWND owner, const std::wstring& path, TShellExecuteVerb verb);
