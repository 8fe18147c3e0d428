#include "icc/ProfileParser.h"

#include <algorithm>
#include <optional>
#include <string_view>

#include "core/TextConvert.h"

namespace {

constexpr std::int64_t HeaderSize = 128;
constexpr std::int64_t TagTableStart = 132;
constexpr std::int64_t TagEntrySize = 12;
constexpr std::int32_t MaxTagCount = 1000;
// Elements, counts and texts this long or longer are not read: a profile
// never needs them, and a file that claims them is damaged or hostile.
constexpr std::int64_t TextLimit = 1000;
// Real profiles carry a few dozen languages; looking further would let one
// element cost a million steps for every tag that points at it.
constexpr std::uint32_t MaxLocalizedRecords = 1000;

// Bounds-checked big-endian reads over the raw bytes. Positions are 64-bit so
// that an offset plus a count read from the file can never wrap around.
class ProfileBytes {
public:
    ProfileBytes(const std::uint8_t* raw, std::int32_t length) : fRaw(raw), fLength(length) {}

    std::int64_t Length() const { return fLength; }

    bool Has(std::int64_t position, std::int64_t count) const {
        return position >= 0 && count >= 0 && position <= fLength && count <= fLength - position;
    }

    std::optional<std::uint32_t> U32(std::int64_t position) const {
        if (!Has(position, 4)) return std::nullopt;
        const std::uint8_t* p = fRaw + position;
        return (std::uint32_t{p[0]} << 24) | (std::uint32_t{p[1]} << 16) | (std::uint32_t{p[2]} << 8) | p[3];
    }

    std::optional<std::int32_t> S32(std::int64_t position) const {
        const auto value = U32(position);
        if (!value) return std::nullopt;
        return static_cast<std::int32_t>(*value);
    }

    // The four bytes at `position`, as text.
    std::string_view Tag(std::int64_t position) const {
        if (!Has(position, 4)) return {};
        return {reinterpret_cast<const char*>(fRaw + position), 4};
    }

    // Up to `count` bytes from `position`, cut at the end of the data.
    std::string_view Clipped(std::int64_t position, std::int64_t count) const {
        if (!Has(position, 0) || count <= 0) return {};
        const std::int64_t available = std::min(count, fLength - position);
        return {reinterpret_cast<const char*>(fRaw + position), static_cast<std::size_t>(available)};
    }

    // `count` big-endian UTF-16 units from `position`, cut at the end of the
    // data (an odd last byte is not a unit).
    std::wstring Utf16(std::int64_t position, std::int64_t count) const {
        const std::string_view bytes = Clipped(position, count * 2);
        std::wstring text(bytes.size() / 2, L'\0');
        for (std::size_t i = 0; i < text.size(); ++i) {
            text[i] = static_cast<wchar_t>((static_cast<std::uint8_t>(bytes[2 * i]) << 8) |
                                           static_cast<std::uint8_t>(bytes[2 * i + 1]));
        }
        return text;
    }

    // A signature field: its four bytes up to the first NUL among them.
    std::string Signature(std::int64_t position) const {
        const std::string_view field = Tag(position);
        return std::string(field.substr(0, field.find('\0')));
    }

private:
    const std::uint8_t* fRaw;
    std::int64_t fLength;
};

// The terminating NUL is not part of the text (some writers add several).
void DropTrailingNuls(std::wstring& text) {
    while (!text.empty() && text.back() == L'\0') text.pop_back();
}

// The text of a multi-localised Unicode element (`mluc`) at `element`: the
// record for US English, else the first record. Nothing when the element has
// no readable record or the chosen text is too long to show.
std::optional<std::wstring> LocalizedText(const ProfileBytes& bytes, std::int64_t element) {
    const auto recordCount = bytes.U32(element + 8);
    const auto recordSize = bytes.U32(element + 12);
    if (!recordCount || !recordSize || *recordCount == 0 || *recordSize < 12) return std::nullopt;

    std::optional<std::int64_t> chosen;
    const std::uint32_t examined = std::min(*recordCount, MaxLocalizedRecords);
    for (std::uint32_t i = 0; i < examined; ++i) {
        const std::int64_t record = element + 16 + std::int64_t{i} * *recordSize;
        if (!bytes.Has(record, 12)) break;
        if (i == 0) chosen = record;
        if (bytes.Tag(record) == "enUS") {
            chosen = record;
            break;
        }
    }
    if (!chosen) return std::nullopt;

    const std::int64_t units = *bytes.U32(*chosen + 4) / 2;
    const std::int64_t start = element + *bytes.U32(*chosen + 8);
    if (units >= TextLimit || !bytes.Has(start, 0)) return std::nullopt;
    std::wstring text = bytes.Utf16(start, units);
    DropTrailingNuls(text);
    return text;
}

void ReadCopyright(const ProfileBytes& bytes, std::int64_t element, std::int32_t size, TProfileTexts& texts) {
    const std::string_view type = bytes.Tag(element);
    if (type == "text") {
        if (size >= TextLimit || !bytes.Has(element + 8, 0)) return;
        // One byte past the limit is enough to tell that a text is too long.
        const std::string_view window = bytes.Clipped(element + 8, TextLimit + 1);
        const std::string_view text = window.substr(0, window.find('\0'));
        if (static_cast<std::int64_t>(text.size()) < TextLimit) texts.Copyright = std::string(text);
    } else if (type == "mluc") {
        if (const auto text = LocalizedText(bytes, element)) texts.Copyright = Utf16ToAnsi(*text);
    }
}

// A version 2 text description: an ASCII count (with its NUL) and text, then
// right after that text a Unicode language code, a Unicode count in
// characters (with its NUL) and the big-endian characters.
void ReadTextDescription(const ProfileBytes& bytes, std::int64_t element, TProfileTexts& texts) {
    const auto asciiCount = bytes.U32(element + 8);
    if (!asciiCount) return;
    if (*asciiCount >= 1 && *asciiCount < TextLimit) {
        texts.Description = std::string(bytes.Clipped(element + 12, std::int64_t{*asciiCount} - 1));
    }

    const std::int64_t unicodePart = element + 12 + std::int64_t{*asciiCount};
    const auto unicodeCount = bytes.U32(unicodePart + 4);
    if (unicodeCount && *unicodeCount > 0 && *unicodeCount < TextLimit && bytes.Has(unicodePart + 8, 0)) {
        std::wstring text = bytes.Utf16(unicodePart + 8, *unicodeCount);
        DropTrailingNuls(text);
        texts.DescriptionUnicode = std::move(text);
    }

    if (texts.Description.empty() && !texts.DescriptionUnicode.empty()) {
        texts.Description = Utf16ToAnsi(texts.DescriptionUnicode);
    }
}

void ReadDescription(const ProfileBytes& bytes, std::int64_t element, std::int32_t size, TProfileTexts& texts) {
    const std::string_view type = bytes.Tag(element);
    if (type == "desc") {
        if (size < TextLimit) ReadTextDescription(bytes, element, texts);
    } else if (type == "mluc") {
        if (auto text = LocalizedText(bytes, element)) {
            texts.Description = Utf16ToAnsi(*text);
            texts.DescriptionUnicode = std::move(*text);
        }
    }
}

}  // namespace

TProfileTexts ParseProfileTexts(const std::uint8_t* raw, std::int32_t rawLength) {
    TProfileTexts texts;
    if (!raw || rawLength <= HeaderSize) return texts;
    const ProfileBytes bytes(raw, rawLength);

    texts.InputColorSpace = bytes.Signature(16);
    texts.OutputColorSpace = bytes.Signature(20);

    // A file of 129 to 131 bytes has no complete tag count: nothing more to read.
    const auto tagCount = bytes.S32(HeaderSize);
    if (!tagCount || *tagCount <= 0 || *tagCount > MaxTagCount) return texts;

    for (std::int32_t i = 0; i < *tagCount; ++i) {
        const std::int64_t entry = TagTableStart + TagEntrySize * i;
        // A tag table that the count makes longer than the data ends here.
        if (!bytes.Has(entry, TagEntrySize)) break;
        const std::string_view signature = bytes.Tag(entry);
        const std::int32_t offset = *bytes.S32(entry + 4);
        const std::int32_t size = *bytes.S32(entry + 8);
        if (offset < 0 || offset > rawLength || size < 0 || size > rawLength) break;

        if (signature == "cprt") {
            ReadCopyright(bytes, offset, size, texts);
        } else if (signature == "desc") {
            ReadDescription(bytes, offset, size, texts);
        }
    }
    return texts;
}
