/*
 * Tests zip directory reading in three layers: ReadZipDirectory parses a stream into ZipEntry
 * paths and folder flags, AddImpliedFolders completes and orders that list, and TQvZipDirectory
 * does both for a file on disk. Archives come from ZipBuilder. Tests damage them by overwriting
 * fields at offsets that follow from the fixed record sizes: 46 bytes plus the name for a central
 * header, 22 for the end record, 56 for the zip64 end record and 20 for its locator. Each damage
 * must raise an EQvException whose message quotes the archive's name and the fault.
 */
#include "core/ZipDirectory.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "core/FileStream.h"
#include "core/QvException.h"
#include "core/Stream.h"
#include "core/ZipBuilder.h"
#include "core/ZipDirectoryParser.h"
#include "core/ZipImpliedFolders.h"
#include "icc/TempFolder.h"

namespace {

// Expected texts are written as UTF-16 literals: std::wstring holds UTF-16
// units in both builds, which L"" literals do not on Linux.
std::wstring W(std::u16string_view text) { return std::wstring(text.begin(), text.end()); }

// The reader drops a stored folder's trailing slash and uses backslashes, so these take the path
// in that form.
ZipEntry Folder(std::u16string_view path) { return {W(path), true}; }
ZipEntry File(std::u16string_view path) { return {W(path), false}; }

// t.zip is only the name the error messages quote.
std::vector<ZipEntry> ReadBytes(const Bytes& zip) {
    TMemoryStream stream(zip);
    return ReadZipDirectory(stream, L"t.zip");
}

// Catches only EQvException, so any other exception still fails the test.
std::wstring ErrorOf(const std::function<void()>& action) {
    try {
        action();
    } catch (const EQvException& error) {
        return error.Message();
    }
    return L"(no error)";
}

const std::wstring NotZip = L"The file \"t.zip\" is not a zip archive.";
const std::wstring Damaged = L"The zip archive \"t.zip\" is damaged: ";

}  // namespace

// Lets gtest print entries readably when a comparison fails.
void PrintTo(const ZipEntry& entry, std::ostream* out) {
    *out << (entry.IsFolder ? "folder " : "file ") << ::testing::PrintToString(entry.Path);
}

// A comment, even one holding an end record's signature, leaves the
// directory as it is.
TEST(ZipDirectoryParser, ReadsEntriesInArchiveOrderWhateverTheComment) {
    // A 22-byte block carrying an end record's signature, placed inside the comment. The reader
    // must still find the real end record at the end of the file.
    const std::string fakeEnd("PK\x05\x06\0\0\0\0\x09\0\x09\0\0\0\0\0\0\0\0\0\0\0", 22);
    // 0xFFFF bytes is the longest comment the end record's 16-bit length field allows.
    for (const std::string& comment :
         {std::string(), std::string("made by hand"), "x" + fakeEnd + "y", std::string(0xFFFF, 'c')}) {
        const Bytes zip = ZipBuilder().File("readme.txt").File("docs/", "").File("docs/a.txt").Comment(comment).Build();
        EXPECT_EQ(ReadBytes(zip), (std::vector{File(u"readme.txt"), Folder(u"docs"), File(u"docs\\a.txt")}))
            << "comment of " << comment.size() << " bytes";
    }
}

TEST(ZipDirectoryParser, EmptyArchiveHasNoEntries) {
    EXPECT_TRUE(ReadBytes(ZipBuilder().Build()).empty());
    // The zip64 form must give the same empty result, with its counts taken from the zip64 end
    // record.
    EXPECT_TRUE(ReadBytes(ZipBuilder().Zip64().Build()).empty());
}

TEST(ZipDirectoryParser, Zip64ArchiveTakesCountsSizesAndOffsetsFromItsExtraRecords) {
    const Bytes zip = ZipBuilder().File("a/").File("a/b.txt", "12345").File("c.txt").Zip64().Build();
    EXPECT_EQ(ReadBytes(zip), (std::vector{Folder(u"a"), File(u"a\\b.txt"), File(u"c.txt")}));
}

// Enough entries, and a name long enough, for the directory to span several
// of the blocks in which it is read.
TEST(ZipDirectoryParser, ReadsDirectoryLargerThanOneReadBlock) {
    ZipBuilder builder;
    std::vector<ZipEntry> expected;
    // 3000 entries plus one with a 65000-byte name, close to the 65535 that a 16-bit name length
    // allows.
    for (int i = 0; i < 3000; ++i) {
        const std::string name = "folder/file-" + std::to_string(i) + ".txt";
        builder.File(name, "");
        expected.push_back({L"folder\\file-" + std::to_wstring(i) + L".txt", false});
        if (i == 1500) {
            builder.File(std::string(65000, 'n'), "");
            expected.push_back({std::wstring(65000, L'n'), false});
        }
    }
    EXPECT_EQ(ReadBytes(builder.Build()), expected);
}

struct NameCase {
    const char* what;
    std::string stored;
    std::uint16_t flags;
    std::vector<ZipEntry> expected;
};

TEST(ZipDirectoryParser, PresentsNamesAsTextWithBackslashes) {
    // General-purpose flag bit 11 marks a name as UTF-8; without it the name is read as code page
    // 437.
    constexpr std::uint16_t Utf8 = 0x0800;
    const std::vector<NameCase> cases = {
        {"UTF-8 Greek folder",
         "\xCE\x95\xCE\xBB\xCE\xBB\xCE\xB7\xCE\xBD\xCE\xB9\xCE\xBA\xCE\xAC/",
         Utf8,
         {Folder(u"Ελληνικά")}},
        {"UTF-8 CJK", "\xE6\xBC\xA2\xE5\xAD\x97/\xE6\x96\x87.txt", Utf8, {File(u"漢字\\文.txt")}},
        {"UTF-8 emoji beyond the BMP", "\xF0\x9F\x98\x80.txt", Utf8, {File(u"\U0001F600.txt")}},
        {"code page 437 high half", "\x80\xE0\xE1\xE2\x9B\xFB.txt", 0, {File(u"ÇαßΓ¢√.txt")}},
        {"UTF-8 bytes without the flag are code page 437", "caf\xC3\xA9", 0, {File(u"caf├⌐")}},
        {"invalid UTF-8 becomes replacement characters", "a\xFF", Utf8, {File(u"a\uFFFD")}},
        {"absolute path loses its root", "/etc/passwd", 0, {File(u"etc\\passwd")}},
        // Parts that would lead out of the archive are dropped, the rest kept.
        {"parent references", "../../x.txt", 0, {File(u"x.txt")}},
        {"a parent folder", "../Alpha/", 0, {Folder(u"Alpha")}},
        {"a parent inside the name", "a/../b\\..\\c.txt", 0, {File(u"a\\b\\c.txt")}},
        {"dots and blanks only", "... /. ./x", 0, {File(u"x")}},
        {"a drive letter", "C:/boot.ini", 0, {File(u"boot.ini")}},
        {"a drive letter after a backslash", "\\z:\\w.txt", 0, {File(u"w.txt")}},
        {"a drive-like part that is a name", "ab:/C:x", 0, {File(u"ab:\\C:x")}},
        {"nothing but parents gives no entry", "../..", 0, {}},
        {"dots inside a name stay", "..a/b../c.d", 0, {File(u"..a\\b..\\c.d")}},
        {"backslash separates too", "a\\b/c\\", 0, {Folder(u"a\\b\\c")}},
        {"empty and dot parts vanish", ".//a/./b//", 0, {Folder(u"a\\b")}},
        {"a name with no part gives no entry", "/", 0, {}},
        {"an empty name gives no entry", "", 0, {}},
    };
    for (const NameCase& test : cases) {
        // Each case is a single entry with no data, so only the name decides the result.
        EXPECT_EQ(ReadBytes(ZipBuilder().File(test.stored, "", test.flags).Build()), test.expected) << test.what;
    }
}

struct DamageCase {
    const char* what;
    std::function<void(Bytes&)> damage;
    std::wstring error;  // empty: the archive stays readable
};

// Every structural lie is reported; the one readable case is a count
// smaller than the directory, which simply lists fewer entries.
TEST(ZipDirectoryParser, DamagedArchivesRaiseBeforeReadingOrAllocatingForTheirLies) {
    // The local records take 39, 32 and 41 bytes, so the directory starts at 112. The central
    // headers take 51, 48 and 53 bytes, 152 in all, so the end record starts at 264.
    const Bytes plain = ZipBuilder().File("a.txt").File("b/", "").File("b/c.txt").Build();
    const std::size_t end = EndRecordAt(plain);
    const std::size_t directory = CentralDirectoryAt(plain);
    // With those numbers, 112 + 51 = 163, the central header of "b/".
    const std::size_t second = directory + 46 + 5;  // after "a.txt"'s central header
    // End record fields: entry count at 10, directory size at 12, directory offset at 16, comment
    // length at 20. Central header fields: packed size at 20, size at 24, name length at 28,
    // comment length at 32, local header offset at 42. A comment length with no comment bytes, or
    // one extra byte, leaves no end record whose comment reaches exactly to the file's end, so the
    // file counts as not a zip. 65535 headers of at least 46 bytes each cannot fit in 152.
    const std::vector<DamageCase> cases = {
        {"empty file", [](Bytes& z) { z.clear(); }, NotZip},
        {"not an archive", [](Bytes& z) { z.assign(300, 'x'); }, NotZip},
        {"end record cut", [](Bytes& z) { z.pop_back(); }, NotZip},
        {"bytes after the end record", [](Bytes& z) { z.push_back(0); }, NotZip},
        {"comment longer than the file", [&](Bytes& z) { PutLe16(z, end + 20, 1); }, NotZip},
        {"archive cut before its directory", [&](Bytes& z) { z.erase(z.begin(), z.begin() + 10); },
         Damaged + L"the central directory lies outside the file."},
        {"directory offset past the end", [&](Bytes& z) { PutLe32(z, end + 16, 0xFFFFFFF0); },
         Damaged + L"the central directory lies outside the file."},
        {"directory size past the end", [&](Bytes& z) { PutLe32(z, end + 12, 0x7FFFFFFF); },
         Damaged + L"the central directory lies outside the file."},
        {"more entries than the directory holds", [&](Bytes& z) { PutLe16(z, end + 10, 0xFFFF); },
         Damaged + L"the central directory is too short for its 65535 entries."},
        {"fewer entries than the directory holds", [&](Bytes& z) { PutLe16(z, end + 10, 2); }, L""},
        {"directory offset misses the first header", [&](Bytes& z) { PutLe32(z, end + 16, directory - 1); },
         Damaged + L"entry 1 has no central header."},
        {"name longer than the directory", [&](Bytes& z) { PutLe16(z, second + 28, 0xFFFF); },
         Damaged + L"entry 2 is cut off."},
        {"entry comment longer than the directory", [&](Bytes& z) { PutLe16(z, second + 32, 0x100); },
         Damaged + L"entry 2 is cut off."},
        {"data offset past the directory", [&](Bytes& z) { PutLe32(z, second + 42, directory); },
         Damaged + L"entry 2 has its data outside the file."},
        {"packed size past the directory", [&](Bytes& z) { PutLe32(z, second + 20, 0xFFFFFFF0); },
         Damaged + L"entry 2 has its data outside the file."},
        {"zip64 marker without a zip64 extra field", [&](Bytes& z) { PutLe32(z, second + 24, 0xFFFFFFFF); },
         Damaged + L"entry 2 lacks its zip64 sizes."},
    };
    for (const DamageCase& test : cases) {
        Bytes zip = plain;
        test.damage(zip);
        if (test.error.empty()) {
            // A count of 2 lists the first two entries and ignores the third header.
            EXPECT_EQ(ReadBytes(zip), (std::vector{File(u"a.txt"), Folder(u"b")})) << test.what;
        } else {
            EXPECT_EQ(ErrorOf([&] { ReadBytes(zip); }), test.error) << test.what;
        }
    }
}

TEST(ZipDirectoryParser, DamagedZip64RecordsRaise) {
    const Bytes plain = ZipBuilder().File("a.txt").Zip64().Build();
    // This one-entry zip64 archive is 216 bytes: the locator starts at 174, the zip64 end record
    // at 118, the extra field at 90 and the central header at 39, which is also the directory
    // offset.
    const std::size_t locator = plain.size() - 22 - 20;
    const std::size_t record = locator - 56;
    const std::size_t field = record - 28;  // the zip64 extra field: id, length, size, packed size, offset
    const std::size_t header = field - 5 - 46;
    // Zip64 end record fields: total count at 32, directory size at 40, directory offset at 48.
    // The locator holds the record's offset at 8. In the extra field, the size is at 4, the packed
    // size at 12 and the offset at 20. 2^32 entries cannot fit in the 79-byte directory, and a
    // field length of 16 holds only two of the three values the markers call for.
    const std::vector<DamageCase> cases = {
        {"2^32 entries in a small file", [&](Bytes& z) { PutLe64(z, record + 32, 1ull << 32); },
         Damaged + L"the central directory is too short for its 4294967296 entries."},
        {"record offset past the locator", [&](Bytes& z) { PutLe64(z, locator + 8, locator); },
         Damaged + L"the zip64 end record lies outside the file."},
        {"record offset wraps around", [&](Bytes& z) { PutLe64(z, locator + 8, ~0ull); },
         Damaged + L"the zip64 end record lies outside the file."},
        {"record signature missing", [&](Bytes& z) { PutLe32(z, record, 0); },
         Damaged + L"the zip64 end record is missing."},
        {"directory offset past the end", [&](Bytes& z) { PutLe64(z, record + 48, ~0ull - 2); },
         Damaged + L"the central directory lies outside the file."},
        {"directory size past the end", [&](Bytes& z) { PutLe64(z, record + 40, ~0ull); },
         Damaged + L"the central directory lies outside the file."},
        {"extra field offset past the directory", [&](Bytes& z) { PutLe64(z, field + 4 + 16, 1ull << 40); },
         Damaged + L"entry 1 has its data outside the file."},
        {"extra field packed size past the directory", [&](Bytes& z) { PutLe64(z, field + 4 + 8, 1ull << 40); },
         Damaged + L"entry 1 has its data outside the file."},
        {"extra field too short for its markers", [&](Bytes& z) { PutLe16(z, field + 2, 16); },
         Damaged + L"entry 1 lacks its zip64 sizes."},
        {"only the offset marked, so the extra field's first value is the offset",
         [&](Bytes& z) {
             // Real sizes in both 32-bit fields leave only the offset marked. The reader must then
             // take the extra field's first 8-byte value as the offset, here 2^40, past the end of
             // the file.
             PutLe32(z, header + 20, 4);
             PutLe32(z, header + 24, 4);
             PutLe64(z, field + 4, 1ull << 40);
         },
         Damaged + L"entry 1 has its data outside the file."},
    };
    for (const DamageCase& test : cases) {
        Bytes zip = plain;
        test.damage(zip);
        EXPECT_EQ(ErrorOf([&] { ReadBytes(zip); }), test.error) << test.what;
    }
}

// Stored order is kept. Each missing parent is inserted before its first use, and a folder already
// shown is dropped. So x is implied, the late a and a\b and the second x\y vanish, and A stays
// separate from a because names are compared with their case.
TEST(ZipImpliedFolders, ShowsEachFolderOnceBeforeWhatItHolds) {
    const std::vector<ZipEntry> stored = {File(u"a\\b\\c.txt"), Folder(u"a"),    File(u"a\\b\\d.txt"),
                                          Folder(u"x\\y"),      Folder(u"a\\b"), File(u"A\\e.txt"),
                                          File(u"top.txt"),     Folder(u"x\\y")};
    EXPECT_EQ(AddImpliedFolders(stored, L"t.zip"),
              (std::vector{Folder(u"a"), Folder(u"a\\b"), File(u"a\\b\\c.txt"), File(u"a\\b\\d.txt"), Folder(u"x"),
                           Folder(u"x\\y"), Folder(u"A"), File(u"A\\e.txt"), File(u"top.txt")}));
}

TEST(ZipImpliedFolders, DeepRealPathsPassAndHostileNestingRaises) {
    std::wstring deep;
    for (int level = 0; level < 60; ++level) deep += L"folder-" + std::to_wstring(level) + L"\\";
    // 60 folders plus the file give 61 entries.
    EXPECT_EQ(AddImpliedFolders({ZipEntry{deep + L"f.txt", false}}, L"t.zip").size(), 61u);

    std::wstring hostile;
    // 30000 levels must raise instead of being expanded.
    for (int level = 0; level < 30000; ++level) hostile += L"a\\";
    EXPECT_EQ(ErrorOf([&] {
                  AddImpliedFolders({ZipEntry{hostile + L"f", false}}, L"t.zip");
              }),
              Damaged + L"its folders are nested too deeply.");
}

TEST(ZipDirectory, OpensFileWithImpliedFolders) {
    const TempFolder folder;
    const std::wstring path =
        folder.Write("photos.zip", ZipBuilder().File("2019/May/x.jpg").File("2019/").File("notes.txt").Build());
    // The stored "2019/" folder and the implied "2019\May" come before x.jpg, which gives four
    // entries.
    const TQvZipDirectory zip(path);
    EXPECT_EQ(zip.Count(), 4u);
    EXPECT_EQ(zip.Entries(),
              (std::vector{Folder(u"2019"), Folder(u"2019\\May"), File(u"2019\\May\\x.jpg"), File(u"notes.txt")}));
}

TEST(ZipDirectory, ReportsMissingAndForeignFilesByFullPath) {
    const TempFolder folder;
    const std::wstring foreign = folder.Write("profile.zip", Bytes(100, 'x'));
    // Messages show the file's full path, not the path as given.
    EXPECT_EQ(ErrorOf([&] { TQvZipDirectory zip(foreign); }),
              L"The file \"" + FullPathName(foreign) + L"\" is not a zip archive.");
    EXPECT_EQ(ErrorOf([&] {
                  TQvZipDirectory zip(folder.PathOf("missing.zip"));
              }).rfind(L"Cannot open file \"" + FullPathName(folder.PathOf("missing.zip")), 0),
              0u);
}
