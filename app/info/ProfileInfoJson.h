#pragma once

#include <string>
#include <string_view>

class TQvICC;

// One line of chromadex-info's output (UTF-8, no line break): the five
// properties of a loaded profile, or the message of a file that failed.

std::string ProfileInfoJson(const std::wstring& path, const TQvICC& profile);
std::string ProfileErrorJson(const std::wstring& path, const std::wstring& message);

// A JSON string literal of UTF-16 text. Control characters (NUL included)
// are escaped, never dropped; a lone surrogate is kept as its \u escape.
std::string JsonString(std::wstring_view text);
