#pragma once

#include <functional>
#include <string>

// `text` cut to fit `maxWidth` as a measured text: while the result is too
// wide, ever more characters are taken off the end (two at first), trailing
// blanks are dropped and "..." is appended. Texts of fewer than two
// characters are never cut, and the last cut that leaves something stays
// even when it is still too wide.
std::wstring ShortenText(const std::wstring& text, int maxWidth,
                         const std::function<int(const std::wstring&)>& widthOf);
