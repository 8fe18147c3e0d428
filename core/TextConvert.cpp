/*
 * Converts text between UTF-16 held in std::wstring, UTF-8 and the ANSI code page. The UTF
 * converters decode one character at a time and emit it through AppendUtf8 or AppendUtf16.
 * Malformed input never stops them: each bad sequence becomes U+FFFD. On Windows the ANSI
 * conversions call the system in two passes, first for the length and then to fill. Elsewhere they
 * map each character through the Windows-1252 table, with '?' for characters the code page lacks.
 */
#include "core/TextConvert.h"

#include <array>
#include <cstdint>

#ifdef _WIN32
#include <windows.h>
#endif

namespace {

// Substituted for unpaired surrogates and invalid UTF-8; it takes three UTF-8 bytes or one UTF-16
// unit.
constexpr char32_t ReplacementCharacter = 0xFFFD;

// Callers pass values up to 0x10FFFF, and the range picks 1 to 4 bytes: U+00E9 gives 0xC3 0xA9.
void AppendUtf8(std::string& out, char32_t code) {
    if (code < 0x80) {
        out += static_cast<char>(code);
    } else if (code < 0x800) {
        out += static_cast<char>(0xC0 | (code >> 6));
        out += static_cast<char>(0x80 | (code & 0x3F));
    } else if (code < 0x10000) {
        out += static_cast<char>(0xE0 | (code >> 12));
        out += static_cast<char>(0x80 | ((code >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (code & 0x3F));
    } else {
        out += static_cast<char>(0xF0 | (code >> 18));
        out += static_cast<char>(0x80 | ((code >> 12) & 0x3F));
        out += static_cast<char>(0x80 | ((code >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (code & 0x3F));
    }
}

// Above U+FFFF the value is split into a surrogate pair: U+1F600 minus 0x10000 is 0xF600, which
// gives 0xD83D then 0xDE00.
void AppendUtf16(std::wstring& out, char32_t code) {
    if (code < 0x10000) {
        out += static_cast<wchar_t>(code);
    } else {
        code -= 0x10000;
        out += static_cast<wchar_t>(0xD800 + (code >> 10));
        out += static_cast<wchar_t>(0xDC00 + (code & 0x3FF));
    }
}


#ifndef _WIN32
// Windows-1252 bytes 0x80 to 0x9F; the five bytes the code page leaves
// undefined map to the control character of the same value, as Windows does.
constexpr std::array<char16_t, 32> Cp1252High = {
    0x20AC, 0x0081, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021,
    0x02C6, 0x2030, 0x0160, 0x2039, 0x0152, 0x008D, 0x017D, 0x008F,
    0x0090, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014,
    0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0x009D, 0x017E, 0x0178,
};

char16_t Cp1252ToUnicode(unsigned char byte) {
    if (byte >= 0x80 && byte <= 0x9F) return Cp1252High[byte - 0x80];
    return byte;
}

// Bytes 0x80 to 0x9F hold other characters in 1252, so units for them are found only by searching
// the table; U+20AC gives 0x80.
char UnicodeToCp1252(std::uint32_t unit) {
    if (unit < 0x80 || (unit >= 0xA0 && unit <= 0xFF)) return static_cast<char>(unit);
    for (std::size_t i = 0; i < Cp1252High.size(); ++i) {
        if (Cp1252High[i] == unit) return static_cast<char>(0x80 + i);
    }
    return '?';
}
#endif

}  // namespace

std::string Utf16ToUtf8(std::wstring_view text) {
    std::string out;
    out.reserve(text.size());
    for (std::size_t i = 0; i < text.size(); ++i) {
        // The mask keeps one UTF-16 unit even where wchar_t is 32 bits wide.
        const std::uint32_t unit = static_cast<std::uint32_t>(text[i]) & 0xFFFF;
        if (IsHighSurrogate(unit) && i + 1 < text.size() &&
            IsLowSurrogate(static_cast<std::uint32_t>(text[i + 1]) & 0xFFFF)) {
            const std::uint32_t low = static_cast<std::uint32_t>(text[++i]) & 0xFFFF;
            // 0xD83D followed by 0xDE00 gives 0x10000 + (0x3D << 10) + 0x200 = U+1F600.
            AppendUtf8(out, 0x10000 + ((unit - 0xD800) << 10) + (low - 0xDC00));
        } else if (IsHighSurrogate(unit) || IsLowSurrogate(unit)) {
            AppendUtf8(out, ReplacementCharacter);
        } else {
            AppendUtf8(out, unit);
        }
    }
    return out;
}

std::wstring Utf8ToUtf16(std::string_view text) {
    std::wstring out;
    out.reserve(text.size());
    std::size_t i = 0;
    while (i < text.size()) {
        const unsigned char lead = static_cast<unsigned char>(text[i]);
        int extra = 0;
        char32_t code = 0;
        char32_t minimum = 0;
        if (lead < 0x80) {
            code = lead;
        } else if ((lead & 0xE0) == 0xC0) {
            extra = 1, code = lead & 0x1F, minimum = 0x80;
        } else if ((lead & 0xF0) == 0xE0) {
            extra = 2, code = lead & 0x0F, minimum = 0x800;
        } else if ((lead & 0xF8) == 0xF0) {
            extra = 3, code = lead & 0x07, minimum = 0x10000;
        } else {
            // A stray continuation byte, or a lead byte from 0xF8 up, is one bad byte on its own.
            AppendUtf16(out, ReplacementCharacter);
            ++i;
            continue;
        }
        bool valid = true;
        std::size_t j = 1;
        for (; valid && j <= static_cast<std::size_t>(extra); ++j) {
            if (i + j >= text.size()) {
                valid = false;
                break;
            }
            const unsigned char next = static_cast<unsigned char>(text[i + j]);
            if ((next & 0xC0) != 0x80) {
                valid = false;
                break;
            }
            code = (code << 6) | (next & 0x3F);
        }
        // Besides a cut-off sequence, this rejects overlong values, values above U+10FFFF and
        // encoded surrogates.
        if (!valid || code < minimum || code > 0x10FFFF || (code >= 0xD800 && code <= 0xDFFF)) {
            AppendUtf16(out, ReplacementCharacter);
            // j stops at the first byte that is not a continuation, so that byte is read again as
            // a lead: 0xE2 0x41 gives U+FFFD, then 'A'.
            i += j;
            continue;
        }
        AppendUtf16(out, code);
        i += extra + 1;
    }
    return out;
}

#ifdef _WIN32

std::wstring AnsiToUtf16(std::string_view text) {
    // MultiByteToWideChar does not accept a zero source length, so empty text returns early.
    if (text.empty()) return {};
    const int size = static_cast<int>(text.size());
    const int length = MultiByteToWideChar(CP_ACP, 0, text.data(), size, nullptr, 0);
    std::wstring out(static_cast<std::size_t>(length), L'\0');
    MultiByteToWideChar(CP_ACP, 0, text.data(), size, out.data(), length);
    return out;
}

std::string Utf16ToAnsi(std::wstring_view text) {
    if (text.empty()) return {};
    const int size = static_cast<int>(text.size());
    const int length = WideCharToMultiByte(CP_ACP, 0, text.data(), size, nullptr, 0, nullptr, nullptr);
    std::string out(static_cast<std::size_t>(length), '\0');
    WideCharToMultiByte(CP_ACP, 0, text.data(), size, out.data(), length, nullptr, nullptr);
    return out;
}

#else

std::wstring AnsiToUtf16(std::string_view text) {
    std::wstring out;
    out.reserve(text.size());
    // Each byte becomes exactly one unit, so the output is as long as the input.
    for (const char byte : text) out += static_cast<wchar_t>(Cp1252ToUnicode(static_cast<unsigned char>(byte)));
    return out;
}

std::string Utf16ToAnsi(std::wstring_view text) {
    std::string out;
    out.reserve(text.size());
    for (std::size_t i = 0; i < text.size(); ++i) {
        const std::uint32_t unit = static_cast<std::uint32_t>(text[i]) & 0xFFFF;
        // A surrogate pair is one character that 1252 cannot hold: one '?'.
        if (IsHighSurrogate(unit) && i + 1 < text.size() &&
            IsLowSurrogate(static_cast<std::uint32_t>(text[i + 1]) & 0xFFFF)) {
            ++i;
        }
        // Lone surrogates, and any unit that 1252 lacks, become '?' as well.
        out += UnicodeToCp1252(unit);
    }
    return out;
}

#endif
