/*
 * Turns a raw zip entry name into a ZipEntry. The bytes are decoded as UTF-8 when the flag is set
 * and as code page 437 otherwise, then split at either kind of slash. Parts that would name
 * something outside the archive (empty, dots and spaces only, or a drive letter) are dropped, and
 * the rest are joined with backslashes. A trailing separator marks a folder, and a name with no
 * part left yields no entry.
 */
#include "core/ZipName.h"

#include <array>

#include "core/AsciiCase.h"
#include "core/TextConvert.h"

namespace {

// Bytes 0x80 to 0xFF of code page 437; the lower half is ASCII.
constexpr std::array<char16_t, 128> Cp437High = {
    0x00C7, 0x00FC, 0x00E9, 0x00E2, 0x00E4, 0x00E0, 0x00E5, 0x00E7, 0x00EA, 0x00EB, 0x00E8, 0x00EF, 0x00EE,
    0x00EC, 0x00C4, 0x00C5, 0x00C9, 0x00E6, 0x00C6, 0x00F4, 0x00F6, 0x00F2, 0x00FB, 0x00F9, 0x00FF, 0x00D6,
    0x00DC, 0x00A2, 0x00A3, 0x00A5, 0x20A7, 0x0192, 0x00E1, 0x00ED, 0x00F3, 0x00FA, 0x00F1, 0x00D1, 0x00AA,
    0x00BA, 0x00BF, 0x2310, 0x00AC, 0x00BD, 0x00BC, 0x00A1, 0x00AB, 0x00BB, 0x2591, 0x2592, 0x2593, 0x2502,
    0x2524, 0x2561, 0x2562, 0x2556, 0x2555, 0x2563, 0x2551, 0x2557, 0x255D, 0x255C, 0x255B, 0x2510, 0x2514,
    0x2534, 0x252C, 0x251C, 0x2500, 0x253C, 0x255E, 0x255F, 0x255A, 0x2554, 0x2569, 0x2566, 0x2560, 0x2550,
    0x256C, 0x2567, 0x2568, 0x2564, 0x2565, 0x2559, 0x2558, 0x2552, 0x2553, 0x256B, 0x256A, 0x2518, 0x250C,
    0x2588, 0x2584, 0x258C, 0x2590, 0x2580, 0x03B1, 0x00DF, 0x0393, 0x03C0, 0x03A3, 0x03C3, 0x00B5, 0x03C4,
    0x03A6, 0x0398, 0x03A9, 0x03B4, 0x221E, 0x03C6, 0x03B5, 0x2229, 0x2261, 0x00B1, 0x2265, 0x2264, 0x2320,
    0x2321, 0x00F7, 0x2248, 0x00B0, 0x2219, 0x00B7, 0x221A, 0x207F, 0x00B2, 0x25A0, 0x00A0,
};

bool IsSeparator(wchar_t unit) { return unit == L'/' || unit == L'\\'; }

// Whether a part would name something outside the archive when joined to
// its path: nothing, the folder itself, a parent or a drive.
bool LeavesTheArchive(std::wstring_view part) {
    // Parts made only of dots and spaces, such as "..", ". ." or the empty part from "a//b", match
    // here.
    if (part.find_first_not_of(L". ") == std::wstring_view::npos) return true;
    // "C:" is dropped as a drive, while "C:x" and "1:" are kept.
    return part.size() == 2 && part[1] == L':' && AsciiLower(part[0]) >= L'a' && AsciiLower(part[0]) <= L'z';
}

std::wstring Cp437ToUtf16(std::string_view text) {
    std::wstring out;
    out.reserve(text.size());
    for (const char byte : text) {
        const auto code = static_cast<unsigned char>(byte);
        // Byte 0x81 reads as Cp437High[1], which is U+00FC.
        out += static_cast<wchar_t>(code < 0x80 ? code : Cp437High[code - 0x80]);
    }
    return out;
}

}  // namespace

std::optional<ZipEntry> ZipEntryFromName(std::string_view name, bool isUtf8) {
    const std::wstring text = isUtf8 ? Utf8ToUtf16(name) : Cp437ToUtf16(name);
    ZipEntry entry;
    // Folder status comes from the raw text, so "a/../" stays a folder although its path is just
    // "a".
    entry.IsFolder = !text.empty() && IsSeparator(text.back());
    std::size_t start = 0;
    while (start < text.size()) {
        std::size_t end = start;
        while (end < text.size() && !IsSeparator(text[end])) ++end;
        const std::wstring_view part = std::wstring_view(text).substr(start, end - start);
        if (!LeavesTheArchive(part)) {
            if (!entry.Path.empty()) entry.Path += L'\\';
            entry.Path += part;
        }
        start = end + 1;
    }
    // Names such as "/", ".." or "C:/" leave no part, so no entry is returned and the directory
    // reader skips them.
    if (entry.Path.empty()) return std::nullopt;
    return entry;
}
