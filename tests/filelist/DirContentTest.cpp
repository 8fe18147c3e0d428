/*
 * Tests the directory enumerator TQvDirContent, and its date and path helpers, against real files
 * in a temporary folder. Enumerate walks a pattern with GetItem, then reads the folder, hidden and
 * size queries, which describe the entry GetItem just returned. It stores the results in a map
 * keyed by name, so names come out sorted and can be compared with sorted lists of expected names.
 * Fixture tests get their own ShellTempFolder through DirContentTest.
 */
#include "filelist/DirContent.h"

#include <gtest/gtest.h>
#include <shlobj.h>

#include <algorithm>
#include <map>

#include "core/ComPtr.h"
#include "shell/ShellTestSupport.h"

namespace {

// Snapshot of the per-entry queries, taken right after GetItem, because the enumerator only
// describes its current entry.
struct Entry {
    bool isFolder;
    bool isHidden;
    long long size;
};

// Every entry the enumerator gives for the folder, by name.
std::map<std::wstring, Entry> Enumerate(const std::wstring& folder, bool files, bool dirs, bool hidden,
                                        bool checkLinks = false) {
    std::map<std::wstring, Entry> entries;
    // The helper appends the separator itself, so callers pass the folder without a trailing
    // backslash.
    TQvDirContent content(folder + L"\\*.*", checkLinks);
    std::wstring name;
    while (content.GetItem(name, files, dirs, hidden)) {
        // Keying by name sorts the entries, and NamesOf's output relies on that order.
        entries[name] = {content.IsFolder(), content.IsHiddenFile(), content.FileSizeBytes()};
    }
    return entries;
}

// Returns the names in map order, that is, sorted.
std::vector<std::wstring> NamesOf(const std::map<std::wstring, Entry>& entries) {
    std::vector<std::wstring> names;
    for (const auto& [name, entry] : entries) names.push_back(name);
    return names;
}

class DirContentTest : public ComTest {
protected:
    ShellTempFolder fFolder;
};

TEST_F(DirContentTest, EmptyFolderGivesNothing) {
    const std::wstring empty = fFolder.MakeFolder(L"empty");
    EXPECT_TRUE(Enumerate(empty, true, true, true).empty());
    // A folder that does not exist yields an empty result, not an error.
    EXPECT_TRUE(Enumerate(fFolder.PathOf(L"missing"), true, true, true).empty());
}

TEST_F(DirContentTest, FiltersFilesFoldersAndHiddenEntries) {
    fFolder.MakeFile(L"plain.icc", "1234");
    fFolder.MakeFile(L"hidden.icc", "", FILE_ATTRIBUTE_HIDDEN);
    fFolder.MakeFile(L"system.icc", "", FILE_ATTRIBUTE_SYSTEM);
    fFolder.MakeFolder(L"sub");
    fFolder.MakeFolder(L"hiddensub", FILE_ATTRIBUTE_HIDDEN);

    struct Filter {
        bool files, dirs, hidden;
        std::vector<std::wstring> names;
    };
    // Each row holds the flags and the sorted names they should give. The last row shows that
    // hidden alone, with neither files nor folders, gives nothing: it only widens the other two
    // filters. The fourth row includes system.icc because the system attribute counts as hidden.
    const Filter filters[] = {
        {true, false, false, {L"plain.icc"}},
        {false, true, false, {L"sub"}},
        {true, true, false, {L"plain.icc", L"sub"}},
        {true, false, true, {L"hidden.icc", L"plain.icc", L"system.icc"}},
        {true, true, true, {L"hidden.icc", L"hiddensub", L"plain.icc", L"sub", L"system.icc"}},
        {false, false, true, {}},
    };
    for (const Filter& filter : filters) {
        SCOPED_TRACE(testing::Message() << filter.files << filter.dirs << filter.hidden);
        EXPECT_EQ(NamesOf(Enumerate(fFolder.Path(), filter.files, filter.dirs, filter.hidden)), filter.names);
    }

    const auto all = Enumerate(fFolder.Path(), true, true, true);
    EXPECT_TRUE(all.at(L"system.icc").isHidden) << "the system attribute counts as hidden";
    EXPECT_FALSE(all.at(L"plain.icc").isHidden);
    // The content "1234" is four bytes.
    EXPECT_EQ(all.at(L"plain.icc").size, 4);
    EXPECT_TRUE(all.at(L"sub").isFolder);
}

TEST_F(DirContentTest, ShortcutToAFolderCountsAsFolderOnlyWhenLookedThrough) {
    const std::wstring target = fFolder.MakeFolder(L"Documents");
    MakeShortcut(fFolder.PathOf(L"Docs.LNK"), target);
    // The name ends in .lnk, but the content is plain text, not a shortcut.
    fFolder.MakeFile(L"broken.lnk", "not a shortcut");

    const auto plain = Enumerate(fFolder.Path(), true, false, false, false);
    ASSERT_TRUE(plain.count(L"Docs.LNK"));
    EXPECT_FALSE(plain.at(L"Docs.LNK").isFolder);

    const auto lookedThrough = Enumerate(fFolder.Path(), true, false, false, true);
    // With checkLinks set, the upper-case extension is still taken as a shortcut, and its folder
    // target makes it a folder.
    EXPECT_TRUE(lookedThrough.at(L"Docs.LNK").isFolder);
    EXPECT_FALSE(lookedThrough.at(L"broken.lnk").isFolder) << "an unreadable shortcut is judged as a file";
}

TEST_F(DirContentTest, ReportsSizesBeyondFourGigabytes) {
    const std::wstring path = fFolder.MakeFile(L"large.bin");
    {
        const UniqueFileHandle file(CreateFileW(path.c_str(), GENERIC_WRITE, 0, nullptr, OPEN_EXISTING, 0, nullptr));
        ASSERT_TRUE(file);
        LARGE_INTEGER size;
        // 5LL << 30 is 5368709120 bytes, beyond 32 bits, so the size must combine its high and low
        // halves.
        size.QuadPart = 5LL << 30;
        ASSERT_TRUE(SetFilePointerEx(file.Get(), size, nullptr, FILE_BEGIN));
        ASSERT_TRUE(SetEndOfFile(file.Get()));
    }
    EXPECT_EQ(Enumerate(fFolder.Path(), true, false, false).at(L"large.bin").size, 5LL << 30);
}

TEST_F(DirContentTest, DatesAreLocalDayCounts) {
    const std::wstring path = fFolder.MakeFile(L"dated.icc");
    SYSTEMTIME written{};
    written.wYear = 2020, written.wMonth = 1, written.wDay = 2, written.wHour = 12;
    FILETIME writtenFile;
    SystemTimeToFileTime(&written, &writtenFile);
    {
        const UniqueFileHandle file(
            CreateFileW(path.c_str(), FILE_WRITE_ATTRIBUTES, 0, nullptr, OPEN_EXISTING, 0, nullptr));
        ASSERT_TRUE(SetFileTime(file.Get(), nullptr, nullptr, &writtenFile));
    }
    // Only one file matches the pattern, so the first GetItem returns the dated file.
    TQvDirContent content(fFolder.PathOf(L"*.icc"), false);
    std::wstring name;
    ASSERT_TRUE(content.GetItem(name, true, false, false));
    // 2 January 2020, noon UTC, is day 43832.5; the local zone moves it by
    // at most 14 hours.
    EXPECT_NEAR(content.EditDate(), 43832.5, 14.0 / 24);
    // The creation time was never set, so it is the real time of creation, which lies after the
    // written day.
    EXPECT_GT(content.CreateDate(), 43832.0);
}

TEST(DateTime, CalendarDaysCountFromTheEndOf1899) {
    struct Day {
        WORD year, month, day, hour;
        double expected;
    };
    // The first row is day 0, and each whole day adds 1. Hours add hour / 24, so 18 hours gives
    // .75 and 6 hours gives .25.
    const Day days[] = {
        {1899, 12, 30, 0, 0},   {1900, 1, 1, 0, 2},         {1900, 3, 1, 0, 61},
        {2000, 1, 1, 0, 36526}, {2000, 3, 1, 18, 36586.75}, {2024, 2, 29, 6, 45351.25},
    };
    for (const Day& day : days) {
        SYSTEMTIME time{};
        time.wYear = day.year, time.wMonth = day.month, time.wDay = day.day, time.wHour = day.hour;
        EXPECT_DOUBLE_EQ(SystemTimeToDateTime(time), day.expected) << day.year << "-" << day.month << "-" << day.day;
    }
    // A zero FILETIME maps to 0.0 rather than to a converted time.
    EXPECT_EQ(FileTimeToLocalDateTime(FILETIME{0, 0}), 0.0);
}

TEST_F(DirContentTest, UnicodeNamesPassUnchanged) {
    for (const std::wstring& name : kUnicodeNames) fFolder.MakeFile(name + L".icc");
    std::vector<std::wstring> strings;
    // PopulateStrings yields full paths (folder, backslash, name), and both lists are sorted so
    // that enumeration order does not matter.
    TQvDirContent::PopulateStrings(fFolder.PathOf(L"*.icc"), strings, true, false, false, true);
    std::sort(strings.begin(), strings.end());
    std::vector<std::wstring> expected;
    for (const std::wstring& name : kUnicodeNames) expected.push_back(fFolder.Path() + L"\\" + name + L".icc");
    std::sort(expected.begin(), expected.end());
    EXPECT_EQ(strings, expected);
}

TEST(FolderPart, TakesEverythingUpToTheLastSeparatorOrColon) {
    // A drive with only a colon gets a backslash appended, and a pattern with no separator gives
    // an empty folder part.
    EXPECT_EQ(FolderPartOf(L"C:\\a\\b\\*.*"), L"C:\\a\\b\\");
    EXPECT_EQ(FolderPartOf(L"C:*.icc"), L"C:\\");
    EXPECT_EQ(FolderPartOf(L"*.icc"), L"");
}

}  // namespace
