/*
 * Tests how TQvFolderTree starts up and is configured, working on fixture folders that are made
 * fresh for each test. Loading inside a form the way a stored layout does builds nothing until
 * loading finishes, and the folder is announced only after a deferred message. The other tests
 * cover a tree with no root, the fallback rules for a path root, the refresh when the tree is
 * shown, icons and item height, and forgetting an attached list that is destroyed. Each test makes
 * its own form, so the fixture member is the only thing a test shares with its own body.
 */
#include "foldertree/FolderTree.h"

#include <windows.h>

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "foldertree/FolderTreeFixture.h"
#include "foldertree/PathNormalize.h"
#include "ui/FormLoader.h"
#include "ui/Panel.h"

namespace {

// The fixture member is made with each test object, so every test starts from fresh Alpha, Beta
// and other folders.
class FolderTreeTest : public ComTest {
protected:
    FixtureFolders fixture;
};

// The executable's folder without its trailing backslash.
std::wstring ExecutableFolder() { return ExcludeTrailingBackslash(TQvFolderTree::DefaultFolderPath(qvdfAppExe, L"")); }

// As the main window's stored layout places the tree: in Panel2 above the
// list, with AttachedFileList, DefaultFolder and Indent in that order. Indent
// needs the window, which is then made while loading; a layout that stores
// Indent first must start the same way.
TEST_F(FolderTreeTest, StartsUpAtTheExecutablesFolderAsTheMainWindowLoadsIt) {
    for (const bool indentFirst : {false, true}) {
        SCOPED_TRACE(indentFirst ? "Indent first" : "DefaultFolder first");
        TForm form(nullptr);
        TQvFolderTree* tree = nullptr;
        TQvFileListBox* list = nullptr;
        std::vector<std::wstring> changes;
        {
            TFormLoader loader(form);
            form.SetClientSize(321, 636);
            // Each lambda applies the stored properties while the component is being loaded,
            // before Finish is called.
            auto& panel = loader.Add<TPanel>(L"Panel2", &form, [](TPanel& p) { p.SetBounds(0, 0, 321, 636); });
            tree = &loader.Add<TQvFolderTree>(L"QvFolderTree1", &panel, [&](TQvFolderTree& t) {
                t.SetBounds(0, 0, 321, 300);
                t.SetAlign(TAlign::alTop);
                t.OnFolderChange = [&](TComponent&, const std::wstring& path, TQvFolderNode*) {
                    changes.push_back(path);
                };
                // Indent is set on one side or the other of DefaultFolder, depending on the pass.
                if (indentFirst) t.SetIndent(27);
                t.SetDefaultFolder(qvdfAppExe);
                if (!indentFirst) t.SetIndent(27);
                EXPECT_TRUE(t.HandleAllocated());
                EXPECT_EQ(t.RootNode(), nullptr) << "nothing is built while loading";
            });
            // The list named FileListBox1 is added only below, so the attachment is a reference
            // that is resolved once a component of that name exists.
            loader.Refer<TQvFileListBox>(L"FileListBox1", [&](TQvFileListBox& l) { tree->SetAttachedFileList(&l); });
            list = &loader.Add<TQvFileListBox>(L"FileListBox1", &panel, [](TQvFileListBox& l) {
                l.SetBounds(0, 300, 321, 336);
                l.SetAlign(TAlign::alClient);
            });
            loader.Finish();
        }
        // Built at the end of loading: the executable's folder selected, open
        // and pushed, the path to it open from the drives folder.
        const std::wstring folder = ExecutableFolder();
        EXPECT_EQ(tree->Folder(), folder);
        EXPECT_EQ(list->Folder(), folder);
        // Walks from the selected node's parent up to the top. Each ancestor must be open, and the
        // text is narrowed character by character only for the failure message.
        for (TQvFolderNode* node = tree->Selected()->Parent(); node; node = node->Parent()) {
            EXPECT_TRUE(node->Expanded()) << std::string(node->Text().begin(), node->Text().end());
        }
        EXPECT_EQ(tree->Indent(), 27);
        // No change is announced yet, although the folder is already selected and pushed to the
        // list.
        EXPECT_TRUE(changes.empty());

        // The deferred message finishes the creation and announces the folder.
        Settle();
        // Exactly one announcement, for the executable's folder.
        EXPECT_EQ(changes, std::vector<std::wstring>{folder});
        EXPECT_EQ(list->Folder(), folder);
    }
}

TEST_F(FolderTreeTest, WithoutARootTheTreeIsEmptyAndFindsNothing) {
    TreeForm f;
    f.tree.SetFolder(fixture.Base());
    // The root is cleared after a folder was already selected, so every lookup below must cope
    // with an empty tree.
    f.tree.SetRootPIDL(qvpdNone);
    EXPECT_EQ(f.tree.Items().Count(), 0);
    EXPECT_EQ(f.tree.RootNode(), nullptr);
    EXPECT_EQ(f.tree.Folder(), L"");
    EXPECT_EQ(f.tree.PathToNode(fixture.Base()), nullptr);
    EXPECT_EQ(f.tree.SpecialFolderToNode(qvpdDrives), nullptr);
    // Choosing a folder and opening its parent must both do nothing and add no nodes.
    f.tree.SetFolder(fixture.Path(L"Alpha"));
    f.tree.OpenParentFolder();
    EXPECT_EQ(f.tree.Items().Count(), 0);

    // Giving a root back rebuilds the tree and selects the root itself.
    f.tree.SetRootPIDL(qvpdDrives);
    ASSERT_NE(f.tree.RootNode(), nullptr);
    EXPECT_EQ(f.tree.Selected(), f.tree.RootNode());
}

TEST_F(FolderTreeTest, NothingOpensBeforeTheFirstRootExists) {
    TreeForm f(false, [](TQvFolderTree& tree) { tree.SetRootPIDL(qvpdNone); });
    // The node is added by hand while no root exists. Claiming children and expanding must open it
    // neither in the control nor in its NodeInfo.
    auto& node = static_cast<TQvFolderNode&>(f.tree.Items().AddChild(nullptr, L"orphan"));
    node.SetHasChildren(true);
    node.Expand(false);
    EXPECT_FALSE(node.Expanded());
    EXPECT_FALSE(node.NodeInfo().Expanded);

    // Once a real root exists, expanding works again, and the root opens.
    f.tree.SetRootPIDL(qvpdDrives);
    ASSERT_NE(f.tree.RootNode(), nullptr);
    EXPECT_TRUE(f.tree.RootNode()->Expanded());
}

TEST_F(FolderTreeTest, APathRootFallsBackToTheDeepestFolderOrToTheSystemDrive) {
    struct Case {
        const char* name;
        std::wstring rootPath;
        std::wstring expected;
    };
    // A missing subfolder falls back to its deepest existing ancestor, Alpha. No path at all, or a
    // drive that does not exist, gives C:\. A trailing backslash is dropped from the stored path.
    const Case cases[] = {
        {"no root path", L"", L"C:\\"},
        {"a missing folder", fixture.Path(L"Alpha\\Missing\\Deeper"), fixture.Path(L"Alpha")},
        {"a missing drive", L"Q:\\Folder", L"C:\\"},
        {"a folder", fixture.Path(L"Beta\\"), fixture.Path(L"Beta")},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TreeForm f;
        // The path is set first and then switched to with SetRootUsePIDL(false), so the root is
        // built from that path.
        f.tree.SetRootPath(c.rootPath);
        f.tree.SetRootUsePIDL(false);
        ASSERT_NE(f.tree.RootNode(), nullptr);
        EXPECT_EQ(f.tree.RootNode()->Path(), c.expected);
        // RootPath reads back the root that was actually used, not the text that was given.
        EXPECT_EQ(f.tree.RootPath(), c.expected);
        EXPECT_EQ(f.tree.Selected(), f.tree.RootNode());
        // The root is the only top-level node.
        EXPECT_EQ(f.tree.Items().TopCount(), 1);
    }

    // A new root path with the tree built: the selection stays where it can.
    TreeForm f;
    f.tree.SetRootPath(fixture.Base());
    f.tree.SetRootUsePIDL(false);
    f.tree.SetFolder(fixture.Path(L"Alpha\\Inner1"));
    // Inner1 is still below the new root Alpha, so it stays selected.
    f.tree.SetRootPath(fixture.Path(L"Alpha"));
    EXPECT_EQ(f.tree.RootNode()->Path(), fixture.Path(L"Alpha"));
    EXPECT_EQ(f.tree.Folder(), fixture.Path(L"Alpha\\Inner1"));
    // Outside the root nothing is found: Beta is not Alpha's child.
    f.tree.SetFolder(fixture.Path(L"Beta"));
    EXPECT_EQ(f.tree.Folder(), fixture.Path(L"Alpha\\Inner1"));
}

TEST_F(FolderTreeTest, ShowingTheTreeRefreshesItsOpenFolders) {
    TreeForm f;
    f.tree.SetFolder(fixture.Base());
    TQvFolderNode* base = f.tree.Selected();
    // Epsilon is made after the base folder was listed, so only a refresh can make it appear.
    fixture.MakeFolder(L"Epsilon");
    f.form.Show();
    EXPECT_NE(TreeForm::ChildNamed(*base, L"Epsilon"), nullptr);
    // The refresh keeps the same node selected instead of rebuilding it.
    EXPECT_EQ(f.tree.Selected(), base);
    f.form.SetVisible(false);
}

TEST_F(FolderTreeTest, ImagesAndItemHeightFollowTheSettings) {
    TreeForm f;
    ASSERT_NE(f.tree.Imagelist(), nullptr);
    // With icons on, the tree shows its own image list; turning icons off detaches it from Images
    // but leaves Imagelist.
    EXPECT_EQ(f.tree.Images(), f.tree.Imagelist());
    f.tree.SetShowIcons(false);
    EXPECT_EQ(f.tree.Images(), nullptr);
    f.tree.SetShowIcons(true);
    EXPECT_EQ(f.tree.Images(), f.tree.Imagelist());

    f.tree.SetFolder(fixture.Path(L"Alpha"));
    const TQvFolderNode& alpha = f.Selected();
    EXPECT_GE(alpha.ImageIndex(), 0);
    EXPECT_NE(alpha.SelectedIndex(), alpha.ImageIndex()) << "a folder shows the open folder when selected";
    // A value of -1 means a plain folder carries no overlay image.
    EXPECT_EQ(alpha.OverlayIndex(), -1);

    const int height = f.tree.ItemHeight();
    // A spacing of 9 must give the starting height plus 4.
    f.tree.SetSpacing(9);
    EXPECT_EQ(f.tree.ItemHeight(), height + 4);
    // At 96 dots per inch a DPI change keeps the height.
    SendMessageW(f.tree.Handle(), 0x02E3, 0, 0);
    EXPECT_EQ(f.tree.ItemHeight(), height + 4);
}

TEST_F(FolderTreeTest, AListThatGoesIsForgotten) {
    TreeForm f(true);
    f.tree.SetFolder(fixture.Path(L"Alpha"));
    // Destroying the list through its form must clear the tree's reference to it.
    f.form.DestroyComponent(*f.list);
    EXPECT_EQ(f.tree.AttachedFileList(), nullptr);
    // Choosing a folder afterwards must not reach for the destroyed list.
    f.tree.SetFolder(fixture.Path(L"Beta"));
    EXPECT_EQ(f.tree.Folder(), fixture.Path(L"Beta"));
}

}  // namespace
