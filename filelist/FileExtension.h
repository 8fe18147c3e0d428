#pragma once

#include <string_view>

// The extension of the last name in `path` (after the last "\", "/" or
// drive colon), from its last dot on, dot included: ".ICC" of "photo.ICC",
// "." of "name.", ".profile" of ".profile", empty when the name has no dot.
// A dot in a folder's name is never taken for the file's.
std::wstring_view ExtensionWithDot(std::wstring_view path) noexcept;
