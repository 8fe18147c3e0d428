#include <windows.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <string>
#include <vector>

#include "core/WinHandles.h"
#include "foldertree/ChildMatchIndex.h"
#include "foldertree/FolderTree.h"
#include "foldertree/FolderTreeFixture.h"

namespace {

using Texts = std::vector<std::wstring>;

class FolderTreeEnumerationTest : public ComTest {
protected:
    FixtureFolders fixture;
};

TEST_F(FolderTreeEnumerationTest, OpeningAFolderShowsItsVisibleSubFoldersInTheShellsOrder) {
    TreeForm f;
    f.tree.SetFolder(fixture.Base());
    EXPECT_EQ(TreeForm::ChildTexts(f.Selected()), (Texts{L"Alpha", L"backup.zip.old", L"Beta", L"Only"}));

    // A folder whose attributes claim sub-folders loses its button once
    // opening it finds none.
    TQvFolderNode& beta = *TreeForm::ChildNamed(f.Selected(), L"Beta");
    beta.Expand(false);
    EXPECT_EQ(beta.Count(), 0);
    EXPECT_FALSE(beta.HasChildren());

    f.tree.SetViewTypes(TQvViewTypes{qvvtVirtualFolders, qvvtDesktopFolders, qvvtHiddenFolders});
    EXPECT_EQ(TreeForm::ChildTexts(f.Selected()), (Texts{L"Alpha", L"backup.zip.old", L"Beta", L"Only", L"Secret"}));
}

TEST_F(FolderTreeEnumerationTest, OnAddFolderVetoesFileSystemFolders) {
    std::vector<std::wstring> asked;
    TreeForm f(false, [&](TQvFolderTree& tree) {
        tree.OnAddFolder = [&](TComponent&, const std::wstring& path, TQvAttributes attributes, int, bool& allow) {
            asked.push_back(path);
            EXPECT_TRUE(attributes.Contains(qvatFileSystem));
            if (path == fixture.Path(L"Beta")) allow = false;
        };
    });
    f.tree.SetFolder(fixture.Base());
    EXPECT_EQ(TreeForm::ChildTexts(f.Selected()), (Texts{L"Alpha", L"backup.zip.old", L"Only"}));
    EXPECT_NE(std::find(asked.begin(), asked.end(), fixture.Path(L"Alpha")), asked.end());
}

// The second opening refreshes in place: the nodes found again are the same
// objects, with their selection; new folders appear and deleted ones go.
TEST_F(FolderTreeEnumerationTest, ASecondOpeningRefreshesInPlace) {
    struct Case {
        const char* name;
        std::function<void(TQvFolderTree&, TQvFolderNode&)> refresh;
        // Closing a folder moves the selection out of it, into the folder.
        bool keepsSelection;
    };
    const Case cases[] = {
        {"closing and opening",
         [](TQvFolderTree&, TQvFolderNode& base) {
             base.Collapse(false);
             base.Expand(false);
         },
         false},
        {"refreshing all", [](TQvFolderTree& tree, TQvFolderNode&) { tree.UpdateTree(); }, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        FixtureFolders folders;
        TreeForm f;
        f.tree.SetFolder(folders.Path(L"Alpha\\Inner1"));
        TQvFolderNode* inner = f.tree.Selected();
        TQvFolderNode* alpha = inner->Parent();
        TQvFolderNode& base = *alpha->Parent();
        folders.MakeFolder(L"Gamma");
        ASSERT_TRUE(RemoveDirectoryW(folders.Path(L"Beta").c_str()));

        c.refresh(f.tree, base);
        EXPECT_EQ(TreeForm::ChildTexts(base), (Texts{L"Alpha", L"backup.zip.old", L"Gamma", L"Only"}));
        EXPECT_EQ(TreeForm::ChildNamed(base, L"Alpha"), alpha);
        EXPECT_EQ(TreeForm::ChildNamed(*alpha, L"Inner1"), inner);
        if (c.keepsSelection) {
            EXPECT_EQ(f.tree.Selected(), inner);
            EXPECT_EQ(f.tree.Folder(), folders.Path(L"Alpha\\Inner1"));
        }
    }
}

// An item's bytes carry the folder's time stamp, which changes with its
// contents; the node must survive that as well.
TEST_F(FolderTreeEnumerationTest, AFolderWhoseTimeStampChangedKeepsItsNode) {
    TreeForm f;
    f.tree.SetFolder(fixture.Path(L"Alpha\\Inner1"));
    TQvFolderNode* inner = f.tree.Selected();
    TQvFolderNode* alpha = inner->Parent();
    const std::string bytesBefore(FirstItemBytes(alpha->RelativeIDL()));
    fixture.MakeFolder(L"Alpha\\Inner3");
    {
        const UniqueFileHandle folder(CreateFileW(fixture.Path(L"Alpha").c_str(), FILE_WRITE_ATTRIBUTES,
                                                  FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr, OPEN_EXISTING,
                                                  FILE_FLAG_BACKUP_SEMANTICS, nullptr));
        ASSERT_TRUE(folder);
        const SYSTEMTIME longAgo{2001, 1, 1, 1, 12, 0, 0, 0};
        FILETIME time;
        SystemTimeToFileTime(&longAgo, &time);
        ASSERT_TRUE(SetFileTime(folder.Get(), nullptr, nullptr, &time));
    }

    f.tree.UpdateTree();
    EXPECT_EQ(TreeForm::ChildNamed(*alpha->Parent(), L"Alpha"), alpha);
    EXPECT_NE(std::string(FirstItemBytes(alpha->RelativeIDL())), bytesBefore) << "the item's bytes changed";
    EXPECT_EQ(f.tree.Selected(), inner);
    EXPECT_EQ(TreeForm::ChildTexts(*alpha), (Texts{L"Inner1", L"Inner2", L"Inner3"}));
}

TEST_F(FolderTreeEnumerationTest, WithoutUpdateOnExpandOnlyTheFirstOpeningEnumerates) {
    TreeForm f(false, [](TQvFolderTree& tree) { tree.SetUpdateOnExpand(false); });
    f.tree.SetFolder(fixture.Base());
    TQvFolderNode& base = f.Selected();
    fixture.MakeFolder(L"Delta");
    base.Collapse(false);
    base.Expand(false);
    EXPECT_EQ(TreeForm::ChildNamed(base, L"Delta"), nullptr);
    // An explicit refresh still reads it.
    f.tree.UpdateTree();
    EXPECT_NE(TreeForm::ChildNamed(base, L"Delta"), nullptr);
}

TEST_F(FolderTreeEnumerationTest, ArchivesShowTheirFoldersAndFoldersNamedLikeArchivesTheirOwn) {
    const std::wstring archive = fixture.Path(L"archive.zip");
    TreeForm zip(false, [&](TQvFolderTree& tree) {
        tree.SetRootPath(archive);
        tree.SetRootUsePIDL(false);
    });
    TQvFolderNode& root = *zip.tree.RootNode();
    EXPECT_EQ(zip.tree.RootPath(), archive);
    EXPECT_EQ(TreeForm::ChildTexts(root), (Texts{L"other", L"top"}));
    TQvFolderNode* top = TreeForm::ChildNamed(root, L"top");
    ASSERT_NE(top, nullptr);
    EXPECT_TRUE(top->IsZipFolder());
    EXPECT_EQ(TreeForm::ChildTexts(*top), Texts{L"inner"});

    // A refresh keeps the archive's nodes and the selection among them.
    zip.tree.SetFolder(archive + L"\\top\\inner");
    TQvFolderNode* inner = zip.tree.Selected();
    ASSERT_EQ(inner->Text(), L"inner");
    zip.tree.UpdateTree();
    EXPECT_EQ(zip.tree.Selected(), inner);
    EXPECT_EQ(TreeForm::ChildNamed(root, L"top"), top);

    TreeForm folders;
    folders.tree.SetFolder(fixture.Path(L"backup.zip.old\\Inside"));
    EXPECT_EQ(folders.tree.Folder(), fixture.Path(L"backup.zip.old\\Inside"));
    EXPECT_FALSE(folders.Selected().IsZipFolder());
}

TEST_F(FolderTreeEnumerationTest, ADamagedArchiveShowsNoFolders) {
    TreeForm f(false, [&](TQvFolderTree& tree) {
        tree.SetRootPath(fixture.Path(L"broken.zip"));
        tree.SetRootUsePIDL(false);
    });
    ASSERT_NE(f.tree.RootNode(), nullptr);
    EXPECT_EQ(f.tree.RootNode()->Count(), 0);
    EXPECT_FALSE(f.tree.RootNode()->HasChildren());
    f.tree.UpdateTree();
    EXPECT_EQ(f.tree.RootNode()->Count(), 0);
}

}  // namespace
