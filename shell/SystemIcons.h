#pragma once

// The shell's system image lists and the icons of single files.

#include <windows.h>

#include <commctrl.h>

#include <memory>
#include <optional>
#include <string>

#include "core/WinHandles.h"
#include "ui/ImageList.h"

// The system image list size class (SHGetImageList's numbering) for a
// control at `dpiScale`: small below 2.0, large from 2.0 on.
int SizeClassForDpiScale(double dpiScale) noexcept;

// Puts the shell's system image list of `sizeClass` into `list`, making the
// object when `list` is null. The object shares the list (the shell owns it
// and it is never destroyed through us) and draws it transparently
// (CLR_NONE). False, with `list` left as it was, when the shell has no list
// of that class.
bool SystemImageList(std::unique_ptr<TImageList>& list, int sizeClass);

// The system image list for the folder tree: small or large icons. The
// handle belongs to the shell and must never be destroyed; null on failure.
HIMAGELIST TreeSystemImageList(HWND owner, bool small);

struct FileIcon {
    // The icon's index in the system image list.
    int Index = 0;
    // The icon itself, destroyed with its owner; may be empty.
    UniqueIcon Icon;
};

// The shell's icon of the file at `path`; none when the shell finds no icon.
std::optional<FileIcon> FileIconIndex(const std::wstring& path);
