/*
 * Tests the path helpers on text and on a fake file system. NormalizePath gets a PathSystem made
 * of a folder-exists check and a current-directory source, so each case can trace how a path is
 * cut back without touching the disk. PathRoot, IsZipPath, SplitZipPath and SameFolderPath work on
 * the text alone.
 */
#include "foldertree/PathNormalize.h"

#include <gtest/gtest.h>

#include <set>
#include <string>

namespace {

// A file system with a few folders, and a current directory.
PathSystem FakeSystem() {
    // Lookups are exact, case-sensitive string matches, so each folder is listed both with and
    // without its trailing backslash.
    static const std::set<std::wstring> folders = {
        L"C:\\",     L"C:\\Data",     L"C:\\Data\\",        L"C:\\Data\\Photos",    L"C:\\Data\\Photos\\",
        L"C:photos", L"\\\\server\\", L"\\\\server\\share", L"\\\\server\\share\\",
    };
    // The current directory D:\work is not in the set, yet the "C:photos" case expects it as the
    // base of its result.
    return {[](const std::wstring& path) { return folders.count(path) > 0; }, [] { return std::wstring(L"D:\\work"); }};
}

TEST(PathNormalize, CutsAPathBackToItsDeepestExistingFolder) {
    struct Case {
        const wchar_t* path;
        const wchar_t* expected;
    };
    // Results drop the trailing backslash, and a root comes back as "C:". A path with no existing
    // folder on its root, such as Q: or an unknown server, comes back empty. For example,
    // C:\Data\Missing\Deeper\x.icc loses x.icc, Deeper and Missing before C:\Data matches.
    const Case cases[] = {
        {L"C:\\Data\\Photos", L"C:\\Data\\Photos"},
        {L"C:\\Data\\Photos\\", L"C:\\Data\\Photos"},
        {L"C:\\Data\\Missing\\Deeper\\x.icc", L"C:\\Data"},
        {L"C:\\Missing", L"C:"},
        {L"C:\\", L"C:"},
        {L"Q:\\Missing\\Folder", L""},
        {L"Q:\\", L""},
        {L"", L""},
        {L"relative\\folder", L""},
        {L"C:photos", L"D:\\work\\photos"},
        {L"\\\\server\\share\\missing", L"\\\\server\\share"},
        {L"\\\\other\\share\\missing", L""},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(NormalizePath(c.path, FakeSystem()), c.expected) << c.path;
    }
}

TEST(PathNormalize, RootsAndZipPathsAreTakenFromTheText) {
    struct Case {
        const wchar_t* path;
        const wchar_t* root;
        bool zip;
        const wchar_t* archive;
        const wchar_t* inner;
    };
    // A root is the drive letter without its backslash; for a UNC path it is the server with a
    // backslash, or the bare server when nothing follows. Archive runs through the component
    // ending exactly in .zip, in any case. Inner is the rest with its leading backslash, and it is
    // empty when the archive ends the path.
    const Case cases[] = {
        {L"C:\\Data\\a.zip", L"C:", true, L"C:\\Data\\a.zip", L""},
        {L"C:\\Data\\A.ZIP\\inner\\x\\", L"C:", true, L"C:\\Data\\A.ZIP", L"\\inner\\x\\"},
        {L"c:\\Data\\photos.Zip\\", L"c:", true, L"c:\\Data\\photos.Zip", L"\\"},
        // Only a whole extension makes an archive: backup.zip.old is a folder.
        {L"C:\\Data\\backup.zip.old\\inner", L"C:", false, L"", L""},
        {L"C:\\Data\\backup.zip.old\\real.zip\\x", L"C:", true, L"C:\\Data\\backup.zip.old\\real.zip", L"\\x"},
        {L"C:\\Data\\zipper", L"C:", false, L"", L""},
        {L"\\\\server\\share\\b.zip", L"\\\\server\\", true, L"\\\\server\\share\\b.zip", L""},
        {L"\\\\server", L"\\\\server", false, L"", L""},
        {L"relative.zip", L"", true, L"relative.zip", L""},
        {L"", L"", false, L"", L""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.path);
        EXPECT_EQ(PathRoot(c.path), c.root);
        EXPECT_EQ(IsZipPath(c.path), c.zip);
        const auto parts = SplitZipPath(c.path);
        ASSERT_EQ(parts.has_value(), c.zip);
        if (!parts) continue;
        EXPECT_EQ(parts->Archive, c.archive);
        EXPECT_EQ(parts->Inner, c.inner);
    }
}

TEST(PathNormalize, FolderPathsCompareWithOrWithoutTheTrailingBackslashInAnyCase) {
    EXPECT_TRUE(SameFolderPath(L"C:\\Data\\Photos", L"c:\\data\\PHOTOS\\"));
    EXPECT_TRUE(SameFolderPath(L"", L"\\"));
    EXPECT_FALSE(SameFolderPath(L"C:\\Data", L"C:\\Data\\Photos"));
    // Only one trailing backslash is ignored, so a doubled one makes the paths differ.
    EXPECT_FALSE(SameFolderPath(L"C:\\Data\\\\", L"C:\\Data"));
}

}  // namespace
