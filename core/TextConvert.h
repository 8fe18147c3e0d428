#pragma once

#include <string>
#include <string_view>

// Text conversions between the three encodings the program meets.
//
// std::wstring always holds UTF-16 code units, one per element: on Windows
// that is what wchar_t is; in the native Linux build, where wchar_t is wider,
// each element still holds one UTF-16 unit so that both builds read and
// produce the same texts.
//
// 8-bit texts are in the ANSI code page: the system's on Windows, and
// Windows-1252 in the native build, which has no such setting.

// Halves of a UTF-16 surrogate pair, by code unit value.
constexpr bool IsHighSurrogate(unsigned unit) { return unit >= 0xD800 && unit <= 0xDBFF; }
constexpr bool IsLowSurrogate(unsigned unit) { return unit >= 0xDC00 && unit <= 0xDFFF; }

std::string Utf16ToUtf8(std::wstring_view text);
std::wstring Utf8ToUtf16(std::string_view text);

std::wstring AnsiToUtf16(std::string_view text);
std::string Utf16ToAnsi(std::wstring_view text);
