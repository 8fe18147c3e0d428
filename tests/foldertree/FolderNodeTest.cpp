/*
 * Exercises folder-tree nodes on real fixture folders and on a scripted shell folder. It covers
 * the plain and extended paths of each kind of node, attributes that are cached until read again,
 * the one-to-one matching of children that share item bytes during an update, new absolute lists
 * under a renamed folder, and the single announcement of each checked-state change.
 */
#include "foldertree/FolderNode.h"

#include <windows.h>

#include <gtest/gtest.h>

#include <string>

#include "foldertree/FolderTree.h"
#include "foldertree/FolderTreeFixture.h"
#include "shell/FakeShellFolder.h"
#include "shell/PidlCopy.h"
#include "shell/ShellPaths.h"

namespace {

class FolderNodeTest : public ComTest {
protected:
    FixtureFolders fixture;
};

TEST_F(FolderNodeTest, PathsOfTheKindsOfNode) {
    const std::wstring archive = fixture.Path(L"archive.zip");
    TreeForm drives;
    TreeForm desktop(false, [](TQvFolderTree& tree) { tree.SetRootPIDL(qvpdDesktop); });
    // This tree is rooted at the archive by its path, with its root PIDL use switched off.
    TreeForm zip(false, [&](TQvFolderTree& tree) {
        tree.SetRootPath(archive);
        tree.SetRootUsePIDL(false);
    });
    drives.tree.SetFolder(fixture.Path(L"Alpha"));
    zip.tree.SetFolder(archive + L"\\top\\inner\\");
    struct Case {
        const char* name;
        TQvFolderNode* node;
        std::wstring path;
        std::wstring pathEx;
    };
    // Path and PathEx differ only for the virtual roots: the drives folder has an empty Path and a
    // marker as PathEx, and the desktop's Path is its file-system folder.
    const Case cases[] = {
        {"the drives folder", drives.tree.RootNode(), L"", L"QVF_DRIVES_FOLDER"},
        {"a drive", drives.tree.PathToNode(L"C:\\"), L"C:\\", L"C:\\"},
        {"a folder", drives.tree.Selected(), fixture.Path(L"Alpha"), fixture.Path(L"Alpha")},
        {"the desktop", desktop.tree.RootNode(), *PidlToPath(desktop.tree.DesktopPidl()), L"QVF_DESKTOP_FOLDER"},
        {"an archive", zip.tree.RootNode(), archive, archive},
        {"a folder inside an archive", zip.tree.Selected(), archive + L"\\top\\inner\\", archive + L"\\top\\inner\\"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ASSERT_NE(c.node, nullptr);
        EXPECT_EQ(c.node->Path(), c.path);
        EXPECT_EQ(c.node->PathEx(), c.pathEx);
    }
    EXPECT_FALSE(drives.tree.RootNode()->Text().empty());
    EXPECT_TRUE(zip.tree.Selected()->IsZipFolder());
    EXPECT_EQ(zip.tree.Selected()->Text(), L"inner");
}

TEST_F(FolderNodeTest, AttributesAreReadAgainOnlyWhenAsked) {
    TreeForm f;
    f.tree.SetFolder(fixture.Path(L"Alpha"));
    TQvFolderNode& alpha = f.Selected();
    TQvFolderNode& drivesFolder = *f.tree.RootNode();
    // Asking for no bits is true, and asking for several bits needs every one of them: the drives
    // folder is a folder but not a file-system one.
    EXPECT_TRUE(alpha.HasAttribute(0));
    EXPECT_TRUE(alpha.HasAttribute(SFGAO_FOLDER | SFGAO_FILESYSTEM));
    EXPECT_FALSE(alpha.IsSystemObject());
    EXPECT_TRUE(drivesFolder.HasAttribute(SFGAO_FOLDER));
    EXPECT_FALSE(drivesFolder.HasAttribute(SFGAO_FOLDER | SFGAO_FILESYSTEM));
    EXPECT_TRUE(drivesFolder.IsSystemObject());

    // A node in a scripted folder, whose answers change behind its back.
    FakeShellFolder folder;
    int queries = 0;
    HRESULT answer = S_OK;
    SFGAOF bits = SFGAO_FOLDER;
    // Counts each attributes query and reports bits only while answer is S_OK; a failing answer
    // leaves the output untouched.
    folder.OnGetAttributesOf = [&](SFGAOF* inOut) {
        ++queries;
        if (answer == S_OK) *inOut = bits;
        return answer;
    };
    auto& node = static_cast<TQvFolderNode&>(f.tree.Items().AddChild(&alpha, L"scripted"));
    node.SetNodeInfo(ComPtr<IShellFolder>::CopyFrom(&folder), PidlClone(f.tree.Allocator(), alpha.RelativeIDL()),
                     false);
    // Attr answers from what was read last, so the change to bits goes unseen and only one query
    // is made. Attributes then reads again as the second query, and Attr shows the hidden bit
    // after it.
    EXPECT_EQ(node.Attr(), SFGAOF{SFGAO_FOLDER});
    bits = SFGAO_FOLDER | SFGAO_HIDDEN;
    EXPECT_EQ(node.Attr(), SFGAOF{SFGAO_FOLDER});
    EXPECT_EQ(queries, 1);
    EXPECT_TRUE(node.Attributes().Contains(qvatHidden));
    EXPECT_EQ(node.Attr(), SFGAOF{SFGAO_FOLDER | SFGAO_HIDDEN});
    // A query that fails keeps what was read last.
    answer = E_FAIL;
    // The third query fails, so the hidden bit read before stays.
    EXPECT_TRUE(node.Attributes().Contains(qvatHidden));
    EXPECT_EQ(queries, 3);

    node.Delete();
    // Deleting the node must release the reference it took on the folder, leaving only the fake's
    // own count.
    EXPECT_EQ(folder.References(), 1u) << "the node gave back its folder";
}

TEST_F(FolderNodeTest, ChildrenWithTheSameItemBytesAreMatchedOneEach) {
    TreeForm f;
    f.tree.SetFolder(fixture.Path(L"Beta"));
    TQvFolderNode& beta = f.Selected();
    const ComPtr<IShellFolder> folder = f.tree.RootNode()->ShellFolder();
    // Two children made from copies of one item, and the item itself.
    const UniquePidl item = PidlClone(f.tree.Allocator(), beta.RelativeIDL());
    TQvFolderNode* twins[2];
    for (TQvFolderNode*& twin : twins) {
        twin = &static_cast<TQvFolderNode&>(f.tree.Items().AddChild(&beta, L"twin"));
        twin->SetNodeInfo(beta.ParentShellFolder(), PidlClone(f.tree.Allocator(), item.Get()), false);
    }

    // Once the updated flags are cleared, each FindUnupdatedChild call hands out the next
    // unupdated twin in order and marks it updated, so the third call finds none.
    beta.ClearUpdatedFlags();
    EXPECT_EQ(beta.FindUnupdatedChild(item.Get()), twins[0]);
    EXPECT_EQ(beta.FindUnupdatedChild(item.Get()), twins[1]);
    EXPECT_EQ(beta.FindUnupdatedChild(item.Get()), nullptr);
    EXPECT_TRUE(twins[0]->NodeInfo().Updated);
    // The second twin is found unwanted after all: the refresh deletes it.
    twins[1]->SetUpdated(false);
    // Only children still not updated are removed; the first twin was marked, so it is the one
    // child left.
    beta.DeleteStaleChildren();
    ASSERT_EQ(beta.Count(), 1);
    EXPECT_EQ(&beta.Child(0), twins[0]);
}

TEST_F(FolderNodeTest, ANewListForAFolderGivesTheWholeSubtreeNewAbsoluteLists) {
    TreeForm f;
    f.tree.SetFolder(fixture.Path(L"Alpha\\Inner1"));
    TQvFolderNode& alpha = *f.Selected().Parent();
    ASSERT_EQ(alpha.Text(), L"Alpha");
    // The folder is renamed on disk first, so that the name parsed in the parent folder below
    // resolves.
    ASSERT_TRUE(MoveFileW(fixture.Path(L"Alpha").c_str(), fixture.Path(L"Renamed").c_str()));

    const ComPtr<IShellFolder> parent = alpha.ParentShellFolder();
    // After the new list is set with true, each child's path lies under Renamed and its level is
    // one deeper than Alpha's.
    alpha.SetNodeInfo(parent, PathToPidl(nullptr, *parent, L"Renamed"), true);
    EXPECT_EQ(alpha.Path(), fixture.Path(L"Renamed"));
    for (int index = 0; index < alpha.Count(); ++index) {
        TQvFolderNode& child = alpha.Child(index);
        EXPECT_EQ(child.Path(), fixture.Path(L"Renamed\\" + child.Text()));
        EXPECT_EQ(child.PidlLevel(), alpha.PidlLevel() + 1);
    }
}

TEST_F(FolderNodeTest, CheckedChangesAreAnnouncedOnce) {
    TreeForm f;
    TQvFolderNode& root = *f.tree.RootNode();
    std::vector<bool> announced;
    f.tree.OnCheckBoxChanged = [&](TComponent&, TQvFolderNode& node, bool state) {
        EXPECT_EQ(&node, &root);
        announced.push_back(state);
    };
    // The root starts unchecked, so setting false announces nothing, and the repeated true is
    // silent too.
    root.SetChecked(false);
    EXPECT_TRUE(announced.empty());
    root.SetChecked(true);
    root.SetChecked(true);
    EXPECT_EQ(announced, std::vector<bool>{true});
    EXPECT_TRUE(root.Checked());
    root.SetChecked(false);
    EXPECT_EQ(announced, (std::vector<bool>{true, false}));
}

}  // namespace
