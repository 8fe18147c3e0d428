#pragma once

#include <windows.h>

#include <string_view>

// Whether two names or paths are the same text, letter case aside, as the
// file system compares them: ordinal, independent of the user's locale.
inline bool SameTextIgnoringCase(std::wstring_view a, std::wstring_view b) noexcept {
    return CompareStringOrdinal(a.data(), static_cast<int>(a.size()), b.data(), static_cast<int>(b.size()), TRUE) ==
           CSTR_EQUAL;
}
