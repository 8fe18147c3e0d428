#pragma once

#include <string>
#include <string_view>

// Path helpers of the file list: file names compared as the file system
// compares them, and the folder test that must not raise system dialogs.

// `folder` with a backslash after it unless it ends with a separator
// already; an empty folder stays empty.
std::wstring WithTrailingSeparator(std::wstring_view folder);

// The name after the last separator or drive colon; the whole text when
// there is none.
std::wstring_view BareFileName(std::wstring_view path) noexcept;

// Ordinal comparison with letter case ignored, as file names are compared.
bool SameFileName(std::wstring_view a, std::wstring_view b) noexcept;

// Whether `path` is an existing folder. The system's critical-error
// dialogs are suppressed, so an empty removable drive just gives false.
bool IsExistingFolder(const std::wstring& path);
