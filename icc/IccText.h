#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "icc/IccReader.h"

// Texts as profiles store them: 8-bit texts that end at their first NUL, and
// big-endian UTF-16 code units.

std::string_view IccChars(const TIccReader& bytes);

// The bytes up to the first NUL: writers pad with NULs, and a count that
// covers the padding must not bring them into the text.
std::string TextUpToNul(const TIccReader& bytes);

// `count` big-endian UTF-16 units from `position`, cut at the end of the
// bytes (an odd last byte is not a unit).
std::wstring Utf16Units(const TIccReader& bytes, std::uint64_t position, std::uint64_t count);

// The terminating NUL is not part of a text (some writers add several).
void DropTrailingNuls(std::wstring& text);
