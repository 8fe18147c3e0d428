/*
 * Builds ICC profile bytes for tests. The free functions encode big-endian integers and ASCII and
 * UTF-16BE text, and assemble `text`, `desc` and `mluc` elements, each padded to a multiple of
 * four bytes. ProfileBuilder collects colour spaces and tag entries through chained calls. Build
 * then lays out a 128-byte header, a tag count, one 12-byte entry per tag and the elements, in the
 * order the tags were added. Offsets of ordinary tags are only worked out in Build, so entries can
 * be added freely before it.
 */
#include "icc/ProfileBuilder.h"

// Most significant byte first: 0x01020304 gives {1, 2, 3, 4}.
Bytes Be32(std::uint32_t value) {
    return {static_cast<std::uint8_t>(value >> 24), static_cast<std::uint8_t>(value >> 16),
            static_cast<std::uint8_t>(value >> 8), static_cast<std::uint8_t>(value)};
}

Bytes Ascii(const std::string& text) { return Bytes(text.begin(), text.end()); }

// Each UTF-16 unit becomes two bytes, high byte first, with no terminator: u"é" (0x00E9) gives
// {0x00, 0xE9}.
Bytes Utf16Be(const std::u16string& text) {
    Bytes out;
    for (const char16_t unit : text) {
        out.push_back(static_cast<std::uint8_t>(unit >> 8));
        out.push_back(static_cast<std::uint8_t>(unit));
    }
    return out;
}

Bytes Concat(std::initializer_list<Bytes> parts) {
    Bytes out;
    for (const Bytes& part : parts) out.insert(out.end(), part.begin(), part.end());
    return out;
}

namespace {
// Appends zero bytes until the size is a multiple of four, so 13 bytes grow to 16; aligned input
// is left unchanged.
void PadTo4(Bytes& bytes) {
    while (bytes.size() % 4) bytes.push_back(0);
}
}  // namespace

Bytes TextElement(const std::string& text) {
    // Signature, four reserved zero bytes, the text and one NUL: "one" gives 4+4+3+1 = 12 bytes
    // and needs no padding.
    Bytes element = Concat({Ascii("text"), Be32(0), Ascii(text), Bytes{0}});
    PadTo4(element);
    return element;
}

Bytes DescElement(const std::string& ascii, const std::u16string& unicode, const std::string& unicodeLanguage) {
    // The count includes the terminating NUL, so u"Café" gives 5; an empty string writes 0 and no
    // terminator.
    const std::uint32_t unicodeCount = unicode.empty() ? 0 : static_cast<std::uint32_t>(unicode.size() + 1);
    // The language string is written as given, so anything other than four characters shifts every
    // later field. The 70 trailing zero bytes are the empty ScriptCode part. DescElement("kept")
    // comes to 95 bytes, padded to 96.
    Bytes element = Concat({Ascii("desc"), Be32(0), Be32(static_cast<std::uint32_t>(ascii.size() + 1)), Ascii(ascii),
                            Bytes{0}, Ascii(unicodeLanguage), Be32(unicodeCount), Utf16Be(unicode),
                            unicode.empty() ? Bytes{} : Bytes{0, 0}, Bytes(3 + 67, 0)});
    PadTo4(element);
    return element;
}

Bytes MlucElement(const std::vector<std::pair<std::string, std::u16string>>& records) {
    const auto count = static_cast<std::uint32_t>(records.size());
    Bytes table;
    Bytes strings;
    // Strings follow the 16-byte header and the 12-byte records, with offsets counted from the
    // element's start; a single record puts its string at 28.
    std::uint32_t stringOffset = 16 + 12 * count;
    for (const auto& [code, text] : records) {
        const Bytes encoded = Utf16Be(text);
        // A record holds the code as given, the string's length in bytes (two per UTF-16 unit, no
        // NUL) and its offset: u"Hello" gives length 10 at offset 28.
        table = Concat({table, Ascii(code), Be32(static_cast<std::uint32_t>(encoded.size())), Be32(stringOffset)});
        strings = Concat({strings, encoded});
        stringOffset += static_cast<std::uint32_t>(encoded.size());
    }
    // The 12 after the count is the size of one record.
    Bytes element = Concat({Ascii("mluc"), Be32(0), Be32(count), Be32(12), table, strings});
    PadTo4(element);
    return element;
}

ProfileBuilder& ProfileBuilder::ColorSpaces(const std::string& data, const std::string& connection) {
    fData = data;
    fConnection = connection;
    return *this;
}

ProfileBuilder& ProfileBuilder::Tag(const std::string& signature, const Bytes& element) {
    // Field order is signature, raw, sizeGiven, offset, size, element; the offset is left at 0
    // because Build computes it.
    fEntries.push_back({signature, false, false, 0, 0, element});
    return *this;
}

ProfileBuilder& ProfileBuilder::Tag(const std::string& signature, const Bytes& element, std::int32_t declaredSize) {
    fEntries.push_back({signature, false, true, 0, declaredSize, element});
    return *this;
}

ProfileBuilder& ProfileBuilder::RawEntry(const std::string& signature, std::int32_t offset, std::int32_t size) {
    // A raw entry carries no element bytes, so it adds 12 table bytes but leaves later elements
    // where the table's end puts them.
    fEntries.push_back({signature, true, false, offset, size, {}});
    return *this;
}

ProfileBuilder& ProfileBuilder::TagCount(std::uint32_t count) {
    fCountGiven = true;
    fCount = count;
    return *this;
}

std::int32_t ProfileBuilder::NextElementOffset() const {
    // Header, count field, current entries and all elements, which equals the length Build would
    // return at this point.
    std::size_t offset = 132 + 12 * fEntries.size();
    for (const Entry& entry : fEntries) offset += entry.element.size();
    return static_cast<std::int32_t>(offset);
}

Bytes ProfileBuilder::Build() const {
    Bytes header(128, 0);
    // Only the first four characters land in bytes 16–19 and 20–23; shorter strings leave the rest
    // zero, so "RGB" leaves byte 19 at 0.
    for (std::size_t i = 0; i < 4 && i < fData.size(); ++i) header[16 + i] = static_cast<std::uint8_t>(fData[i]);
    for (std::size_t i = 0; i < 4 && i < fConnection.size(); ++i) {
        header[20 + i] = static_cast<std::uint8_t>(fConnection[i]);
    }
    // TagCount replaces the count, so it can disagree with the number of entries actually written.
    Bytes table = Be32(fCountGiven ? fCount : static_cast<std::uint32_t>(fEntries.size()));
    Bytes elements;
    // Elements start right after the table: with one tag, its element sits at 132 + 12 = 144.
    std::size_t offset = 132 + 12 * fEntries.size();
    for (const Entry& entry : fEntries) {
        // An ordinary tag points at the table's end plus the elements appended so far; a raw entry
        // keeps the offset it was given.
        const std::int32_t entryOffset = entry.raw ? entry.offset : static_cast<std::int32_t>(offset + elements.size());
        const std::int32_t entrySize =
            entry.raw || entry.sizeGiven ? entry.size : static_cast<std::int32_t>(entry.element.size());
        // Signatures are cut to four characters.
        table = Concat({table, Ascii(entry.signature.substr(0, 4)), Be32(static_cast<std::uint32_t>(entryOffset)),
                        Be32(static_cast<std::uint32_t>(entrySize))});
        elements = Concat({elements, entry.element});
    }
    Bytes profile = Concat({header, table, elements});
    const Bytes size = Be32(static_cast<std::uint32_t>(profile.size()));
    // The total length goes into the first four bytes, big-endian: a lone TextElement("one") gives
    // 144 + 12 = 156.
    std::copy(size.begin(), size.end(), profile.begin());
    return profile;
}
