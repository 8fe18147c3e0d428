/*
 * Tests of SpecialFolderPath, DesktopFolderPath and SpecialFolderLocation against the real shell.
 * They use known CSIDL ids, the virtual drives folder, and an id the system does not know. An
 * empty string stands for "no path", and SpecialFolderLocation reports both its HRESULT and the
 * item list.
 */
#include "shell/SpecialFolders.h"

#include <gtest/gtest.h>

#include <string>

#include "ShellTestSupport.h"
#include "shell/Pidl.h"
#include "shell/ShellPaths.h"

namespace {

// An id the system does not know.
constexpr int kUnknownFolderId = 0x7F;

class SpecialFoldersTest : public ComTest {};

TEST_F(SpecialFoldersTest, PathsOfKnownAndUnknownFolders) {
    struct Case {
        const char* name;
        int id;
        // False for the virtual drives folder and for the unknown id, whose path must be empty.
        bool hasPath;
    } cases[] = {
        {"desktop", CSIDL_DESKTOP, true},
        {"documents", CSIDL_PERSONAL, true},
        {"desktop directory", CSIDL_DESKTOPDIRECTORY, true},
        {"drives folder", CSIDL_DRIVES, false},
        {"unknown id", kUnknownFolderId, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const std::wstring path = SpecialFolderPath(c.id);
        EXPECT_EQ(!path.empty(), c.hasPath) << testing::PrintToString(path);
        if (c.hasPath) {
            // Paths from SpecialFolderPath never end in a backslash.
            EXPECT_NE(path.back(), L'\\');
        }
    }
}

TEST_F(SpecialFoldersTest, DesktopFolderPathEndsWithOneBackslash) {
    const std::wstring desktop = SpecialFolderPath(CSIDL_DESKTOP);
    ASSERT_FALSE(desktop.empty());
    // DesktopFolderPath adds exactly one backslash to the desktop's path.
    EXPECT_EQ(DesktopFolderPath(), desktop + L"\\");
}

TEST_F(SpecialFoldersTest, Locations) {
    const SpecialFolderLocationResult desktop = SpecialFolderLocation(nullptr, CSIDL_DESKTOP);
    EXPECT_EQ(desktop.Result, S_OK);
    ASSERT_TRUE(desktop.List);
    // The desktop is the namespace root, so its list holds zero items.
    EXPECT_EQ(PidlItemCount(desktop.List.Get()), 0);

    const SpecialFolderLocationResult drives = SpecialFolderLocation(nullptr, CSIDL_DRIVES);
    EXPECT_EQ(drives.Result, S_OK);
    ASSERT_TRUE(drives.List);
    // The drives folder sits one item below the desktop and has no file system path.
    EXPECT_EQ(PidlItemCount(drives.List.Get()), 1);
    EXPECT_EQ(PidlToPath(drives.List.Get()), std::nullopt);

    const SpecialFolderLocationResult documents = SpecialFolderLocation(nullptr, CSIDL_PERSONAL);
    EXPECT_EQ(documents.Result, S_OK);
    ASSERT_TRUE(documents.List);
    const std::wstring documentsPath = SpecialFolderPath(CSIDL_PERSONAL);
    // Wine's SHGetPathFromIDListW ends the Documents path with a backslash.
    EXPECT_EQ(PidlToPath(documents.List.Get()), RunningUnderWine() ? documentsPath + L"\\" : documentsPath);

    const SpecialFolderLocationResult unknown = SpecialFolderLocation(nullptr, kUnknownFolderId);
    // The unknown id must give a failing result and no list.
    EXPECT_TRUE(FAILED(unknown.Result));
    EXPECT_FALSE(unknown.List);
}

}  // namespace
