// Feeds arbitrary UTF-16 texts to the file filter: the comma-text split,
// the name pattern and its matcher, and the whole file test built from a
// mask, an exclusion mask and a pattern. The sanitizers report any read
// outside a text and any undefined behaviour; a broken invariant aborts.

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>
#include <vector>

#include "core/FileFormatRegistry.h"
#include "filelist/CommaText.h"
#include "filelist/FileTest.h"
#include "filelist/NamePattern.h"
#include "filelist/ReadableImageFile.h"

namespace {

// Entries for the formats the filter treats apart, so their paths run too.
const FileFormatRegistry& Registry() {
    static const FileFormatRegistry registry({
        {100, {L".png", L".jpg"}, true},
        {101, {L".mov"}, false},
        {SvgFormatCode, {L".svg"}, true},
        {DocumentFormatCode, {L".pdf"}, true},
        {PluginVectorFormatCode, {}, true},
    });
    return registry;
}

void Require(bool condition) {
    if (!condition) std::abort();
}

// The bytes after the first, as little-endian UTF-16 units cut into parts
// at each U+FFFF: mask, exclusion mask, name pattern, file name.
std::vector<std::wstring> Parts(const std::uint8_t* data, std::size_t size) {
    std::vector<std::wstring> parts(1);
    for (std::size_t i = 0; i + 1 < size; i += 2) {
        const auto unit = static_cast<wchar_t>(data[i] | (data[i + 1] << 8));
        if (unit == 0xFFFF && parts.size() < 4) {
            parts.emplace_back();
        } else {
            parts.back() += unit;
        }
    }
    parts.resize(4);
    return parts;
}

void CheckSplit(std::wstring_view text) {
    const std::vector<std::wstring> items = SplitCommaText(text);
    std::size_t total = 0;
    for (const std::wstring& item : items) total += item.size();
    Require(total <= text.size());
    Require(items.size() <= text.size() + 1);
}

// A name equal to the prepared pattern matches it, whatever the kind.
void CheckPattern(std::wstring_view pattern) {
    std::wstring namePattern;
    NameMatchKind kind = static_cast<NameMatchKind>(-1);
    PrepareNamePattern(pattern, namePattern, kind);
    Require(namePattern.size() <= pattern.size());
    if (namePattern.empty()) return;
    Require(static_cast<std::int32_t>(kind) >= 0 && static_cast<std::int32_t>(kind) <= 3);
    Require(MatchNamePattern(namePattern, namePattern, kind));
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size == 0) return 0;
    const auto fileTypes = static_cast<TQvFolderFileTypes>(data[0] % 4);
    const std::vector<std::wstring> parts = Parts(data + 1, size - 1);
    const std::wstring& mask = parts[0];
    const std::wstring& exclusion = parts[1];
    const std::wstring& pattern = parts[2];
    const std::wstring& name = parts[3];

    CheckSplit(mask);
    CheckPattern(pattern);

    std::wstring namePattern;
    NameMatchKind kind = NameMatchKind::Contains;
    PrepareNamePattern(pattern, namePattern, kind);
    MatchNamePattern(name, namePattern, kind);
    MatchNamePattern(name, namePattern, static_cast<NameMatchKind>(data[0]));
    IsReadableImageFile(name, data[0] & 4, Registry());

    const FileTest test(fileTypes, mask, exclusion, pattern, Registry());
    test.Passes(name);
    return 0;
}
