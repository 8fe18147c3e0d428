/*
 * Text helpers for Windows paths: finding the root, splitting at a ".zip" component, adding or
 * dropping one trailing backslash, and comparing without regard to case. NormalizePath reaches the
 * file system only through the PathSystem callbacks it is given. Every case-insensitive test goes
 * through UpperCase, one wide character at a time.
 */
#include "foldertree/PathNormalize.h"

#include <algorithm>
#include <cwctype>

namespace {

wchar_t UpperCase(wchar_t c) { return static_cast<wchar_t>(std::towupper(static_cast<wint_t>(c))); }

}  // namespace

std::wstring PathRoot(const std::wstring& path) {
    // For "\\srv\share" the search from index 2 finds the backslash after "srv", which gives
    // "\\srv\".
    if (path.starts_with(L"\\\\")) {
        const std::size_t next = path.find(L'\\', 2);
        return next == std::wstring::npos ? path : path.substr(0, next + 1);
    }
    if (path.size() >= 2 && path[1] == L':') return path.substr(0, 2);
    return {};
}

std::optional<ZipPathParts> SplitZipPath(const std::wstring& path) {
    // Upper-casing maps each character to exactly one character, so a position found in the copy
    // also indexes the original, and both returned parts keep the original case.
    std::wstring upper(path.size(), L'\0');
    std::transform(path.begin(), path.end(), upper.begin(), UpperCase);
    static const std::wstring kExtension = L".ZIP";
    // A match that does not end a component is skipped by searching again from at + 1. In
    // "a.zip.old\b.ZIP\c" the first match is followed by "." and is skipped; the second gives
    // "a.zip.old\b.ZIP" and "\c".
    for (std::size_t at = upper.find(kExtension); at != std::wstring::npos; at = upper.find(kExtension, at + 1)) {
        const std::size_t end = at + kExtension.size();
        if (end == upper.size() || upper[end] == L'\\') return ZipPathParts{path.substr(0, end), path.substr(end)};
    }
    return std::nullopt;
}

bool IsZipPath(const std::wstring& path) { return SplitZipPath(path).has_value(); }

std::wstring NormalizePath(std::wstring path, const PathSystem& system) {
    const std::wstring rootPart = PathRoot(path);
    // A relative path such as "photos" has no root and gives an empty result.
    if (path.empty() || rootPart.empty()) return {};
    const std::wstring root = IncludeTrailingBackslash(rootPart);

    if (!system.IsDirectory(path)) {
        while (path.find(L'\\') != std::wstring::npos) {
            if (path.ends_with(L'\\')) path.pop_back();
            const std::size_t last = path.rfind(L'\\');
            path.resize(last == std::wstring::npos ? 0 : last + 1);
            if (root.size() >= path.size() || system.IsDirectory(path)) break;
        }
        if (!system.IsDirectory(path)) return {};
    }
    // A drive root "C:\" comes back as "C:".
    if (path.size() > 1 && path.ends_with(L'\\')) path.pop_back();
    // With the current directory "C:\work", "C:photos" becomes "C:\work\photos".
    if (path.size() > 2 && path[1] == L':' && path[2] != L'\\') {
        path = IncludeTrailingBackslash(system.CurrentDirectory()) + path.substr(2);
    }
    return path;
}

std::wstring IncludeTrailingBackslash(std::wstring path) {
    if (!path.ends_with(L'\\')) path += L'\\';
    return path;
}

std::wstring ExcludeTrailingBackslash(std::wstring path) {
    if (path.ends_with(L'\\')) path.pop_back();
    return path;
}

bool SameFolderPath(const std::wstring& a, const std::wstring& b) {
    // "C:\a" and "c:\A\" count as the same folder.
    return SameText(IncludeTrailingBackslash(a), IncludeTrailingBackslash(b));
}

bool SameText(const std::wstring& a, const std::wstring& b) {
    // Comparing the sizes first keeps std::equal from reading past the end of b.
    return a.size() == b.size() &&
           std::equal(a.begin(), a.end(), b.begin(), [](wchar_t x, wchar_t y) { return UpperCase(x) == UpperCase(y); });
}
