/*
 * Tests how a tree rooted at the drives folder chooses its selection. They cover SetFolder,
 * OpenParentFolder, the special-folder lookups and SelectedFolder, and what the tree pushes to an
 * attached file list and announces through OnFolderChange. Requested paths match regardless of
 * letter case and a trailing backslash. A path that can be reached only in part selects the
 * deepest node reached, and one that matches nothing leaves the selection where it was. Choosing
 * the selected node again pushes and announces nothing, while a request that cannot be found still
 * pushes the current selection.
 */
#include <windows.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <cwctype>
#include <string>

#include "foldertree/FolderTree.h"
#include "foldertree/FolderTreeFixture.h"

namespace {

// Lowers each character on its own, so "C:\Temp\Alpha" becomes "c:\temp\alpha".
std::wstring Lowered(std::wstring text) {
    std::transform(text.begin(), text.end(), text.begin(), [](wchar_t c) { return std::towlower(c); });
    return text;
}

class FolderTreeNavigationTest : public ComTest {
protected:
    FixtureFolders fixture;
};

// What a request selects, starting each time from the folder Beta. An empty
// expectation is the root, the drives folder.
TEST_F(FolderTreeNavigationTest, FolderSelectsTheDeepestReachableFolder) {
    const std::wstring beta = fixture.Path(L"Beta");
    struct Case {
        const char* name;
        std::wstring request;
        std::wstring withoutHidden;
        std::wstring withHidden;
    };
    // The two expectations differ only where the walk passes through a hidden folder, which has no
    // node unless hidden folders are shown.
    const Case cases[] = {
        {"a folder", fixture.Path(L"Alpha\\Inner1"), fixture.Path(L"Alpha\\Inner1"), fixture.Path(L"Alpha\\Inner1")},
        {"another letter case and a trailing backslash", Lowered(fixture.Path(L"Alpha\\Inner2\\")),
         fixture.Path(L"Alpha\\Inner2"), fixture.Path(L"Alpha\\Inner2")},
        {"below a missing folder", fixture.Path(L"Alpha\\Missing\\Deeper"), fixture.Path(L"Alpha"),
         fixture.Path(L"Alpha")},
        {"on a missing drive", L"Q:\\Nowhere\\Folder", beta, beta},
        {"a drive root", L"C:\\", L"C:\\", L"C:\\"},
        {"the empty string", L"", L"", L""},
        {"the drives token in lower case", L"qvf_drives_folder", L"", L""},
        // The drives folder shows no desktop directory under Wine.
        {"the desktop token", L"Qvf_Desktop_Folder", beta, beta},
        // Wine's shell shows no archive as a folder: the walk to it ends at
        // its folder, whose own Alpha is no folder of the archive.
        {"inside an archive that has no node", fixture.Path(L"archive.zip\\Alpha"), beta, beta},
        {"below a hidden folder", fixture.Path(L"Secret\\Deep"), fixture.Base(), fixture.Path(L"Secret\\Deep")},
        {"below the only, hidden sub-folder", fixture.Path(L"Only\\Hidden\\Deep"), fixture.Path(L"Only"),
         fixture.Path(L"Only\\Hidden\\Deep")},
    };
    // A new form for each view-type setting, because the settings callback runs before the windows
    // are made.
    for (const bool hidden : {false, true}) {
        TreeForm f(false, [&](TQvFolderTree& tree) {
            if (hidden) tree.SetViewTypes(TQvViewTypes{qvvtVirtualFolders, qvvtDesktopFolders, qvvtHiddenFolders});
        });
        for (const Case& c : cases) {
            SCOPED_TRACE(std::string(c.name) + (hidden ? ", hidden folders shown" : ""));
            // Starting from Beta each time lets a request that leads nowhere show up as Beta
            // staying selected, not as the previous case's result.
            f.tree.SetFolder(beta);
            ASSERT_EQ(f.tree.Folder(), beta);
            f.tree.SetFolder(c.request);
            const std::wstring& expected = hidden ? c.withHidden : c.withoutHidden;
            EXPECT_EQ(f.tree.Folder(), expected);
            if (expected.empty()) {
                EXPECT_EQ(f.tree.Selected(), f.tree.RootNode());
            }
            // The node selected is open, its own sub-folders shown.
            if (f.Selected().HasChildren()) {
                EXPECT_TRUE(f.Selected().Expanded());
            }
        }
    }
}

TEST_F(FolderTreeNavigationTest, TheSelectedFolderAgainDoesNothingAtAll) {
    TreeForm f(true);
    const std::wstring alpha = fixture.Path(L"Alpha");
    f.tree.SetFolder(alpha);
    ASSERT_EQ(f.list->Folder(), alpha);
    f.changes.clear();
    // The list is moved on its own; a push from the tree would bring it back.
    f.list->SetFolder(fixture.Path(L"Beta"));
    TQvFolderNode* selected = f.tree.Selected();
    // Three spellings of the selected folder; none of them may select anew, push to the list or
    // announce a change.
    for (const std::wstring& same : {Lowered(alpha), alpha + L"\\", Lowered(alpha) + L"\\"}) {
        SCOPED_TRACE(std::string(same.begin(), same.end()));
        f.tree.SetFolder(same);
        EXPECT_EQ(f.tree.Selected(), selected);
        EXPECT_EQ(f.list->Folder(), fixture.Path(L"Beta"));
    }
    EXPECT_TRUE(f.changes.empty());

    f.tree.SetFolder(fixture.Path(L"Alpha\\Inner1"));
    EXPECT_EQ(f.list->Folder(), fixture.Path(L"Alpha\\Inner1"));
    // The list takes the drives folder as having no folder.
    f.tree.SetFolder(L"QVF_DRIVES_FOLDER");
    EXPECT_EQ(f.list->Folder(), L"");
}

TEST_F(FolderTreeNavigationTest, AFolderThatCannotBeFoundStillPushesTheSelection) {
    TreeForm f(true);
    f.tree.SetFolder(fixture.Path(L"Beta"));
    f.list->SetFolder(fixture.Path(L"Alpha"));
    // Q: cannot be reached, so Beta stays selected, yet the list is pushed back to it, unlike a
    // request for the folder already selected.
    f.tree.SetFolder(L"Q:\\Nowhere");
    EXPECT_EQ(f.tree.Folder(), fixture.Path(L"Beta"));
    EXPECT_EQ(f.list->Folder(), fixture.Path(L"Beta"));
}

TEST_F(FolderTreeNavigationTest, SelectionChangesArePushedAndAnnouncedOnceStartUpHasFinished) {
    TreeForm f(true);
    // The deferred message announced the root once.
    ASSERT_EQ(f.changes, std::vector<std::wstring>{L""});
    f.tree.SetFolder(fixture.Path(L"Alpha"));
    TQvFolderNode* inner = TreeForm::ChildNamed(f.Selected(), L"Inner1");
    ASSERT_NE(inner, nullptr);
    f.changes.clear();
    // As a click does.
    f.tree.SetSelected(inner);
    EXPECT_EQ(f.list->Folder(), fixture.Path(L"Alpha\\Inner1"));
    EXPECT_EQ(f.changes, std::vector<std::wstring>{fixture.Path(L"Alpha\\Inner1")});
}

TEST_F(FolderTreeNavigationTest, OpenParentFolderGoesUpToTheDrivesFolder) {
    TreeForm f;
    struct Case {
        const char* name;
        std::wstring from;
        std::wstring expected;
    };
    // The parent of a drive root is the drives folder, which Folder reports as empty, and the
    // drives folder has no parent, so it stays.
    const Case cases[] = {
        {"a folder", fixture.Path(L"Alpha\\Inner1"), fixture.Path(L"Alpha")},
        {"a top-level folder", L"C:\\users", L"C:\\"},
        {"a drive root", L"C:\\", L""},
        {"the drives folder", L"", L""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        f.tree.SetFolder(c.from);
        ASSERT_EQ(f.tree.Folder(), c.from);
        f.tree.OpenParentFolder();
        EXPECT_EQ(f.tree.Folder(), c.expected);
        if (c.expected.empty()) {
            // Folder is empty there, but PathEx names the drives folder by its token.
            EXPECT_EQ(f.Selected().PathEx(), L"QVF_DRIVES_FOLDER");
        }
    }
}

TEST_F(FolderTreeNavigationTest, SpecialFoldersAreFoundOnlyWhereTheTreeShowsThem) {
    TreeForm f;
    f.tree.SetFolder(fixture.Path(L"Beta"));
    // SelectSpecialFolder returns the node and also selects it.
    EXPECT_EQ(f.tree.SelectSpecialFolder(qvpdDrives), f.tree.RootNode());
    EXPECT_EQ(f.tree.Selected(), f.tree.RootNode());
    // Neither a list of its own nor a folder below the drives folder.
    EXPECT_EQ(f.tree.SpecialFolderToNode(qvpdCustom), nullptr);
    EXPECT_EQ(f.tree.SpecialFolderToNode(qvpdDesktop), nullptr);
    // "c:" without a backslash and in lower case finds the same node as "C:\".
    EXPECT_EQ(f.tree.GetSpecialNodeByPath(L"c:"), f.tree.PathToNode(L"C:\\"));
}

TEST_F(FolderTreeNavigationTest, SelectedFolderDescribesTheSelection) {
    TreeForm f;
    f.tree.SetFolder(fixture.Path(L"Alpha"));
    const TQvFolderInfo info = f.tree.SelectedFolder();
    EXPECT_EQ(info.Name, L"Alpha");
    EXPECT_EQ(info.Path, fixture.Path(L"Alpha"));
    EXPECT_EQ(info.PathEx, fixture.Path(L"Alpha"));
    EXPECT_EQ(info.AbsoluteIDL, f.Selected().AbsoluteIDL());
    EXPECT_TRUE(info.ShellFolder);
    EXPECT_TRUE(info.Attributes.Contains(qvatFolder));
    EXPECT_TRUE(info.Attributes.Contains(qvatFileSystem));

    // With nothing selected, SelectedFolder returns empty fields and a DescriptionID of -1.
    f.tree.SetSelected(nullptr);
    const TQvFolderInfo none = f.tree.SelectedFolder();
    EXPECT_EQ(none.Path, L"");
    EXPECT_EQ(none.AbsoluteIDL, nullptr);
    EXPECT_FALSE(none.ShellFolder);
    EXPECT_EQ(none.DescriptionID, -1);
}

}  // namespace
