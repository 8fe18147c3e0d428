/*
 * Turns profile bytes into strings. 8-bit texts are cut at their first NUL, and UTF-16 texts are
 * read through a clipped view, so a count from the file cannot reach past the bytes.
 */
#include "icc/IccText.h"

std::string_view IccChars(const TIccReader& bytes) {
    return {reinterpret_cast<const char*>(bytes.Data()), bytes.Size()};
}

std::string TextUpToNul(const TIccReader& bytes) {
    const std::string_view text = IccChars(bytes);
    return std::string(text.substr(0, text.find('\0')));
}

std::wstring Utf16Units(const TIccReader& bytes, std::uint64_t position, std::uint64_t count) {
    const TIccReader units = bytes.Clipped(IccPosition(position), IccPosition(count * 2));
    // Halving the size drops an odd last byte, so each U16 in the loop lies inside `units`.
    std::wstring text(units.Size() / 2, L'\0');
    for (std::size_t i = 0; i < text.size(); ++i) text[i] = static_cast<wchar_t>(*units.U16(2 * i));
    return text;
}

void DropTrailingNuls(std::wstring& text) {
    while (!text.empty() && text.back() == L'\0') text.pop_back();
}
