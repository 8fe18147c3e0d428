/*
 * Adds warnings about the text tags of a profile to a check list. CheckTexts walks the anatomy's
 * tags, cuts each tag's element out of the profile and dispatches by type to the desc, mluc or
 * text check. Unlike the decoders, which clip, these checks require each declared count to fit
 * inside the element. They stop at the first count that runs past the end and report it as a
 * "text-count" warning.
 */
#include <algorithm>

#include "icc/CheckText.h"
#include "icc/IccText.h"
#include "icc/ProfileAnatomy.h"

namespace {

std::string TagText(const TTagInfo& tag) { return "Tag " + QuotedSignature(tag.Entry.Signature); }

bool HasNonAscii(std::string_view text) {
    // The cast to unsigned char makes bytes 0x80 and above compare high even where char is signed.
    return std::any_of(text.begin(), text.end(), [](char c) { return static_cast<unsigned char>(c) >= 0x80; });
}

void CheckAscii(const TTagInfo& tag, std::string_view text, std::vector<TProfileCheck>& checks) {
    if (!HasNonAscii(text)) return;
    AddCheck(checks, TCheckLevel::Warning, "text-not-ascii",
             TagText(tag) + " has bytes outside ASCII in its 8-bit text; programs show them differently.");
}

void CountPastEnd(const TTagInfo& tag, const std::string& what, std::vector<TProfileCheck>& checks) {
    AddCheck(checks, TCheckLevel::Warning, "text-count", TagText(tag) + ": " + what + " runs past the element's end.");
}

void CheckTextDescription(const TTagInfo& tag, const TIccReader& element, std::vector<TProfileCheck>& checks) {
    const auto asciiCount = element.U32(8);
    if (!asciiCount) {
        CountPastEnd(tag, "the ASCII count", checks);
        return;
    }
    // The whole declared ASCII text must fit inside the element before any of it is read.
    if (!element.Has(12, *asciiCount)) {
        CountPastEnd(tag, "the ASCII text of " + std::to_string(*asciiCount) + " bytes", checks);
        return;
    }
    const std::string ascii = TextUpToNul(*element.Sub(12, *asciiCount));
    CheckAscii(tag, ascii, checks);

    const std::size_t unicodePart = 12 + std::size_t{*asciiCount};
    // Only the Unicode count at unicodePart + 4 is needed; the language code before it is skipped.
    const auto unicodeCount = element.U32(unicodePart + 4);
    if (!unicodeCount) {
        CountPastEnd(tag, "the Unicode part after the ASCII text", checks);
        return;
    }
    // The count is doubled in 64 bits, because each UTF-16 unit takes 2 bytes.
    if (!element.Has(unicodePart + 8, IccPosition(std::uint64_t{*unicodeCount} * 2))) {
        CountPastEnd(tag, "the Unicode text of " + std::to_string(*unicodeCount) + " characters", checks);
        return;
    }
    std::wstring unicode =
        Utf16Units(element, unicodePart + 8, std::min<std::uint64_t>(*unicodeCount, MaxDecodedTextLength));
    DropTrailingNuls(unicode);
    // Bytes outside ASCII have no one reading to compare with.
    if (ascii.empty() || unicode.empty() || HasNonAscii(ascii)) return;
    // Each ASCII byte widens to one wide character before the comparison. For example, "sRGB "
    // against L"sRGB" differs and warns; trailing NULs in the Unicode text were already dropped.
    if (std::wstring(ascii.begin(), ascii.end()) != unicode) {
        AddCheck(checks, TCheckLevel::Warning, "text-mismatch",
                 TagText(tag) + " has an ASCII text and a Unicode text that differ; programs show one or the other.");
    }
}

void CheckLocalized(const TTagInfo& tag, const TIccReader& element, std::vector<TProfileCheck>& checks) {
    const auto count = element.U32(8);
    const auto recordSize = element.U32(12);
    if (!count || !recordSize) {
        CountPastEnd(tag, "the record count", checks);
        return;
    }
    if (*count == 0) {
        AddCheck(checks, TCheckLevel::Warning, "mluc-empty", TagText(tag) + " holds no text in any language.");
        return;
    }
    // Any size other than 12 is warned about. Larger records are still checked by their first 12
    // bytes, while smaller ones end the check.
    if (*recordSize != 12) {
        AddCheck(checks, TCheckLevel::Warning, "mluc-record-size",
                 TagText(tag) + " gives its language records a size of " + std::to_string(*recordSize) +
                     " bytes instead of 12.");
        if (*recordSize < 12) return;
    }
    // The whole record table must fit: 2 records of 12 bytes need bytes 16 to 39. This check also
    // covers each record's first 12 bytes taken below.
    if (!element.Has(16, IccPosition(std::uint64_t{*count} * *recordSize))) {
        CountPastEnd(tag, "the table of " + std::to_string(*count) + " language records", checks);
        return;
    }
    for (std::uint32_t i = 0; i < *count; ++i) {
        const TIccReader record = *element.Sub(16 + std::size_t{i} * *recordSize, 12);
        // Each record's text, at the offset in bytes 8-11 with the byte length in bytes 4-7, must
        // lie within the element. Only the first failing record, numbered from 1, is reported.
        if (!element.Has(*record.U32(8), *record.U32(4))) {
            CountPastEnd(tag, "the text of language record " + std::to_string(i + 1), checks);
            return;
        }
    }
}

}  // namespace

void CheckTexts(const TIccReader& profile, const TProfileAnatomy& anatomy, std::vector<TProfileCheck>& checks) {
    for (const TTagInfo& tag : anatomy.Tags) {
        // Tags outside the profile and tags with SharedWith set are passed over; the Sub below is
        // dereferenced only for tags marked Inside.
        if (!tag.Inside || tag.SharedWith) continue;
        const TIccReader element = *profile.Sub(tag.Entry.Offset, tag.Entry.Size);
        switch (tag.Type) {
            case IccSignature("desc"):
                CheckTextDescription(tag, element, checks);
                break;
            case IccSignature("mluc"):
                CheckLocalized(tag, element, checks);
                break;
            case IccSignature("text"):
                // A text element is checked only for non-ASCII bytes, from offset 8 to its end.
                CheckAscii(tag, TextUpToNul(element.Clipped(8, element.Size())), checks);
                break;
            default:
                break;
        }
    }
}
