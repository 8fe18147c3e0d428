#pragma once

// The clipboard blocks of a file list in Explorer's formats: CF_HDROP and
// "Preferred DropEffect".

#include <windows.h>

#include <string>
#include <vector>

#include "shell/FileClipboardHandles.h"

// The registered name of the format that marks a cut.
inline constexpr wchar_t kPreferredDropEffectFormat[] = L"Preferred DropEffect";

// The paths of `paths` without trailing delimiters (a drive root keeps its
// own, "C:" naming a current folder instead), each followed by a NUL; empty
// paths are left out, since one would end the list early.
std::wstring ClipboardFileText(const std::vector<std::wstring>& paths);

// A CF_HDROP block: a DROPFILES header for wide paths, then the paths of
// the NUL-separated `text` (up to its first empty entry), each ended by a
// NUL and the list by another, whatever `text` itself ends with. Null when
// the text holds no path, or the block cannot be allocated or locked.
UniqueGlobal MakeDropFilesBlock(const std::wstring& text);

// A 4-byte block holding `effect` (a DROPEFFECT value); null when it cannot
// be allocated or locked.
UniqueGlobal MakeDropEffectBlock(DWORD effect);

// Puts a cut on the emptied clipboard: the file list and its mark, or, when
// either is refused, nothing. A list without its mark would read as a copy,
// and pasting it would leave the originals where the user cut them.
bool PutCutBlocks(ClipboardWriter& clipboard, UniqueGlobal& files, UINT effectFormat, UniqueGlobal& effect) noexcept;
