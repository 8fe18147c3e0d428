#include "icc/ProfileParser.h"

#include <algorithm>
#include <optional>
#include <string_view>

#include "core/TextConvert.h"
#include "icc/IccReader.h"
#include "icc/IccText.h"
#include "icc/TagDirectory.h"

namespace {

constexpr std::uint32_t MaxTagCount = 1000;
// Elements, counts and texts this long or longer are not read: a profile
// never needs them, and a file that claims them is damaged or hostile.
constexpr std::uint64_t TextLimit = 1000;
// Real profiles carry a few dozen languages; looking further would let one
// element cost a million steps for every tag that points at it.
constexpr std::uint32_t MaxLocalizedRecords = 1000;
// The ISO 639 language code "en", as a record stores it.
constexpr std::uint16_t EnglishLanguage = ('e' << 8) | 'n';

// A signature field: its four bytes up to the first NUL among them.
std::string Signature(const TIccReader& bytes, std::size_t position) {
    const auto field = bytes.Sub(position, 4);
    return field ? TextUpToNul(*field) : std::string();
}

// The text of a multi-localised Unicode element (`mluc`) at `element`: the
// record for US English, else the first English record, else the first
// record. Nothing when the element has no readable record or the chosen text
// is too long to show.
std::optional<std::wstring> LocalizedText(const TIccReader& bytes, std::uint64_t element) {
    const auto recordCount = bytes.U32(IccPosition(element + 8));
    const auto recordSize = bytes.U32(IccPosition(element + 12));
    if (!recordCount || !recordSize || *recordCount == 0 || *recordSize < 12) return std::nullopt;

    std::optional<std::size_t> first;
    std::optional<std::size_t> english;
    std::optional<std::size_t> chosen;
    const std::uint32_t examined = std::min(*recordCount, MaxLocalizedRecords);
    for (std::uint32_t i = 0; i < examined && !chosen; ++i) {
        const std::size_t record = IccPosition(element + 16 + std::uint64_t{i} * *recordSize);
        if (!bytes.Has(record, 12)) break;
        if (!first) first = record;
        if (*bytes.U32(record) == IccSignature("enUS")) chosen = record;
        if (!english && *bytes.U16(record) == EnglishLanguage) english = record;
    }
    if (!chosen) chosen = english ? english : first;
    if (!chosen) return std::nullopt;

    const std::uint64_t units = *bytes.U32(*chosen + 4) / 2;
    const std::uint64_t start = element + *bytes.U32(*chosen + 8);
    if (units >= TextLimit || !bytes.Has(IccPosition(start), 0)) return std::nullopt;
    std::wstring text = Utf16Units(bytes, start, units);
    DropTrailingNuls(text);
    return text;
}

// The text of a `text` element: up to its first NUL, shorter than the limit.
std::optional<std::string> PlainText(const TIccReader& bytes, std::uint32_t element, std::uint32_t size) {
    if (size >= TextLimit || !bytes.Has(IccPosition(element + std::uint64_t{8}), 0)) return std::nullopt;
    // One byte past the limit is enough to tell that a text is too long.
    std::string text = TextUpToNul(bytes.Clipped(element + 8, TextLimit + 1));
    if (text.size() >= TextLimit) return std::nullopt;
    return text;
}

// A version 2 text description: an ASCII count (with its NUL) and text, then
// right after that text a Unicode language code, a Unicode count in
// characters (with its NUL) and the big-endian characters.
void ReadTextDescription(const TIccReader& bytes, std::uint64_t element, TProfileTexts& texts) {
    const auto asciiCount = bytes.U32(IccPosition(element + 8));
    if (!asciiCount) return;
    if (*asciiCount >= 1 && *asciiCount < TextLimit) {
        texts.Description = TextUpToNul(bytes.Clipped(IccPosition(element + 12), *asciiCount - 1));
    }

    const std::uint64_t unicodePart = element + 12 + *asciiCount;
    const auto unicodeCount = bytes.U32(IccPosition(unicodePart + 4));
    if (unicodeCount && *unicodeCount > 0 && *unicodeCount < TextLimit && bytes.Has(IccPosition(unicodePart + 8), 0)) {
        std::wstring text = Utf16Units(bytes, unicodePart + 8, *unicodeCount);
        DropTrailingNuls(text);
        texts.DescriptionUnicode = std::move(text);
    }

    if (texts.Description.empty() && !texts.DescriptionUnicode.empty()) {
        texts.Description = Utf16ToAnsi(texts.DescriptionUnicode);
    }
}

// Writers put a copyright in a description element and a description in a
// text or localised element; every element type is read by its type.
void ReadCopyright(const TIccReader& bytes, std::uint32_t element, std::uint32_t size, TProfileTexts& texts) {
    const auto type = bytes.U32(element);
    if (type == IccSignature("text")) {
        if (auto text = PlainText(bytes, element, size)) texts.Copyright = std::move(*text);
    } else if (type == IccSignature("mluc")) {
        if (const auto text = LocalizedText(bytes, element)) texts.Copyright = Utf16ToAnsi(*text);
    } else if (type == IccSignature("desc")) {
        // Read as a description would be, so that the same rules decide
        // when an earlier copyright stays.
        TProfileTexts description;
        description.Description = texts.Copyright;
        ReadTextDescription(bytes, element, description);
        texts.Copyright = std::move(description.Description);
    }
}

void ReadDescription(const TIccReader& bytes, std::uint32_t element, std::uint32_t size, TProfileTexts& texts) {
    const auto type = bytes.U32(element);
    if (type == IccSignature("desc")) {
        ReadTextDescription(bytes, element, texts);
    } else if (type == IccSignature("text")) {
        if (auto text = PlainText(bytes, element, size)) texts.Description = std::move(*text);
    } else if (type == IccSignature("mluc")) {
        if (auto text = LocalizedText(bytes, element)) {
            texts.Description = Utf16ToAnsi(*text);
            texts.DescriptionUnicode = std::move(*text);
        }
    }
}

}  // namespace

TProfileTexts ParseProfileTexts(const std::uint8_t* raw, std::int32_t rawLength) {
    TProfileTexts texts;
    if (!raw || rawLength <= static_cast<std::int32_t>(IccHeaderSize)) return texts;
    const TIccReader bytes(raw, static_cast<std::size_t>(rawLength));

    texts.InputColorSpace = Signature(bytes, 16);
    texts.OutputColorSpace = Signature(bytes, 20);

    // A file of 129 to 131 bytes has no complete tag count; a count that is
    // negative as a signed number, or too large, is not walked.
    const auto tagCount = StoredTagCount(bytes);
    if (!tagCount || *tagCount == 0 || *tagCount > MaxTagCount) return texts;

    // A tag table that the count makes longer than the data ends at its end.
    for (const TTagEntry& entry : ReadTagDirectory(bytes)) {
        // An offset or size past the data (or negative as a signed number) ends the walk.
        if (entry.Offset > bytes.Size() || entry.Size > bytes.Size()) break;
        if (entry.Signature == IccSignature("cprt")) {
            ReadCopyright(bytes, entry.Offset, entry.Size, texts);
        } else if (entry.Signature == IccSignature("desc")) {
            ReadDescription(bytes, entry.Offset, entry.Size, texts);
        }
    }
    return texts;
}
