#pragma once

#include <cstdint>
#include <string>
#include <string_view>

// How a prepared name pattern is compared with a file name. Values other
// than these four can be stored and match every name.
enum class NameMatchKind : std::int32_t { Contains = 0, StartsWith = 1, EndsWith = 2, Exact = 3 };

// Turns a user's name pattern into `namePattern` (ASCII upper-case) and its
// kind: *abc* contains ABC, abc* starts with it, *abc ends with it, a text
// in double quotes is compared whole, and anything else is contained. "*"
// and "" leave `namePattern` empty and `nameMatchKind` untouched.
void PrepareNamePattern(std::wstring_view pattern, std::wstring& namePattern, NameMatchKind& nameMatchKind);

// Whether `name` matches a pattern prepared by PrepareNamePattern. An empty
// pattern matches every name. Never allocates.
bool MatchNamePattern(std::wstring_view name, std::wstring_view namePattern, NameMatchKind nameMatchKind) noexcept;
