#pragma once

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

using Bytes = std::vector<std::uint8_t>;

// Pieces of ICC profiles, assembled byte by byte for tests.
Bytes Be32(std::uint32_t value);
Bytes Ascii(const std::string& text);
Bytes Utf16Be(const std::u16string& text);
Bytes Concat(std::initializer_list<Bytes> parts);

// A `text` element (version 2 copyright).
Bytes TextElement(const std::string& text);
// A version 2 `desc` element: ASCII count and text (with its NUL), then the
// Unicode language code, count (characters with NUL) and text, then an
// empty ScriptCode part. An empty `unicode` writes a zero count.
Bytes DescElement(const std::string& ascii, const std::u16string& unicode = u"",
                  const std::string& unicodeLanguage = std::string(4, '\0'));
// A version 4 `mluc` element with one record per (language+country, text).
Bytes MlucElement(const std::vector<std::pair<std::string, std::u16string>>& records);

// A profile: the header's two colour space fields, then a tag table whose
// entries point at the elements that follow it. Raw entries give offsets and
// sizes as written, for damaged tables.
class ProfileBuilder {
public:
    ProfileBuilder& ColorSpaces(const std::string& data, const std::string& connection);
    ProfileBuilder& Tag(const std::string& signature, const Bytes& element);
    // A tag whose entry declares `declaredSize` instead of the element's size.
    ProfileBuilder& Tag(const std::string& signature, const Bytes& element, std::int32_t declaredSize);
    ProfileBuilder& RawEntry(const std::string& signature, std::int32_t offset, std::int32_t size);
    // Writes this count instead of the number of entries.
    ProfileBuilder& TagCount(std::uint32_t count);
    // Offset the next Tag's element will get.
    std::int32_t NextElementOffset() const;
    Bytes Build() const;

private:
    struct Entry {
        std::string signature;
        bool raw = false;
        bool sizeGiven = false;
        std::int32_t offset = 0;
        std::int32_t size = 0;
        Bytes element;
    };
    std::string fData = "RGB ";
    std::string fConnection = "XYZ ";
    std::vector<Entry> fEntries;
    bool fCountGiven = false;
    std::uint32_t fCount = 0;
};
