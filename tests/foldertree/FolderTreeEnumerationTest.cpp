/*
 * Tests how the folder tree fills a node with sub-folders. They cover which items the view types
 * and OnAddFolder let through, how a second opening or UpdateTree refreshes in place while keeping
 * the node objects and the selection, and how zip archives, damaged ones and folders named like
 * them enumerate. Most tests build their folders in a temporary FixtureFolders tree, open them in
 * a TreeForm and compare child texts and node pointers. The last test scripts a FakeShellFolder as
 * the root's shell folder and calls ItemAllowed directly through the FilterTree subclass.
 */
#include <windows.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "core/WinHandles.h"
#include "foldertree/ChildMatchIndex.h"
#include "foldertree/FolderTree.h"
#include "foldertree/FolderTreeFixture.h"
#include "shell/FakeShellFolder.h"
#include "shell/PidlBytes.h"
#include "shell/PidlCopy.h"

namespace {

using Texts = std::vector<std::wstring>;

// Each test gets its own fixture folders, made when the test fixture is built and removed with it.
class FolderTreeEnumerationTest : public ComTest {
protected:
    FixtureFolders fixture;
};

TEST_F(FolderTreeEnumerationTest, OpeningAFolderShowsItsVisibleSubFoldersInTheShellsOrder) {
    TreeForm f;
    f.tree.SetFolder(fixture.Base());
    // The order is the shell's, so backup.zip.old sits between Alpha and Beta; the hidden Secret
    // stays out until qvvtHiddenFolders is set below.
    EXPECT_EQ(TreeForm::ChildTexts(f.Selected()), (Texts{L"Alpha", L"backup.zip.old", L"Beta", L"Only"}));

    // A folder whose attributes claim sub-folders loses its button once
    // opening it finds none.
    TQvFolderNode& beta = *TreeForm::ChildNamed(f.Selected(), L"Beta");
    beta.Expand(false);
    EXPECT_EQ(beta.Count(), 0);
    EXPECT_FALSE(beta.HasChildren());

    // Setting the view types re-enumerates the open selection at once, so Secret appears without
    // another SetFolder.
    f.tree.SetViewTypes(TQvViewTypes{qvvtVirtualFolders, qvvtDesktopFolders, qvvtHiddenFolders});
    EXPECT_EQ(TreeForm::ChildTexts(f.Selected()), (Texts{L"Alpha", L"backup.zip.old", L"Beta", L"Only", L"Secret"}));
}

TEST_F(FolderTreeEnumerationTest, OnAddFolderVetoesFileSystemFolders) {
    std::vector<std::wstring> asked;
    TreeForm f(false, [&](TQvFolderTree& tree) {
        // The handler only ever clears allow, yet the other folders are shown, so the tree hands
        // allow in as true.
        tree.OnAddFolder = [&](TComponent&, const std::wstring& path, TQvAttributes attributes, int, bool& allow) {
            asked.push_back(path);
            EXPECT_TRUE(attributes.Contains(qvatFileSystem));
            if (path == fixture.Path(L"Beta")) allow = false;
        };
    });
    f.tree.SetFolder(fixture.Base());
    EXPECT_EQ(TreeForm::ChildTexts(f.Selected()), (Texts{L"Alpha", L"backup.zip.old", L"Only"}));
    // Alpha was asked about as well, so the event is raised for kept folders and not just for the
    // vetoed one.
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
        // A fresh folder tree for each case, because each case makes Gamma and removes Beta; a
        // second RemoveDirectoryW on the gone Beta would fail the assertion.
        FixtureFolders folders;
        TreeForm f;
        f.tree.SetFolder(folders.Path(L"Alpha\\Inner1"));
        TQvFolderNode* inner = f.tree.Selected();
        TQvFolderNode* alpha = inner->Parent();
        TQvFolderNode& base = *alpha->Parent();
        folders.MakeFolder(L"Gamma");
        // Beta has no contents, so RemoveDirectoryW can delete it, and the refresh must then drop
        // its node.
        ASSERT_TRUE(RemoveDirectoryW(folders.Path(L"Beta").c_str()));

        c.refresh(f.tree, base);
        EXPECT_EQ(TreeForm::ChildTexts(base), (Texts{L"Alpha", L"backup.zip.old", L"Gamma", L"Only"}));
        // Pointer comparisons, not texts: they prove that the found nodes were matched to the new
        // items and kept rather than rebuilt.
        EXPECT_EQ(TreeForm::ChildNamed(base, L"Alpha"), alpha);
        EXPECT_EQ(TreeForm::ChildNamed(*alpha, L"Inner1"), inner);
        // Collapsing base in the first case moves the selection into base, so only the refresh of
        // the whole tree keeps Inner1 selected.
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
    // Copied into its own string now, because after the refresh the node's item bytes differ, as
    // checked below.
    const std::string bytesBefore(FirstItemBytes(alpha->RelativeIDL()));
    fixture.MakeFolder(L"Alpha\\Inner3");
    {
        // FILE_FLAG_BACKUP_SEMANTICS is what lets CreateFileW open a directory, and
        // FILE_WRITE_ATTRIBUTES is enough for SetFileTime.
        const UniqueFileHandle folder(CreateFileW(fixture.Path(L"Alpha").c_str(), FILE_WRITE_ATTRIBUTES,
                                                  FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr, OPEN_EXISTING,
                                                  FILE_FLAG_BACKUP_SEMANTICS, nullptr));
        ASSERT_TRUE(folder);
        // Any fixed time far in the past works; it only has to differ clearly from the stamp taken
        // when Inner3 was made.
        const SYSTEMTIME longAgo{2001, 1, 1, 1, 12, 0, 0, 0};
        FILETIME time;
        SystemTimeToFileTime(&longAgo, &time);
        ASSERT_TRUE(SetFileTime(folder.Get(), nullptr, nullptr, &time));
    }

    f.tree.UpdateTree();
    // The same node survives even though its item bytes changed, so matching a child does not
    // depend on equal bytes.
    EXPECT_EQ(TreeForm::ChildNamed(*alpha->Parent(), L"Alpha"), alpha);
    EXPECT_NE(std::string(FirstItemBytes(alpha->RelativeIDL())), bytesBefore) << "the item's bytes changed";
    EXPECT_EQ(f.tree.Selected(), inner);
    EXPECT_EQ(TreeForm::ChildTexts(*alpha), (Texts{L"Inner1", L"Inner2", L"Inner3"}));
}

TEST_F(FolderTreeEnumerationTest, WithoutUpdateOnExpandOnlyTheFirstOpeningEnumerates) {
    // With UpdateOnExpand off, any opening after the first reuses the children the node already
    // has.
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
    // A root given by path, with the PIDL root turned off, roots the tree at the archive itself.
    TreeForm zip(false, [&](TQvFolderTree& tree) {
        tree.SetRootPath(archive);
        tree.SetRootUsePIDL(false);
    });
    TQvFolderNode& root = *zip.tree.RootNode();
    EXPECT_EQ(zip.tree.RootPath(), archive);
    // The order other, top is not the archive's entry order, in which top's file is written first.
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

    // A folder whose name only contains ".zip" is reached as a plain folder, and its node is not
    // marked as a zip folder.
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
    // The root node exists although its archive cannot be read; it has no children and no button,
    // and a refresh adds none.
    ASSERT_NE(f.tree.RootNode(), nullptr);
    EXPECT_EQ(f.tree.RootNode()->Count(), 0);
    EXPECT_FALSE(f.tree.RootNode()->HasChildren());
    f.tree.UpdateTree();
    EXPECT_EQ(f.tree.RootNode()->Count(), 0);
}

// A tree whose filter a test can ask directly.
class FilterTree : public TQvFolderTree {
public:
    using TQvFolderTree::ItemAllowed;
    using TQvFolderTree::TQvFolderTree;
};

TEST_F(FolderTreeEnumerationTest, TheViewTypesDecideWhichItemsAreShown) {
    // The items' parsing names come from a scripted folder, which stands in
    // for the desktop at the root and for a folder below it.
    FakeShellFolder folder;
    // The fake reads parsingName on every GetDisplayNameOf call, so each case sets what the tree
    // sees as the item's parsing name just by assigning it first.
    std::wstring parsingName;
    folder.OnGetDisplayNameOf = [&](SHGDNF, STRRET* name) -> HRESULT {
        // The size includes the terminator: a 5-character name takes 12 bytes with the 2-byte
        // wchar_t of Windows.
        const std::size_t bytes = (parsingName.size() + 1) * sizeof(wchar_t);
        name->uType = STRRET_WSTR;
        // CoTaskMemAlloc, because the caller of a STRRET_WSTR frees pOleStr with CoTaskMemFree.
        name->pOleStr = static_cast<LPWSTR>(CoTaskMemAlloc(bytes));
        if (!name->pOleStr) return E_OUTOFMEMORY;
        std::memcpy(name->pOleStr, parsingName.c_str(), bytes);
        return S_OK;
    };
    // Built by hand instead of through TreeForm, because the test needs the FilterTree subclass to
    // reach ItemAllowed.
    TForm form(nullptr);
    auto& tree = TComponent::MakeOwned<FilterTree>(form);
    tree.SetParent(&form);
    tree.SetRootPIDL(qvpdDesktop);
    form.HandleNeeded();
    Settle();
    TQvFolderNode& root = *tree.RootNode();
    // The root's shell folder becomes the fake, with a clone of the root's own item id list, so
    // names asked of the root come from parsingName.
    root.SetNodeInfo(ComPtr<IShellFolder>::CopyFrom(&folder), PidlClone(tree.Allocator(), root.RelativeIDL()), false);
    ASSERT_EQ(root.ShellFolder().Get(), &folder);
    // The root itself, or a node below it in the same folder, made anew
    // after each change of the view types, whose refresh takes it away.
    const auto parentAt = [&](bool atRoot) -> TQvFolderNode& {
        if (atRoot) return root;
        // It shares the root's shell folder and id list, so its position is all that separates the
        // cases "a plain folder on the desktop" and "below it".
        auto& below = static_cast<TQvFolderNode&>(tree.Items().AddChild(&root, L"below"));
        below.SetNodeInfo(ComPtr<IShellFolder>::CopyFrom(&folder), PidlClone(tree.Allocator(), root.RelativeIDL()),
                          false);
        return below;
    };
    // The same one-byte item serves every case, so the outcomes come from the other arguments and
    // the scripted parsing name.
    PidlBytes itemBytes = ListBytes({ItemBytes({'x'})});
    std::vector<std::wstring> added;
    tree.OnAddFolder = [&](TComponent&, const std::wstring& path, TQvAttributes, int, bool& allow) {
        added.push_back(path);
        allow = path.find(L"vetoed") == std::wstring::npos;
    };

    constexpr SFGAOF FileSystemFolder = SFGAO_FILESYSTEM | SFGAO_FOLDER;
    // Two class ids that the rules tell apart: the first is shown only with qvvtCloudFolders, the
    // second only with qvvtOtherSystemFolders.
    constexpr CLSID Cloud = {0x018D5C66, 0x4533, 0x4307, {0x9B, 0x53, 0x22, 0x4D, 0xE2, 0xED, 0x1F, 0xE6}};
    constexpr CLSID ControlPanel = {0x21EC2020, 0x3AEA, 0x1069, {0xA2, 0xDD, 0x08, 0x00, 0x2B, 0x30, 0x30, 0x9D}};
    const std::wstring existing = fixture.Path(L"Alpha");
    const std::wstring missing = fixture.Path(L"Gone");
    // An empty set; a case whose `with` is empty must be shown under any view types.
    const TQvViewTypes none{};
    struct Case {
        const char* name;
        bool atRoot;
        SFGAOF attributes;
        int id;
        std::optional<CLSID> classId;
        std::wstring path;
        TQvViewTypes without;
        TQvViewTypes with;
    };
    const TQvViewTypes everything{qvvtVirtualFolders,       qvvtHiddenFolders,  qvvtKnownNetworkDrives,
                                  qvvtUnknownNetworkDrives, qvvtDesktopFolders, qvvtZipFiles,
                                  qvvtCloudFolders,         qvvtDevices,        qvvtOtherSystemFolders};
    // The two network-drive cases differ only in whether the path exists, and each case's
    // `without` is the other kind of drive, so existence alone picks the member.
    const std::vector<Case> cases = {
        {"a virtual folder",
         false,
         SFGAO_FOLDER,
         -1,
         {},
         L"::{645FF040-5081-101B-9F08-00AA002F954E}",
         none,
         {qvvtVirtualFolders}},
        {"a file-system ancestor is no virtual folder", false, SFGAO_FILESYSANCESTOR, -1, {}, L"::{x}", none, none},
        {"a portable device", false, SFGAO_FOLDER, -1, {}, L"\\\\?\\usb#vid_0001#pid_0002", none, {qvvtDevices}},
        {"a known network drive",
         false,
         FileSystemFolder,
         9,
         CLSID_NULL,
         existing,
         {qvvtUnknownNetworkDrives},
         {qvvtKnownNetworkDrives}},
        {"an unknown network drive",
         false,
         FileSystemFolder,
         9,
         CLSID_NULL,
         missing,
         {qvvtKnownNetworkDrives},
         {qvvtUnknownNetworkDrives}},
        {"the cloud folder",
         false,
         SFGAO_FOLDER | SFGAO_FILESYSANCESTOR,
         3,
         Cloud,
         L"::{cloud}",
         none,
         {qvvtCloudFolders}},
        {"another system folder",
         false,
         SFGAO_FOLDER | SFGAO_FILESYSANCESTOR,
         3,
         ControlPanel,
         L"::{panel}",
         none,
         {qvvtOtherSystemFolders}},
        {"a plain folder on the desktop",
         true,
         FileSystemFolder,
         3,
         CLSID_NULL,
         existing,
         none,
         {qvvtOtherSystemFolders}},
        {"a plain folder below it", false, FileSystemFolder, 3, CLSID_NULL, existing, none, none},
        {"a zip archive", false, FileSystemFolder, 3, CLSID_NULL, fixture.Path(L"archive.ZIP"), none, {qvvtZipFiles}},
        {"a folder named like an archive", false, FileSystemFolder, 3, CLSID_NULL, fixture.Path(L"backup.zip.old"),
         none, none},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        parsingName = c.path;
        // An empty optional becomes a null class id, while the CLSID_NULL cases pass a pointer to
        // a null id.
        const CLSID* classId = c.classId ? &*c.classId : nullptr;
        // Shown with the member that lets it be, refused without it.
        for (const bool withMember : {false, true}) {
            tree.SetViewTypes(withMember ? c.with : c.without);
            // For example, "a zip archive" expects false, then true, whereas "a plain folder below
            // it", whose `with` is empty, expects true both times.
            const bool shown = c.with == none || withMember;
            EXPECT_EQ(tree.ItemAllowed(parentAt(c.atRoot), AsList(itemBytes), c.attributes, c.id, classId), shown)
                << (withMember ? "with its member" : "without its member");
        }
        tree.SetViewTypes(everything);
        // With every member set, no case is refused.
        EXPECT_TRUE(tree.ItemAllowed(parentAt(c.atRoot), AsList(itemBytes), c.attributes, c.id, classId));
    }

    // OnAddFolder is asked about file-system items only, after the rules.
    added.clear();
    TQvFolderNode& below = parentAt(false);
    parsingName = fixture.Path(L"vetoed");
    // A file-system item that passes the rules is refused by OnAddFolder's veto.
    EXPECT_FALSE(tree.ItemAllowed(below, AsList(itemBytes), FileSystemFolder, 3, nullptr));
    parsingName = L"::{vetoed}";
    // A parsing name starting with "::" marks a virtual item; it is shown without asking
    // OnAddFolder, so added holds only one path.
    EXPECT_TRUE(tree.ItemAllowed(below, AsList(itemBytes), SFGAO_FOLDER, -1, nullptr));
    EXPECT_EQ(added, std::vector<std::wstring>{fixture.Path(L"vetoed")});
}

}  // namespace
