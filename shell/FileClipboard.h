#pragma once

// File lists on the clipboard, exchanged with Explorer in its own formats:
// CF_HDROP, and for a cut a "Preferred DropEffect" of DROPEFFECT_MOVE.
// `owner` is the window the clipboard is opened for.

#include <windows.h>

#include <string>
#include <vector>

// Puts the paths on the clipboard for a copy. The text form holds the
// paths separated by NULs. False for an empty list and when the clipboard
// cannot be opened or the block made; never raises.
bool ClipboardCopyFiles(HWND owner, const std::vector<std::wstring>& paths);
bool ClipboardCopyFiles(HWND owner, const std::wstring& text);

// Puts the paths on the clipboard for a cut. False as for a copy; raises
// EQvException with the system's message when the cut's mark cannot be made.
bool ClipboardCutFiles(HWND owner, const std::vector<std::wstring>& paths);
bool ClipboardCutFiles(HWND owner, const std::wstring& text);

// Whether the clipboard holds a file list; its paths go to `files` when one
// is given (cleared first), and `isCut` tells whether it was cut.
bool ClipboardReadFiles(HWND owner, std::vector<std::wstring>* files, bool& isCut);

// Copies the clipboard's files into `folder`, or moves them when they were
// cut; a cut that was moved is taken off the clipboard, so it is pasted
// once. A move that fails leaves the clipboard as it was, so that nothing
// but the failure is reported.
bool ClipboardPasteFiles(HWND owner, const std::wstring& folder, bool renameOnCollision, bool showConfirmation,
                         bool showProgress, bool verboseErrors);

bool ClipboardHasFiles(HWND owner) noexcept;
