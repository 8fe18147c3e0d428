/*
 * Table-driven unit tests for the file list's filtering pieces: comma-text splitting, reducing a
 * class and mask to filter settings, name-pattern preparation and matching, format-registry
 * lookup, readable-image detection, and FileTest, which combines them all. Each test loops over a
 * cases array and attaches the input, converted to UTF-8, to any failing expectation. The
 * registry-based tests share TypicalEntries. Those entries let the readable-image and FileTest
 * cases check videos, formats without a reader, and the SVG and document special cases against the
 * same set of formats.
 */
#include <gtest/gtest.h>

#include <string>
#include <string_view>
#include <vector>

#include "core/FileFormatRegistry.h"
#include "core/TextConvert.h"
#include "filelist/CommaText.h"
#include "filelist/FileTest.h"
#include "filelist/FileTypeFilter.h"
#include "filelist/NamePattern.h"
#include "filelist/ReadableImageFile.h"

namespace {

using Items = std::vector<std::wstring>;
using enum TQvFolderFileTypes;

// Texts with characters outside every ANSI code page, as UTF-16 in both
// builds (a wide literal would hold UTF-32 in the native one).
std::wstring U(std::string_view utf8) { return Utf8ToUtf16(utf8); }

// Like the machine's registry, with the entries the filter treats apart: a
// format without a reader, an SVG entry and a document entry that have
// readers of their own, and no plug-in vector reader.
std::vector<FileFormatEntry> TypicalEntries() {
    // The .mov entry has no reader, so clip.mov is rejected even when videos are included. The
    // upper-case .JPG relies on extension lookup ignoring case.
    return {
        {100, {L".png"}, true},           {101, {L".JPG", L".jpeg"}, true},      {102, {L".mov"}, false},
        {SvgFormatCode, {L".svg"}, true}, {DocumentFormatCode, {L".pdf"}, true},
    };
}

// Blanks, line breaks and control characters such as \x01 all separate items, and so does a comma.
// An embedded NUL ends the text, so "\0icc" yields nothing. A quoted item keeps its blanks and
// commas, a doubled quote inside it stands for one quote, and an unterminated quote runs to the
// end. A quote in the middle of a word stays literal.
TEST(CommaText, SplitsAsTheRulesSay) {
    const struct {
        std::wstring text;
        Items expected;
    } cases[] = {
        {L"", {}},
        {L" \t\r\n", {}},
        {L"icc", {L"icc"}},
        {L"icc,icm", {L"icc", L"icm"}},
        {L"icc, icm", {L"icc", L"icm"}},
        {L"icc icm", {L"icc", L"icm"}},
        {L"  icc \t ,\n icm  ", {L"icc", L"icm"}},
        {L"icc\x01icm", {L"icc", L"icm"}},
        // A comma at the very end adds an empty item; one followed by a
        // blank does not.
        {L"icc,", {L"icc", L""}},
        {L"icc, ", {L"icc"}},
        {L",", {L"", L""}},
        {L",icc", {L"", L"icc"}},
        {L"icc,,icm", {L"icc", L"", L"icm"}},
        {L"icc,, icm", {L"icc", L"", L"icm"}},
        {L"\"a b\",c", {L"a b", L"c"}},
        {L"\"say \"\"hi\"\"\"", {L"say \"hi\""}},
        {L"\"\"", {L""}},
        {L"\"a\"b", {L"a", L"b"}},
        {L"a\"b", {L"a\"b"}},
        {L"\"unterminated, still one", {L"unterminated, still one"}},
        {L"\"", {L""}},
        {std::wstring(L"icc\0icm", 7), {L"icc"}},
        {std::wstring(L"\0icc", 4), {}},
        {U("αβγ,中文 🎨,\"ü x\""), {U("αβγ"), U("中文"), U("🎨"), U("ü x")}},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(SplitCommaText(c.text), c.expected) << "text: " << Utf16ToUtf8(c.text);
    }
}

// Only qvfCustom accepts all formats and turns its mask into extension text; the other classes get
// empty text whatever the mask. The ';'-separated items become comma-separated, and each "*." is
// removed. So "*.icc;*.icm" gives "icc,icm" and "photo*.jpg" gives "photojpg". A whole mask of
// "*", "*.*" or nothing gives empty text, yet "*.*;*.icc" gives "*,icc". Only qvfAllImages leaves
// out videos.
TEST(FileTypeFilter, PreparesEachClassAndReducesTheCustomMask) {
    const struct {
        TQvFolderFileTypes fileTypes;
        std::wstring mask;
        bool acceptAllFormats;
        std::wstring extensionText;
        bool includeVideos;
    } cases[] = {
        {qvfAllImages, L"*.icc", false, L"", false},
        {qvfAllImagesAndVideos, L"*.icc", false, L"", true},
        {qvfAllFiles, L"*.icc", true, L"", true},
        {qvfCustom, L"*.icc", true, L"icc", true},
        {qvfCustom, L"*.icc;*.icm", true, L"icc,icm", true},
        {qvfCustom, L"icc;icm", true, L"icc,icm", true},
        {qvfCustom, L"*.*", true, L"", true},
        {qvfCustom, L"*", true, L"", true},
        {qvfCustom, L"", true, L"", true},
        {qvfCustom, L".icc", true, L".icc", true},
        {qvfCustom, L"photo*.jpg", true, L"photojpg", true},
        {qvfCustom, L"*.tar.gz", true, L"tar.gz", true},
        {qvfCustom, L"*.ICC", true, L"ICC", true},
        {qvfCustom, L"*.*;*.icc", true, L"*,icc", true},
        {qvfCustom, U("*.αβγ;*.写真"), true, U("αβγ,写真"), true},
    };
    for (const auto& c : cases) {
        const TQvFileTypeSettings settings = PrepareFileTypeFilter(c.fileTypes, c.mask);
        // The trace names the mask and the class's integer value, so a failing case can be found
        // in the table.
        SCOPED_TRACE(Utf16ToUtf8(c.mask) + " class " + std::to_string(static_cast<int>(c.fileTypes)));
        EXPECT_EQ(settings.AcceptAllFormats, c.acceptAllFormats);
        EXPECT_EQ(settings.ExtensionText, c.extensionText);
        EXPECT_EQ(settings.IncludeVideos, c.includeVideos);
    }
}

// Unwritten is a value outside the enumeration that shows whether PrepareNamePattern wrote the
// kind. An empty or "*" pattern clears the text but leaves the kind alone. Otherwise ASCII letters
// are upper-cased: a leading '*' selects EndsWith, a trailing one StartsWith, and both or neither
// Contains. Surrounding quotes select Exact and keep any '*' inside.
TEST(NamePattern, PreparesPatternAndKind) {
    constexpr auto Unwritten = static_cast<NameMatchKind>(99);
    const struct {
        std::wstring pattern;
        std::wstring expectedPattern;
        NameMatchKind expectedKind;
    } cases[] = {
        {L"", L"", Unwritten},
        {L"*", L"", Unwritten},
        {L"abc", L"ABC", NameMatchKind::Contains},
        {L"*abc*", L"ABC", NameMatchKind::Contains},
        {L"abc*", L"ABC", NameMatchKind::StartsWith},
        {L"*.icc", L".ICC", NameMatchKind::EndsWith},
        {L"\"a.icc\"", L"A.ICC", NameMatchKind::Exact},
        {L"\"*\"", L"*", NameMatchKind::Exact},
        // Stripping may leave nothing; the kind is written all the same.
        {L"**", L"", NameMatchKind::Contains},
        {L"\"\"", L"", NameMatchKind::Exact},
        {L"\"", L"\"", NameMatchKind::Contains},
        {L"*\"", L"\"", NameMatchKind::EndsWith},
        {U("αβγ*"), U("αβγ"), NameMatchKind::StartsWith},
        {U("é*"), U("é"), NameMatchKind::StartsWith},
    };
    for (const auto& c : cases) {
        // Starting from "previous" proves the output pattern is overwritten, even where the
        // expected result is empty.
        std::wstring pattern = L"previous";
        NameMatchKind kind = Unwritten;
        PrepareNamePattern(c.pattern, pattern, kind);
        EXPECT_EQ(pattern, c.expectedPattern) << Utf16ToUtf8(c.pattern);
        EXPECT_EQ(kind, c.expectedKind) << Utf16ToUtf8(c.pattern);
    }
}

// Each pattern is prepared first and then matched. The empty and "**" patterns match any name. The
// quoted pattern needs the whole name, and the ASCII case is ignored in every kind.
TEST(NamePattern, MatchesNamesOfEachKind) {
    const struct {
        std::wstring pattern;
        std::wstring name;
        bool matches;
    } cases[] = {
        {L"", L"anything", true},
        {L"**", L"anything", true},
        {L"*abc*", L"xAbCx", true},
        {L"*abc*", L"ab", false},
        {L"abc*", L"abcdef", true},
        {L"abc*", L"xabc", false},
        {L"abcdef*", L"abc", false},
        {L"*.icc", L"X.icc", true},
        {L"*.icc", L"icc.icc.icc", true},
        {L"*.icc", L"ICC", false},
        {L"*.icc", L"x.icm", false},
        {L"\"a.icc\"", L"a.ICC", true},
        {L"\"a.icc\"", L"a.icc.bak", false},
        {L"\"a.icc\"", L"ba.icc", false},
        // Only ASCII letters have a case here: other letters match as written.
        {U("*αβγ*"), U("xαβγ.icc"), true},
        {U("*αβγ*"), U("ΑΒΓ"), false},
        {U("\"写真🎨.icc\""), U("写真🎨.ICC"), true},
        {U("*é"), U("CAFÉ"), false},
    };
    for (const auto& c : cases) {
        std::wstring pattern;
        NameMatchKind kind = NameMatchKind::Contains;
        PrepareNamePattern(c.pattern, pattern, kind);
        EXPECT_EQ(MatchNamePattern(c.name, pattern, kind), c.matches)
            << Utf16ToUtf8(c.pattern) << " on " << Utf16ToUtf8(c.name);
    }
    // A kind outside the enumeration is expected to let any name through.
    EXPECT_TRUE(MatchNamePattern(L"x", L"ZZZ", static_cast<NameMatchKind>(7)));
}

TEST(FileFormatRegistry, LooksUpByExtensionAndCode) {
    const FileFormatRegistry registry({
        {100, {L".PNG"}, false},
        {101, {L".png", L".apng"}, true},
        {102, {L".png"}, true},
        {103, {L".raw"}, false},
    });
    // The first entry with a reader takes an extension several claim.
    ASSERT_NE(registry.FindByExtension(L".png"), nullptr);
    EXPECT_EQ(registry.FindByExtension(L".png")->Code, 101);
    EXPECT_EQ(registry.FindByExtension(L".Png")->Code, 101);
    EXPECT_EQ(registry.FindByExtension(L".raw")->Code, 103);
    EXPECT_EQ(registry.Entries()[0].Extensions[0], L".png");
    EXPECT_EQ(registry.FindByExtension(L"png"), nullptr);
    EXPECT_EQ(registry.FindByExtension(L""), nullptr);
    EXPECT_EQ(registry.FindByExtension(L".pn"), nullptr);
    EXPECT_EQ(registry.FindByCode(102), &registry.Entries()[2]);
    EXPECT_EQ(registry.FindByCode(PluginVectorFormatCode), nullptr);
    EXPECT_FALSE(registry.DocumentPluginActive());
}

// Each path is checked with videos excluded and included. Video extensions count only when videos
// are included, and only as whole extensions. The extension is taken from the last path component
// alone, so a dotted folder name does not count. A drive-relative path such as "C:a.png" still
// yields ".png".
TEST(ReadableImageFile, FollowsVideosRegistryAndSpecialFormats) {
    const FileFormatRegistry registry(TypicalEntries());
    const struct {
        std::wstring path;
        bool withoutVideos;
        bool withVideos;
    } cases[] = {
        {L"a.png", true, true},
        {L"C:\\pictures\\A.PNG", true, true},
        {L"a.jpeg", true, true},
        {L"clip.mp4", false, true},
        {L"clip.MPEG", false, true},
        {L"clip.wmv", false, true},
        // Whole video entries only.
        {L"clip.mp", false, false},
        {L"clip.mp4x", false, false},
        {L"mp4", false, false},
        // Known to the registry but no reader on this machine.
        {L"clip.mov", false, false},
        {L"a.icc", false, false},
        {L"README", false, false},
        {L"name.", false, false},
        // SVG is read only through the plug-in vector reader, documents only
        // through a document plug-in: neither is there, whatever the entries say.
        {L"a.svg", false, false},
        {L"a.pdf", false, false},
        // A dot in a folder's name is not the file's extension.
        {L"C:\\shots.png\\README", false, false},
        {L"C:\\shots.d\\a.png", true, true},
        {L"C:a.png", true, true},
        {U("C:\\写真\\🎨.png"), true, true},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(IsReadableImageFile(c.path, false, registry), c.withoutVideos) << Utf16ToUtf8(c.path);
        EXPECT_EQ(IsReadableImageFile(c.path, true, registry), c.withVideos) << Utf16ToUtf8(c.path);
    }
}

// The plug-in vector entry has no extensions of its own. Whether a.svg is readable depends only on
// that entry's ReaderPresent flag.
TEST(ReadableImageFile, SvgUsesThePluginVectorReaderWhenOneIsRegistered) {
    std::vector<FileFormatEntry> entries = TypicalEntries();
    entries.push_back({PluginVectorFormatCode, {}, true});
    EXPECT_TRUE(IsReadableImageFile(L"a.svg", false, FileFormatRegistry(entries)));
    entries.back().ReaderPresent = false;
    EXPECT_FALSE(IsReadableImageFile(L"a.svg", false, FileFormatRegistry(entries)));
}

// FileTest takes the class, the custom mask, the exclusion list, a name pattern (empty here) and
// the registry. Exclusions apply in every class and ignore case, but they are bare extensions, so
// "*.tmp" excludes nothing. The custom mask keeps only items that reduced to plain extensions:
// ".icc", "photojpg" and "tar.gz" match no name. A trailing comma's empty item admits names with
// no extension and names ending in a dot. The name ".icc" counts as having the extension icc.
TEST(FileTest, AppliesClassExclusionAndCustomExtensions) {
    const FileFormatRegistry registry(TypicalEntries());
    const struct {
        TQvFolderFileTypes fileTypes;
        std::wstring mask;
        std::wstring exclusion;
        std::wstring name;
        bool passes;
    } cases[] = {
        {qvfCustom, L"*.icc", L"", L"a.icc", true},
        {qvfCustom, L"*.icc", L"", L"B.ICC", true},
        {qvfCustom, L"*.icc", L"", L"a.icm", false},
        {qvfCustom, L"*.icc", L"", L"icc", false},
        {qvfCustom, L"*.icc", L"", L"a.icc.bak", false},
        {qvfCustom, L"*.ICC", L"", L"a.icc", true},
        {qvfCustom, L"", L"", L"whatever.bin", true},
        {qvfCustom, L"*", L"", L"README", true},
        {qvfCustom, L"*.*", L"", L"a.b.c", true},
        {qvfCustom, L"icc;icm", L"", L"a.icm", true},
        {qvfCustom, L"*.icc;*.icm", L"icm", L"a.icm", false},
        {qvfCustom, L".icc", L"", L"a.icc", false},
        {qvfCustom, L"photo*.jpg", L"", L"photo1.jpg", false},
        {qvfCustom, L"*.tar.gz", L"", L"a.tar.gz", false},
        // A trailing comma's empty item stands for the empty extension.
        {qvfCustom, L"icc,", L"", L"README", true},
        {qvfCustom, L"icc,", L"", L"name.", true},
        {qvfCustom, L"icc,", L"", L"a.icc", true},
        {qvfCustom, L"icc,", L"", L"a.txt", false},
        {qvfCustom, L"*.icc *.icm", L"", L"a.icm", true},
        {qvfCustom, L"*.icc", L"", L".icc", true},
        {qvfAllFiles, L"*.icc", L"tmp,bak", L"x.TMP", false},
        {qvfAllFiles, L"", L"tmp,bak", L"y.bak", false},
        {qvfAllFiles, L"", L"tmp,bak", L"z.txt", true},
        {qvfAllFiles, L"", L"TMP", L"x.tmp", false},
        {qvfAllFiles, L"", L"*.tmp", L"x.tmp", true},
        {qvfAllFiles, L"", L"", L"clip.mov", true},
        {qvfAllImages, L"", L"", L"a.png", true},
        {qvfAllImages, L"", L"png", L"a.png", false},
        {qvfAllImages, L"", L"", L"a.icc", false},
        {qvfAllImages, L"", L"", L"clip.mp4", false},
        {qvfAllImagesAndVideos, L"", L"", L"clip.mp4", true},
        {qvfAllImagesAndVideos, L"", L"mp4", L"clip.mp4", false},
        {qvfAllImages, L"", L"", L"clip.mov", false},
        {qvfAllImagesAndVideos, L"", L"", L"clip.mov", false},
        // The custom mask belongs to qvfCustom alone.
        {qvfAllImages, L"*.icc", L"", L"a.png", true},
        {qvfCustom, U("*.αβγ"), L"", U("x.αβγ"), true},
        {qvfCustom, U("*.αβγ"), L"", U("x.ΑΒΓ"), false},
        {qvfCustom, L"*.icc", L"", U("照片🎨.ICC"), true},
        {qvfAllFiles, L"", U("🎨"), U("x.🎨"), false},
    };
    for (const auto& c : cases) {
        // A fresh FileTest is built for each case, since the class, mask and exclusion differ from
        // case to case.
        const FileTest test(c.fileTypes, c.mask, c.exclusion, L"", registry);
        EXPECT_EQ(test.Passes(c.name), c.passes)
            << "class " << static_cast<int>(c.fileTypes) << ", mask " << Utf16ToUtf8(c.mask) << ", exclusion "
            << Utf16ToUtf8(c.exclusion) << ", name " << Utf16ToUtf8(c.name);
    }
}

// The name pattern is applied on top of the extension check. Scan01.icc passes through a
// case-insensitive StartsWith on "SCAN". Scan01.icm fails on its extension, and photo.icc fails on
// its name.
TEST(FileTest, NamePatternComesLast) {
    const FileFormatRegistry registry(TypicalEntries());
    const FileTest test(qvfCustom, L"*.icc", L"", L"scan*", registry);
    EXPECT_TRUE(test.Passes(L"Scan01.icc"));
    EXPECT_FALSE(test.Passes(L"Scan01.icm"));
    EXPECT_FALSE(test.Passes(L"photo.icc"));
}

}  // namespace
