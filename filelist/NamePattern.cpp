/*
 * Prepares a user's name pattern once, as upper-case text and a match kind, so names can then be
 * matched without allocating by upper-casing each name character on the fly. Both sides use ASCII
 * case only, so the prepared pattern must be upper-case for the comparisons to agree.
 */
#include "filelist/NamePattern.h"

#include "core/AsciiCase.h"

namespace {

// Whether `name`, upper-cased, has `pattern` at `offset`.
bool UpperNameHasAt(std::wstring_view name, std::size_t offset, std::wstring_view pattern) noexcept {
    for (std::size_t i = 0; i < pattern.size(); ++i) {
        // No bounds check: callers must ensure offset + pattern.size() <= name.size().
        if (AsciiUpper(name[offset + i]) != pattern[i]) return false;
    }
    return true;
}

bool UpperNameContains(std::wstring_view name, std::wstring_view pattern) noexcept {
    // A pattern longer than the name fails the condition at once, so UpperNameHasAt is never
    // called out of range.
    for (std::size_t offset = 0; offset + pattern.size() <= name.size(); ++offset) {
        if (UpperNameHasAt(name, offset, pattern)) return true;
    }
    return false;
}

}  // namespace

void PrepareNamePattern(std::wstring_view pattern, std::wstring& namePattern, NameMatchKind& nameMatchKind) {
    namePattern = AsciiUppered(pattern);
    if (namePattern == L"*") namePattern.clear();
    if (namePattern.empty()) return;

    nameMatchKind = NameMatchKind::Contains;
    const bool longerThanOne = namePattern.size() > 1;
    // Size above one keeps a lone quote or star from counting as both ends; for example
    // "\"IMG.JPG\"" becomes IMG.JPG compared whole, "*cat*" becomes CAT contained, and "**"
    // becomes empty and matches every name.
    if (longerThanOne && namePattern.front() == L'"' && namePattern.back() == L'"') {
        nameMatchKind = NameMatchKind::Exact;
        namePattern = namePattern.substr(1, namePattern.size() - 2);
    } else if (longerThanOne && namePattern.front() == L'*' && namePattern.back() == L'*') {
        namePattern = namePattern.substr(1, namePattern.size() - 2);
    } else if (namePattern.back() == L'*') {
        nameMatchKind = NameMatchKind::StartsWith;
        namePattern.pop_back();
    } else if (namePattern.front() == L'*') {
        nameMatchKind = NameMatchKind::EndsWith;
        namePattern.erase(0, 1);
    }
}

bool MatchNamePattern(std::wstring_view name, std::wstring_view namePattern, NameMatchKind nameMatchKind) noexcept {
    if (namePattern.empty()) return true;
    switch (nameMatchKind) {
        case NameMatchKind::Contains:
            return UpperNameContains(name, namePattern);
        case NameMatchKind::StartsWith:
            // The length is checked first because UpperNameHasAt reads without bounds.
            return namePattern.size() <= name.size() && UpperNameHasAt(name, 0, namePattern);
        case NameMatchKind::EndsWith:
            return namePattern.size() <= name.size() &&
                   UpperNameHasAt(name, name.size() - namePattern.size(), namePattern);
        case NameMatchKind::Exact:
            return EqualsIgnoringAsciiCase(name, namePattern);
    }
    return true;
}
