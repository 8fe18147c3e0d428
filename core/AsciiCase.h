#pragma once

#include <cstddef>
#include <string>
#include <string_view>

// Letter case as the file filter and the format registry see it: only the
// ASCII letters have a case; every other character (accented, Greek, CJK,
// surrogate halves) is left as it is, so no locale can change a result.

constexpr wchar_t AsciiLower(wchar_t c) noexcept { return (c >= L'A' && c <= L'Z') ? c + (L'a' - L'A') : c; }
constexpr wchar_t AsciiUpper(wchar_t c) noexcept { return (c >= L'a' && c <= L'z') ? c - (L'a' - L'A') : c; }

inline std::wstring AsciiLowered(std::wstring_view text) {
    std::wstring result(text);
    for (wchar_t& c : result) c = AsciiLower(c);
    return result;
}

inline std::wstring AsciiUppered(std::wstring_view text) {
    std::wstring result(text);
    for (wchar_t& c : result) c = AsciiUpper(c);
    return result;
}

inline bool EqualsIgnoringAsciiCase(std::wstring_view a, std::wstring_view b) noexcept {
    if (a.size() != b.size()) return false;
    for (std::size_t i = 0; i < a.size(); ++i) {
        if (AsciiLower(a[i]) != AsciiLower(b[i])) return false;
    }
    return true;
}
