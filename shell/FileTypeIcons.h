#pragma once

// The icon a file type shows for every file of that type, asked once per
// type instead of once per file.

#include <optional>
#include <string>
#include <string_view>

// Whether the icon of a file with `extension` (dot included, any letter
// case; empty for none) may differ from file to file: executables, icons,
// cursors, shortcuts and internet shortcuts, and every type whose registered
// icon is the file itself ("%1" in its DefaultIcon) or comes from an icon
// handler.
bool FileTypeIconIsPerFile(std::wstring_view extension);

// The system image list index of the icon of files like `path`, asked with
// the attributes of a plain file only: the file itself is never read and
// need not exist. None when the shell gives no list.
std::optional<int> FileTypeIconIndex(const std::wstring& path);
