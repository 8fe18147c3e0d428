#pragma once

#include <string>
#include <string_view>
#include <vector>

// Splits a comma text into its items. Commas and blanks (codes 1 to 32)
// both separate items; an item that begins with a double quote runs to the
// next lone double quote, a doubled one standing for one quote character.
// A comma that is the last character adds an empty item ("icc," gives "icc"
// and ""). A NUL character ends the text.
std::vector<std::wstring> SplitCommaText(std::wstring_view text);
