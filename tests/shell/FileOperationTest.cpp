/*
 * Drives the shell file-operation wrappers against real temporary folders: the flags built from
 * options, copy, move, delete and rename, rename on collision, refusals, path resolution in plans,
 * the "already exists" message, declined replaces and shell execute errors. Most tests build a
 * small tree, take a SnapshotFolder before acting and compare it with one taken after, so any
 * change in an item, its contents or its read-only flag shows as a mismatch. Table-driven tests
 * make a fresh ShellTempFolder per row and name the row with SCOPED_TRACE. A MessageBoxAnswerer
 * must exist before the call that shows a dialog, and is read only after that call returns.
 */
#include "shell/FileOperation.h"

#include <windows.h>

#include <shellapi.h>

#include <gtest/gtest.h>

#include <atomic>
#include <filesystem>
#include <functional>
#include <map>
#include <string>
#include <thread>
#include <vector>

#include "FileOperationTestSupport.h"
#include "ShellTestSupport.h"
#include "core/QvException.h"
#include "core/SystemError.h"
#include "shell/FileOperationExecute.h"
#include "shell/FileOperationOptions.h"
#include "shell/FileOperationPlan.h"
#include "ui/Application.h"

namespace {

using Paths = std::vector<std::wstring>;

// ---------------------------------------------------------------------------
// Flags.

TEST(ShellFileOperationFlagsTest, FollowTheOptions) {
    // Reading the table: for delete the 0x40 bit is present only when qvioSendToRecycleBin is in
    // the options (tree default yes, both permanent rows no), while copy carries 0x40 even with no
    // options at all.
    const TQvFileOperationOptions treeDefault = {qvioShowConfirmation, qvioShowProgress, qvioVerboseErrors,
                                                 qvioSendToRecycleBin};
    // One row per operation and option set; flags is the exact expected value, so one bit too many
    // or too few fails the row.
    const struct Case {
        const char* name;
        UINT operation;
        TQvFileOperationOptions options;
        FILEOP_FLAGS flags;
    } cases[] = {
        {"copy, no options: nothing asked or shown", FO_COPY, {}, 0x80 | 0x40 | 0x10 | 0x4 | 0x400},
        {"copy, tree default", FO_COPY, treeDefault, 0x80 | 0x40},
        {"move, rename on collision", FO_MOVE, {qvioRenameOnCollision}, 0x80 | 0x40 | 0x10 | 0x4 | 0x8 | 0x400},
        {"rename, rename on collision", FO_RENAME, {qvioRenameOnCollision}, 0x80 | 0x40 | 0x10 | 0x4 | 0x8 | 0x400},
        {"delete, tree default: to the recycle bin", FO_DELETE, treeDefault, 0x80 | 0x40},
        {"delete permanently", FO_DELETE, {qvioShowConfirmation}, 0x80 | 0x4 | 0x400},
        {"delete ignores rename on collision", FO_DELETE, {qvioRenameOnCollision}, 0x80 | 0x10 | 0x4 | 0x400},
    };
    // All rows share one EXPECT_EQ, so the trace is what names the failing row in the output.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(ShellFileOperationFlags(c.operation, c.options), c.flags);
    }
}

// ---------------------------------------------------------------------------
// Operations on real folders, with nothing asked or shown.

class FileOperationTest : public ::testing::Test {
protected:
    // Runs before fTemp is destroyed, whose folder cannot be removed while a read-only file is
    // left inside it.
    void TearDown() override { ClearReadOnly(fTemp.Path()); }

    // A folder "name" holding a file "inside.txt" and a sub-folder with a file.
    std::wstring MakeFilledFolder(const std::wstring& name, const std::string& contents = "inside") {
        // Only inside.txt takes the given contents; deep.txt holds "deep" in every filled folder,
        // so two such folders differ only in inside.txt.
        const std::wstring folder = fTemp.MakeFolder(name);
        fTemp.MakeFile(name + L"\\inside.txt", contents);
        fTemp.MakeFolder(name + L"\\sub");
        fTemp.MakeFile(name + L"\\sub\\deep.txt", "deep");
        return folder;
    }

    // Keys are relative to the temp folder, e.g. "target\\source\\inside.txt".
    std::map<std::wstring, std::string> Snapshot() const { return SnapshotFolder(fTemp.Path()); }
    bool Exists(const std::wstring& name) const {
        // Any readable attribute means the item is there, file or folder alike.
        return GetFileAttributesW(fTemp.PathOf(name).c_str()) != INVALID_FILE_ATTRIBUTES;
    }

    ShellTempFolder fTemp;
};

TEST_F(FileOperationTest, CopiesAndMovesFoldersWithTheirContents) {
    const std::wstring source = MakeFilledFolder(L"source");
    const std::wstring target = fTemp.MakeFolder(L"target");

    // Copying a folder into a folder nests it: the tree lands under target\source and the source
    // stays in place.
    ASSERT_TRUE(ShellCopyFiles(nullptr, {source}, target, false, false, false, false));
    const auto afterCopy = Snapshot();
    EXPECT_EQ(afterCopy.at(L"source\\sub\\deep.txt"), "deep");
    EXPECT_EQ(afterCopy.at(L"target\\source\\inside.txt"), "inside");
    EXPECT_EQ(afterCopy.at(L"target\\source\\sub\\deep.txt"), "deep");

    const std::wstring second = MakeFilledFolder(L"second", "second");
    ASSERT_TRUE(ShellMoveFiles(nullptr, {second}, target, false, false, false, false));
    // A move leaves nothing at the old place.
    EXPECT_FALSE(Exists(L"second"));
    EXPECT_EQ(Snapshot().at(L"target\\second\\inside.txt"), "second");
}

TEST_F(FileOperationTest, CopiesAListOfItems) {
    const std::wstring file = fTemp.MakeFile(L"a.txt", "a");
    const std::wstring folder = MakeFilledFolder(L"folder");
    const std::wstring target = fTemp.MakeFolder(L"target");

    // The folder is passed with a trailing backslash and still arrives as target\folder, so the
    // separator does not change where it lands.
    ASSERT_TRUE(ShellCopyFiles(nullptr, {file, folder + L"\\"}, target, false, false, false, false));
    EXPECT_EQ(Snapshot().at(L"target\\a.txt"), "a");
    EXPECT_EQ(Snapshot().at(L"target\\folder\\sub\\deep.txt"), "deep");
}

TEST_F(FileOperationTest, CopiesUnderANewNameWhereTheTargetIsNoFolder) {
    const std::wstring file = fTemp.MakeFile(L"a.txt", "a");
    // b.txt does not exist and so is no folder: the copy is made under that name instead of into
    // it.
    ASSERT_TRUE(ShellFileOperation(nullptr, FO_COPY, file, fTemp.PathOf(L"b.txt"), false, true, false, false, false));
    EXPECT_EQ(Snapshot().at(L"b.txt"), "a");
}

TEST_F(FileOperationTest, DeletesPermanently) {
    const std::wstring first = MakeFilledFolder(L"first");
    const std::wstring second = fTemp.MakeFile(L"second.txt", "2");
    const std::wstring kept = fTemp.MakeFile(L"kept.txt", "k");

    // The list form and the single-item form are both checked; kept.txt shows that only the listed
    // items go.
    ASSERT_TRUE(ShellDeleteFiles(nullptr, {first, second}, false, false, false, false));
    EXPECT_EQ(Snapshot(), (std::map<std::wstring, std::string>{{L"kept.txt", "k"}}));
    ASSERT_TRUE(ShellDeleteFile(nullptr, kept, false, false, false, false));
    EXPECT_TRUE(Snapshot().empty());
}

// Wine keeps its recycle bin in the XDG trash of the (test's) home.
std::wstring TrashFilesFolder() {
    // With XDG_DATA_HOME "/tmp/data" the result is "Z:\tmp\data\Trash\files": the Unix path is
    // read through Wine's Z: drive and its slashes turned into backslashes. An unset variable
    // gives an empty string.
    wchar_t unixPath[MAX_PATH] = {};
    if (!GetEnvironmentVariableW(L"XDG_DATA_HOME", unixPath, MAX_PATH)) return {};
    std::wstring path = std::wstring(L"Z:") + unixPath + L"/Trash/files";
    for (wchar_t& character : path) {
        if (character == L'/') character = L'\\';
    }
    return path;
}

TEST_F(FileOperationTest, DeletesToTheRecycleBin) {
    // The trash location is only known under Wine, so elsewhere the test does not run.
    if (!RunningUnderWine()) GTEST_SKIP() << "the recycle bin's folder is Wine's";
    const std::wstring trash = TrashFilesFolder();
    ASSERT_FALSE(trash.empty());
    // Process id and tick count make a name no earlier run left in the shared trash.
    const std::wstring name =
        L"recycled-" + std::to_wstring(GetCurrentProcessId()) + L"-" + std::to_wstring(GetTickCount());
    const std::wstring folder = MakeFilledFolder(name);

    // true here, where the permanent deletes pass false, is what sends the folder to the recycle
    // bin.
    ASSERT_TRUE(ShellDeleteFile(nullptr, folder, true, false, false, false));
    EXPECT_FALSE(Exists(name));
    const std::wstring recycled = trash + L"\\" + name;
    // The folder arrives in the trash with its whole tree.
    EXPECT_EQ(SnapshotFolder(recycled).at(L"sub\\deep.txt"), "deep");
    std::error_code ignored;
    // The recycled copy lives outside fTemp, so it is removed by hand; a failure there is ignored.
    std::filesystem::remove_all(std::filesystem::path(recycled), ignored);
}

TEST_F(FileOperationTest, RenamesFoldersAndFiles) {
    const std::wstring folder = MakeFilledFolder(L"old");
    // The new name is a bare name; the item stays in its folder.
    ASSERT_TRUE(ShellRenameFile(nullptr, folder + L"\\", L"new", false, false, false, true));
    EXPECT_FALSE(Exists(L"old"));
    EXPECT_EQ(Snapshot().at(L"new\\sub\\deep.txt"), "deep");

    const std::wstring file = fTemp.MakeFile(L"file.txt", "f");
    ASSERT_TRUE(ShellRenameFile(nullptr, file, L"renamed.txt", true, false, false, true));
    EXPECT_EQ(Snapshot().at(L"renamed.txt"), "f");
    EXPECT_FALSE(Exists(L"file.txt"));
}

// ---------------------------------------------------------------------------
// Rename on collision: nothing existing is replaced, and the new item gets
// the first free "name (n)". Wine ignores FOF_RENAMEONCOLLISION and would
// overwrite, so the names are chosen before the shell is called.

TEST_F(FileOperationTest, RenameOnCollisionReplacesNothing) {
    // act returns the call's result; added lists items expected on top of the common tree with
    // their contents, gone lists items of that tree expected to disappear.
    const struct Case {
        const char* name;
        std::function<bool(ShellTempFolder&)> act;
        std::map<std::wstring, std::string> added;
        Paths gone;
    } cases[] = {
        {"a file copied onto one of its name",
         [](ShellTempFolder& t) {
             // b already holds x.txt, so the copy becomes "x (2).txt": numbering starts at 2.
             return ShellCopyFiles(nullptr, {t.PathOf(L"a\\x.txt")}, t.PathOf(L"b"), true, false, false, false);
         },
         {{L"b\\x (2).txt", "a-x"}},
         {}},
        {"the second free number",
         [](ShellTempFolder& t) {
             // With "x (2).txt" taken, the first free number is 3.
             t.MakeFile(L"b\\x (2).txt", "b-x2");
             return ShellCopyFiles(nullptr, {t.PathOf(L"a\\x.txt")}, t.PathOf(L"b"), true, false, false, false);
         },
         {{L"b\\x (2).txt", "b-x2"}, {L"b\\x (3).txt", "a-x"}},
         {}},
        {"a file copied into its own folder",
         [](ShellTempFolder& t) {
             // Copying into its own folder collides with the source itself and is renamed like any
             // other collision.
             return ShellCopyFiles(nullptr, {t.PathOf(L"a\\x.txt")}, t.PathOf(L"a"), true, false, false, false);
         },
         {{L"a\\x (2).txt", "a-x"}},
         {}},
        {"a folder moved onto one of its name, with a dotted name",
         [](ShellTempFolder& t) {
             // For a folder the number goes after the whole name: "v.1" becomes "v.1 (2)", not "v
             // (2).1"; the move also removes a\v.1 with its file.
             return ShellMoveFiles(nullptr, {t.PathOf(L"a\\v.1")}, t.PathOf(L"b"), true, false, false, false);
         },
         {{L"b\\v.1 (2)", "<folder>"}, {L"b\\v.1 (2)\\in.txt", "a-in"}},
         {L"a\\v.1", L"a\\v.1\\in.txt"}},
        {"two items of one name into one folder",
         [](ShellTempFolder& t) {
             // c starts empty: a's y.txt keeps its name, and b's y.txt collides with that name
             // just given in the same call and becomes "y (2).txt".
             return ShellCopyFiles(nullptr, {t.PathOf(L"a\\y.txt"), t.PathOf(L"b\\y.txt")}, t.PathOf(L"c"), true, false,
                                   false, false);
         },
         {{L"c\\y.txt", "a-y"}, {L"c\\y (2).txt", "b-y"}},
         {}},
        {"a name an earlier item was given",
         [](ShellTempFolder& t) {
             // a's x.txt becomes b\x (2).txt; the next item, a's "x (2).txt", then meets that new
             // name and is numbered on its full stem, "x (2) (2).txt", not bumped to "x (3).txt".
             t.MakeFile(L"a\\x (2).txt", "a-x2");
             return ShellCopyFiles(nullptr, {t.PathOf(L"a\\x.txt"), t.PathOf(L"a\\x (2).txt")}, t.PathOf(L"b"), true,
                                   false, false, false);
         },
         {{L"a\\x (2).txt", "a-x2"}, {L"b\\x (2).txt", "a-x"}, {L"b\\x (2) (2).txt", "a-x2"}},
         {}},
        {"a rename onto an existing name",
         [](ShellTempFolder& t) {
             // Renaming y.txt to the taken x.txt gives "x (2).txt", and y.txt is gone.
             return ShellRenameFile(nullptr, t.PathOf(L"a\\y.txt"), L"x.txt", true, false, false, false);
         },
         {{L"a\\x (2).txt", "a-y"}},
         {L"a\\y.txt"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A fresh folder per row, so no row sees another's results.
        ShellTempFolder temp;
        temp.MakeFolder(L"a");
        temp.MakeFolder(L"b");
        temp.MakeFolder(L"c");
        temp.MakeFile(L"a\\x.txt", "a-x");
        temp.MakeFile(L"a\\y.txt", "a-y");
        temp.MakeFolder(L"a\\v.1");
        temp.MakeFile(L"a\\v.1\\in.txt", "a-in");
        temp.MakeFile(L"b\\x.txt", "b-x");
        temp.MakeFile(L"b\\y.txt", "b-y");
        temp.MakeFolder(L"b\\v.1");
        temp.MakeFile(L"b\\v.1\\in.txt", "b-in");
        ASSERT_TRUE(c.act(temp));

        // The common tree as SnapshotFolder records it, folders as "<folder>".
        std::map<std::wstring, std::string> expected = {
            {L"a", "<folder>"},   {L"b", "<folder>"},      {L"c", "<folder>"},          {L"a\\x.txt", "a-x"},
            {L"a\\y.txt", "a-y"}, {L"a\\v.1", "<folder>"}, {L"a\\v.1\\in.txt", "a-in"}, {L"b\\x.txt", "b-x"},
            {L"b\\y.txt", "b-y"}, {L"b\\v.1", "<folder>"}, {L"b\\v.1\\in.txt", "b-in"},
        };
        // Removals first, then additions, so a row could both drop and re-add a path.
        for (const std::wstring& gone : c.gone) expected.erase(gone);
        for (const auto& [path, contents] : c.added) expected[path] = contents;
        EXPECT_EQ(SnapshotFolder(temp.Path()), expected);
    }
}

// ---------------------------------------------------------------------------
// Refusals: false, and nothing on disk changes.

TEST_F(FileOperationTest, RefusedOperationsChangeNothing) {
    // Each act must return false and leave the tree exactly as it was.
    const struct Case {
        const char* name;
        std::function<bool(ShellTempFolder&)> act;
    } cases[] = {
        // Wine replaces the read-only file by the folder and reports success.
        {"a folder moved onto a read-only file of its name",
         [](ShellTempFolder& t) {
             // b\item is a read-only file of the folder's name.
             return ShellMoveFiles(nullptr, {t.PathOf(L"a\\item")}, t.PathOf(L"b"), false, false, false, false);
         }},
        {"a file moved onto a read-only file, nobody asked",
         [](ShellTempFolder& t) {
             // b\ro.txt is read-only and no prompt is allowed.
             return ShellMoveFiles(nullptr, {t.PathOf(L"a\\ro.txt")}, t.PathOf(L"b"), false, false, false, false);
         }},
        {"a file moved onto a folder of its name",
         [](ShellTempFolder& t) {
             // a\item is a folder, the moved item a file of the same name.
             return ShellMoveFiles(nullptr, {t.PathOf(L"b\\item")}, t.PathOf(L"a"), false, false, false, false);
         }},
        // Wine reports success for a move of nothing.
        {"a missing item moved",
         [](ShellTempFolder& t) {
             return ShellMoveFiles(nullptr, {t.PathOf(L"a\\missing")}, t.PathOf(L"b"), false, false, false, false);
         }},
        {"one missing item among others",
         [](ShellTempFolder& t) {
             // One missing entry refuses the whole list: a\ro.txt is not deleted either.
             return ShellDeleteFiles(nullptr, {t.PathOf(L"a\\ro.txt"), t.PathOf(L"a\\missing")}, false, false, false,
                                     false);
         }},
        {"a folder copied into itself",
         [](ShellTempFolder& t) {
             // Refused even with the first flag set, which otherwise gives a colliding copy a new
             // name.
             return ShellCopyFiles(nullptr, {t.PathOf(L"a")}, t.PathOf(L"a"), true, false, false, false);
         }},
        {"a folder moved into its sub-folder",
         [](ShellTempFolder& t) {
             return ShellMoveFiles(nullptr, {t.PathOf(L"a")}, t.PathOf(L"a\\item"), false, false, false, false);
         }},
        {"a file copied onto itself without renaming",
         [](ShellTempFolder& t) {
             // Same source and target name, and without renaming there is nowhere for the copy to
             // go.
             return ShellCopyFiles(nullptr, {t.PathOf(L"a\\ro.txt")}, t.PathOf(L"a"), false, false, false, false);
         }},
        {"a wildcard",
         [](ShellTempFolder& t) {
             return ShellDeleteFile(nullptr, t.PathOf(L"a\\*.txt"), false, false, false, false);
         }},
        {"a relative path",
         [](ShellTempFolder&) { return ShellDeleteFile(nullptr, L"a\\ro.txt", false, false, false, false); }},
        {"an empty list", [](ShellTempFolder&) { return ShellDeleteFiles(nullptr, {}, false, false, false, false); }},
        {"an empty target",
         [](ShellTempFolder& t) {
             // An empty target is refused rather than read as some folder.
             return ShellCopyFiles(nullptr, {t.PathOf(L"a\\ro.txt")}, L"", false, false, false, false);
         }},
        {"an empty entry in a list",
         [](ShellTempFolder& t) {
             return ShellDeleteFiles(nullptr, {t.PathOf(L"a\\ro.txt"), L""}, false, false, false, false);
         }},
        {"a rename of two items",
         [](ShellTempFolder& t) {
             // Two paths joined by a NUL, the multi-item list form of the shell; a rename takes
             // only one item.
             return ShellFileOperation(nullptr, FO_RENAME, t.PathOf(L"a\\ro.txt") + L'\0' + t.PathOf(L"b\\item"),
                                       t.PathOf(L"z"), false, true, false, false, false);
         }},
        // Every path is resolved before it is checked.
        {"a folder copied into itself through a parent part",
         [](ShellTempFolder& t) {
             // b\..\a resolves to a itself.
             return ShellCopyFiles(nullptr, {t.PathOf(L"a")}, t.PathOf(L"b\\..\\a"), true, false, false, false);
         }},
        {"a folder moved into its sub-folder through a dot part",
         [](ShellTempFolder& t) {
             return ShellMoveFiles(nullptr, {t.PathOf(L"a\\.")}, t.PathOf(L"a\\item\\.\\"), false, false, false, false);
         }},
        {"a name with a trailing dot",
         [](ShellTempFolder& t) {
             // Win32 strips a trailing dot, so this name would reach ro.txt; it is refused
             // instead.
             return ShellDeleteFile(nullptr, t.PathOf(L"a\\ro.txt."), false, false, false, false);
         }},
        {"a device path",
         [](ShellTempFolder& t) {
             return ShellDeleteFile(nullptr, L"\\\\.\\" + t.PathOf(L"a\\ro.txt"), false, false, false, false);
         }},
        // Only an existing folder takes items: a file given as the folder
        // would be replaced, or become one of the item's names.
        {"a file copied to a file as its folder",
         [](ShellTempFolder& t) {
             return ShellCopyFiles(nullptr, {t.PathOf(L"a\\ro.txt")}, t.PathOf(L"b\\archive.zip"), false, false, false,
                                   false);
         }},
        {"a file moved to a file as its folder",
         [](ShellTempFolder& t) {
             return ShellMoveFiles(nullptr, {t.PathOf(L"a\\ro.txt")}, t.PathOf(L"b\\archive.zip"), false, false, false,
                                   false);
         }},
        {"a file copied to a file as its folder, renaming on collision",
         [](ShellTempFolder& t) {
             return ShellCopyFiles(nullptr, {t.PathOf(L"a\\ro.txt")}, t.PathOf(L"b\\archive.zip"), true, false, false,
                                   false);
         }},
        {"two items moved to a file as their folder",
         [](ShellTempFolder& t) {
             return ShellMoveFiles(nullptr, {t.PathOf(L"a\\ro.txt"), t.PathOf(L"a\\item")}, t.PathOf(L"b\\archive.zip"),
                                   false, false, false, false);
         }},
        {"a file copied to a folder that does not exist",
         [](ShellTempFolder& t) {
             // A target folder that does not exist is not made.
             return ShellCopyFiles(nullptr, {t.PathOf(L"a\\ro.txt")}, t.PathOf(L"b\\missing"), false, false, false,
                                   false);
         }},
        {"a new name that is a path",
         [](ShellTempFolder& t) {
             // The new name must be a bare name; a path would move the item elsewhere.
             return ShellRenameFile(nullptr, t.PathOf(L"a\\ro.txt"), L"..\\b\\z.txt", false, false, false, false);
         }},
        {"a new name with a wildcard",
         [](ShellTempFolder& t) {
             return ShellRenameFile(nullptr, t.PathOf(L"a\\ro.txt"), L"z?.txt", false, false, false, false);
         }},
        {"an existing name, checked",
         [](ShellTempFolder& t) {
             // a\item exists as a folder; the rename is refused rather than replacing or merging.
             return ShellRenameFile(nullptr, t.PathOf(L"a\\ro.txt"), L"item", true, false, false, true);
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ShellTempFolder temp;
        temp.MakeFolder(L"a");
        temp.MakeFolder(L"b");
        temp.MakeFolder(L"a\\item");
        temp.MakeFile(L"a\\item\\in.txt", "folder");
        temp.MakeFile(L"a\\ro.txt", "source");
        // Read-only items appear as "<read-only>…" in the snapshot, so an attribute change is
        // caught too.
        temp.MakeFile(L"b\\item", "read-only file", FILE_ATTRIBUTE_READONLY);
        temp.MakeFile(L"b\\ro.txt", "read-only target", FILE_ATTRIBUTE_READONLY);
        temp.MakeFile(L"b\\archive.zip", "an archive");
        const auto before = SnapshotFolder(temp.Path());
        EXPECT_FALSE(c.act(temp));
        EXPECT_EQ(SnapshotFolder(temp.Path()), before);
        // temp is destroyed at the end of each pass, and its read-only files would keep its folder
        // from being removed.
        ClearReadOnly(temp.Path());
    }
}

// Parent and dot parts are worked out before any check, so that a path
// that names a drive root is refused like the root itself.
TEST_F(FileOperationTest, PlansResolveParentAndDotParts) {
    fTemp.MakeFolder(L"a");
    fTemp.MakeFile(L"a\\x.txt", "x");
    wchar_t windows[MAX_PATH] = {};
    ASSERT_GT(GetWindowsDirectoryW(windows, MAX_PATH), 0u);
    // Keeps the drive letter and colon, e.g. "C:".
    const std::wstring drive = std::wstring(windows).substr(0, 2);
    // Each of these resolves to a drive root: with C:\Windows, "C:\Windows\.." is C:\, and
    // "C:\..\.." cannot climb above C:\.
    for (const std::wstring& root : {std::wstring(windows) + L"\\..", std::wstring(windows) + L"\\..\\.\\",
                                     drive + L"\\..\\..", std::wstring(L"Z:\\tmp\\..")}) {
        SCOPED_TRACE(testing::PrintToString(root));
        // An empty optional is a refusal; a root is refused as a source for delete and copy alike.
        EXPECT_FALSE(PlanFileOperation(FO_DELETE, {root}, {}, false, false));
        EXPECT_FALSE(PlanFileOperation(FO_COPY, {root}, fTemp.Path(), false, false));
    }
    const std::optional<FileOperationPlan> plan =
        PlanFileOperation(FO_COPY, {fTemp.PathOf(L"a\\.\\b\\..\\x.txt")}, fTemp.PathOf(L"a\\..\\."), false, false);
    ASSERT_TRUE(plan);
    EXPECT_EQ(plan->Sources, Paths{fTemp.PathOf(L"a\\x.txt")});
    EXPECT_EQ(plan->Targets, Paths{fTemp.PathOf(L"x.txt")});
}

TEST_F(FileOperationTest, AMoveOntoALockedFileIsAFailure) {
    // Wine moves nothing here and reports success; the disk says otherwise.
    const std::wstring source = fTemp.MakeFile(L"a.txt", "source");
    const std::wstring target = fTemp.MakeFolder(L"target");
    fTemp.MakeFile(L"target\\a.txt", "target");
    const auto before = Snapshot();
    {
        // Share mode 0 opens the file exclusively, so nothing can replace or delete it while the
        // handle is open.
        const UniqueFileHandle lock(
            CreateFileW(fTemp.PathOf(L"target\\a.txt").c_str(), GENERIC_READ, 0, nullptr, OPEN_EXISTING, 0, nullptr));
        ASSERT_TRUE(lock);
        // The handle closes at the end of this block, before the final snapshot, which could not
        // read the locked file's contents.
        EXPECT_FALSE(ShellMoveFiles(nullptr, {source}, target, false, false, false, false));
    }
    EXPECT_EQ(Snapshot(), before);
}

TEST_F(FileOperationTest, RefusesPathsTheAnsiCodePageCannotSpell) {
    // "?" stands in for what the code page lacks, and is a wildcard to the
    // shell: it would delete "abcd" as well.
    const std::wstring greek = fTemp.MakeFile(L"\u0395\u03bb\u03bb\u03b7", "greek");
    fTemp.MakeFile(L"abcd", "latin");
    // Best fit would turn "\u0100" into "A" and name "A.txt".
    const std::wstring macron = fTemp.MakeFile(L"\u0100.txt", "macron");
    fTemp.MakeFile(L"A.txt", "plain");
    const auto before = Snapshot();

    // Both are refused before the shell is reached, so neither "abcd" nor "A.txt" is touched.
    EXPECT_FALSE(ShellDeleteFile(nullptr, greek, false, false, false, false));
    EXPECT_FALSE(ShellDeleteFile(nullptr, macron, false, false, false, false));
    EXPECT_EQ(Snapshot(), before);

    // A name the code page holds goes through it unchanged.
    const std::wstring western = fTemp.MakeFile(L"caf\u00e9.txt", "e");
    // café.txt and naïve.txt fit the code page, so the rename goes through.
    ASSERT_TRUE(ShellRenameFile(nullptr, western, L"na\u00efve.txt", false, false, false, true));
    EXPECT_EQ(Snapshot().at(L"na\u00efve.txt"), "e");
}

// ---------------------------------------------------------------------------
// The "already exists" message.

// Answers the next dialog box of this process with `answer` once it is
// shown, keeping the text of a message box.
class MessageBoxAnswerer {
public:
    // The thread polls every 10 ms for at most 500 tries, about five seconds, and leaves early
    // once fStop is set.
    explicit MessageBoxAnswerer(int answer = IDOK)
        : fThread([this, answer] {
              for (int attempt = 0; attempt < 500 && !fStop; ++attempt) {
                  // A dialog box is shown once filled; 0xFFFF is the id of
                  // a message box's text.
                  wchar_t text[512] = {};
                  const HWND box = FindBox();
                  // Waiting for visibility keeps the thread from reading the text before the box
                  // is filled.
                  if (box && IsWindowVisible(box)) {
                      // fText is written only by this thread, and readers join it first, so no
                      // lock is needed.
                      if (GetDlgItemTextW(box, 0xFFFF, text, 512) > 0) fText = text;
                      fAnswered = true;
                      // A WM_COMMAND with a button id closes the box as if that button were
                      // pressed.
                      PostMessageW(box, WM_COMMAND, answer, 0);
                      // One box per answerer: after answering, the thread ends.
                      return;
                  }
                  Sleep(10);
              }
          }) {}
    // Joining here keeps the thread from outliving the members it uses.
    ~MessageBoxAnswerer() { Finish(); }
    // Valid once the box was answered (after the call that showed it).
    std::wstring Text() {
        Finish();
        return fText;
    }
    bool Answered() {
        Finish();
        return fAnswered;
    }

private:
    // Setting fStop first lets a thread still waiting for a box leave at its next check rather
    // than after all 500 tries.
    void Finish() {
        fStop = true;
        if (fThread.joinable()) fThread.join();
    }

    // EnumWindows callback: skips windows of other processes and every class but "#32770", the
    // standard dialog class, which message boxes use too; returning FALSE stops the enumeration at
    // the first match.
    static BOOL CALLBACK TakeBox(HWND window, LPARAM result) {
        DWORD process = 0;
        GetWindowThreadProcessId(window, &process);
        wchar_t className[16] = {};
        GetClassNameW(window, className, 16);
        if (process != GetCurrentProcessId() || std::wstring(className) != L"#32770") return TRUE;
        *reinterpret_cast<HWND*>(result) = window;
        return FALSE;
    }

    static HWND FindBox() {
        HWND found = nullptr;
        // found stays nullptr when no window matches.
        EnumWindows(&TakeBox, reinterpret_cast<LPARAM>(&found));
        return found;
    }

    std::atomic<bool> fStop{false};
    std::atomic<bool> fAnswered{false};
    std::wstring fText;
    // Declared last: members are built in declaration order, so the atomics and fText exist before
    // the thread starts using them.
    std::thread fThread;
};

TEST_F(FileOperationTest, AnExistingNameIsReportedWhenErrorsAreVerbose) {
    const std::wstring file = fTemp.MakeFile(L"a.txt", "a");
    fTemp.MakeFile(L"b.txt", "b");
    const auto before = Snapshot();
    // Made before the call, so it is already polling when the box appears.
    MessageBoxAnswerer answerer;
    // The third flag asks for verbose errors; the call still fails and changes nothing.
    EXPECT_FALSE(ShellRenameFile(nullptr, file, L"b.txt", false, false, true, true));
    EXPECT_EQ(answerer.Text(), L"A file already exists of the name, \"b.txt\"");
    EXPECT_EQ(Snapshot(), before);
}

// A replace the user declines in the shell's own prompt leaves the old
// target, and the operation is not done.
TEST_F(FileOperationTest, AReplaceDeclinedInTheShellsPromptIsNotDone) {
    fTemp.MakeFolder(L"a");
    fTemp.MakeFolder(L"b");
    const std::wstring source = fTemp.MakeFile(L"a\\x.txt", "new contents");
    fTemp.MakeFile(L"b\\x.txt", "old");
    const auto before = Snapshot();
    // Answers IDNO to the shell's replace prompt.
    MessageBoxAnswerer answerer(IDNO);
    // The second flag lets the shell ask about the replace.
    EXPECT_FALSE(ShellCopyFiles(nullptr, {source}, fTemp.PathOf(L"b"), false, true, false, false));
    // Without this, a pass could come from a prompt that never appeared.
    ASSERT_TRUE(answerer.Answered()) << "the shell asked nothing";
    EXPECT_EQ(Snapshot(), before);
}

// The shell of Windows reports a copy whose replace the user declined as
// done (Wine marks it aborted): the disk decides. Files are replaced one by
// one here, as the shell would.
TEST_F(FileOperationTest, ACopyIsDoneOnlyOnceEveryExistingTargetIsReplaced) {
    fTemp.MakeFolder(L"a");
    fTemp.MakeFolder(L"b");
    fTemp.MakeFile(L"a\\x.txt", "new contents");
    fTemp.MakeFile(L"b\\x.txt", "old");
    MakeFilledFolder(L"a\\merged", "new inside");
    MakeFilledFolder(L"b\\merged", "old");
    // The last flag asks for a prompt, so done must be judged from the disk, not from what the
    // shell reports.
    const std::optional<FileOperationPlan> plan = PlanFileOperation(
        FO_COPY, {fTemp.PathOf(L"a\\x.txt"), fTemp.PathOf(L"a\\merged")}, fTemp.PathOf(L"b"), false, true);
    ASSERT_TRUE(plan);
    // Both targets still hold their old contents.
    EXPECT_FALSE(FileOperationDone(*plan)) << "nothing replaced";
    ASSERT_TRUE(CopyFileW(fTemp.PathOf(L"a\\x.txt").c_str(), fTemp.PathOf(L"b\\x.txt").c_str(), FALSE));
    // x.txt is replaced, but the merged folder's files are not yet.
    EXPECT_FALSE(FileOperationDone(*plan)) << "the merged folder's file not replaced";
    ASSERT_TRUE(CopyFileW(fTemp.PathOf(L"a\\merged\\inside.txt").c_str(),
                          fTemp.PathOf(L"b\\merged\\inside.txt").c_str(), FALSE));
    ASSERT_TRUE(CopyFileW(fTemp.PathOf(L"a\\merged\\sub\\deep.txt").c_str(),
                          fTemp.PathOf(L"b\\merged\\sub\\deep.txt").c_str(), FALSE));
    EXPECT_TRUE(FileOperationDone(*plan));
}

// With no prompt allowed, existing files are replaced, inside merged folders too.
TEST_F(FileOperationTest, ReplacesWhereNobodyIsAsked) {
    fTemp.MakeFolder(L"a");
    fTemp.MakeFolder(L"b");
    fTemp.MakeFile(L"a\\x.txt", "new contents");
    fTemp.MakeFile(L"b\\x.txt", "old");
    MakeFilledFolder(L"a\\merged", "new inside");
    MakeFilledFolder(L"b\\merged", "old");
    ASSERT_TRUE(ShellCopyFiles(nullptr, {fTemp.PathOf(L"a\\x.txt"), fTemp.PathOf(L"a\\merged")}, fTemp.PathOf(L"b"),
                               false, false, false, false));
    EXPECT_EQ(Snapshot().at(L"b\\x.txt"), "new contents");
    EXPECT_EQ(Snapshot().at(L"b\\merged\\inside.txt"), "new inside");
}

// ---------------------------------------------------------------------------
// Shell execute errors.

TEST_F(FileOperationTest, ExecuteErrorsCarryTheirMessages) {
    const std::wstring missing = fTemp.PathOf(L"missing.txt");
    // An extension no application is registered for, so edit and print have nothing to run.
    const std::wstring unknownKind = fTemp.MakeFile(L"file.chromadex-unknown", "x");
    const struct Case {
        const char* name;
        std::wstring path;
        TShellExecuteVerb verb;
        std::wstring message;
    } cases[] = {
        {"open, missing file", missing, sevOpen, L"Shell execute error #2"},
        {"default, missing file", missing, sevDefault, L"Shell execute error #2"},
        {"edit, no application", unknownKind, sevEdit, L"Shell execute error #31"},
        {"print, no application", unknownKind, sevPrint, L"Shell execute error #31"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // ADD_FAILURE rather than FAIL, so one row failing does not skip the rows after it.
        try {
            ShellExecuteFile(nullptr, c.path, c.verb);
            ADD_FAILURE() << "no exception";
        } catch (const EQvException& error) {
            EXPECT_EQ(error.Message(), c.message);
        }
    }
}

TEST_F(FileOperationTest, PropertiesOfAMissingPathRaiseTheSystemMessage) {
    try {
        ShellExecuteFile(nullptr, fTemp.PathOf(L"missing"), sevProperties);
        FAIL() << "no exception";
    } catch (const EQvException& error) {
        // rfind at position 0 tests for the prefix: this message must come from the system, not
        // the generic "Shell execute error" text.
        EXPECT_EQ(error.Message().rfind(L"Shell execute error", 0), std::wstring::npos);
        // Wine shows no property sheets and refuses every one with
        // ERROR_INVALID_PARAMETER.
        if (RunningUnderWine()) {
            EXPECT_EQ(error.Message(), SystemErrorMessage(ERROR_INVALID_PARAMETER));
        }
        // The message must not be empty wherever the test runs.
        EXPECT_FALSE(error.Message().empty());
    }
}

}  // namespace
