#include <windows.h>
// After windows.h, whose types it uses.
#include <dbt.h>

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "foldertree/FolderTree.h"
#include "foldertree/FolderTreeFixture.h"
#include "shell/FakeShellFolder.h"

namespace {

using Texts = std::vector<std::wstring>;

class FolderTreeDeviceTest : public ComTest {
protected:
    FixtureFolders fixture;
};

DWORD DriveBit(wchar_t letter) { return 1u << (letter - L'A'); }

// Sends the tree's hidden window a volume broadcast as the system does.
LRESULT SendVolumeChange(TQvFolderTree& tree, WPARAM event, DWORD unitMask) {
    DEV_BROADCAST_VOLUME volume{};
    volume.dbcv_size = sizeof volume;
    volume.dbcv_devicetype = DBT_DEVTYP_VOLUME;
    volume.dbcv_unitmask = unitMask;
    return SendMessageW(tree.DeviceChangeHandle(), WM_DEVICECHANGE, event, reinterpret_cast<LPARAM>(&volume));
}

// The node of drive C: below `node`, searched through the open nodes.
TQvFolderNode* DriveCNode(TQvFolderNode& node) {
    for (int index = 0; index < node.Count(); ++index) {
        TQvFolderNode& child = node.Child(index);
        if (child.Path() == L"C:\\") return &child;
        if (child.Expanded()) {
            if (TQvFolderNode* found = DriveCNode(child)) return found;
        }
    }
    return nullptr;
}

// A removed medium takes the drive node's folders with it but leaves its
// button; a new one makes the drive openable again, even where openings do
// not enumerate again by themselves.
TEST_F(FolderTreeDeviceTest, RemovalAndArrivalOfTheVolumeOfADriveNode) {
    for (const TPidl root : {qvpdDrives, qvpdDesktop}) {
        SCOPED_TRACE(static_cast<int>(root));
        TreeForm f(false, [&](TQvFolderTree& tree) { tree.SetRootPIDL(root); });
        f.tree.SetUpdateOnExpand(false);
        f.tree.SetFolder(fixture.Base());
        TQvFolderNode* drive = DriveCNode(*f.tree.RootNode());
        ASSERT_NE(drive, nullptr);
        ASSERT_GT(drive->Count(), 0);
        const std::wstring text = drive->Text();

        EXPECT_EQ(SendVolumeChange(f.tree, DBT_DEVICEREMOVECOMPLETE, DriveBit(L'C')), TRUE);
        EXPECT_EQ(drive->Count(), 0);
        EXPECT_TRUE(drive->HasChildren());
        EXPECT_EQ(drive->Text(), text);

        EXPECT_EQ(SendVolumeChange(f.tree, DBT_DEVICEARRIVAL, DriveBit(L'C')), TRUE);
        EXPECT_TRUE(drive->HasChildren());
        EXPECT_EQ(drive->Text(), text);
        drive->Expand(false);
        EXPECT_GT(drive->Count(), 0);
        TQvFolderNode* base = f.tree.PathToNode(fixture.Base());
        ASSERT_NE(base, nullptr);
        EXPECT_EQ(base->Path(), fixture.Base());
    }
}

// A broadcast that arrives while a folder below the drive is being filled
// (inside a shell error box's message loop, say) would free the node being
// filled: it waits for the refresh to end, then takes effect.
TEST_F(FolderTreeDeviceTest, ARemovalDuringARefreshBelowTheDriveWaitsForTheRefresh) {
    TreeForm f;
    f.tree.SetFolder(fixture.Base());
    TQvFolderNode& base = f.Selected();
    TQvFolderNode* drive = DriveCNode(*f.tree.RootNode());
    ASSERT_NE(drive, nullptr);
    int childrenWhileFilling = -1;
    f.tree.OnAddFolder = [&](TComponent&, const std::wstring& path, TQvAttributes, int, bool&) {
        if (childrenWhileFilling >= 0 || path.rfind(fixture.Base() + L"\\", 0) != 0) return;
        SendVolumeChange(f.tree, DBT_DEVICEREMOVECOMPLETE, DriveBit(L'C'));
        childrenWhileFilling = drive->Count();
    };
    f.tree.RefreshNode(&base, false);
    EXPECT_GT(childrenWhileFilling, 0);
    EXPECT_EQ(TreeForm::ChildTexts(base), (Texts{L"Alpha", L"backup.zip.old", L"Beta", L"Only"}));

    EXPECT_TRUE(PumpMessagesUntil([&] { return drive->Count() == 0; }, 2000));
    EXPECT_TRUE(drive->HasChildren());
}

// The shell may ask or report in a window of its own while it renames; a
// broadcast served by that window's message loop waits for the rename, whose
// node it would otherwise free under the call.
TEST_F(FolderTreeDeviceTest, ARemovalDuringARenameBelowTheDriveWaitsForTheRename) {
    FakeShellFolder renaming;
    TreeForm f;
    f.tree.SetFolder(fixture.Base());
    TQvFolderNode& alpha = *TreeForm::ChildNamed(f.Selected(), L"Alpha");
    TQvFolderNode* drive = DriveCNode(*f.tree.RootNode());
    ASSERT_NE(drive, nullptr);
    const ComPtr<IShellFolder> real = alpha.ParentShellFolder();
    int childrenDuringRename = -1;
    renaming.OnSetNameOf = [&](HWND owner, PCUITEMID_CHILD item, LPCWSTR name, SHGDNF flags, PITEMID_CHILD* renamed) {
        SendVolumeChange(f.tree, DBT_DEVICEREMOVECOMPLETE, DriveBit(L'C'));
        childrenDuringRename = drive->Count();
        return real->SetNameOf(owner, item, name, flags, renamed);
    };
    renaming.OnCompareIDs = [&](LPARAM column, PCUIDLIST_RELATIVE a, PCUIDLIST_RELATIVE b) {
        return real->CompareIDs(column, a, b);
    };
    alpha.SetNodeInfo(ComPtr<IShellFolder>::CopyFrom(&renaming), UniquePidl(), false);

    EXPECT_TRUE(alpha.SetDisplayName(L"Renamed"));
    EXPECT_GT(childrenDuringRename, 0);
    EXPECT_EQ(alpha.Path(), fixture.Path(L"Renamed"));
    EXPECT_EQ(GetFileAttributesW(fixture.Path(L"Renamed").c_str()) & FILE_ATTRIBUTE_DIRECTORY,
              DWORD{FILE_ATTRIBUTE_DIRECTORY});

    EXPECT_TRUE(PumpMessagesUntil([&] { return drive->Count() == 0; }, 2000));
    EXPECT_EQ(renaming.References(), 1u);
}

// A letter without a node adds none, and no other drive is touched.
TEST_F(FolderTreeDeviceTest, AVolumeWhoseLetterHasNoNodeChangesNothing) {
    TreeForm f;
    f.tree.SetFolder(fixture.Base());
    TQvFolderNode& root = *f.tree.RootNode();
    const Texts before = TreeForm::ChildTexts(root);
    const int driveChildren = DriveCNode(root)->Count();
    for (const WPARAM event : {DBT_DEVICEARRIVAL, DBT_DEVICEREMOVECOMPLETE}) {
        SendVolumeChange(f.tree, event, DriveBit(L'Q'));
        EXPECT_EQ(TreeForm::ChildTexts(root), before);
        EXPECT_EQ(DriveCNode(root)->Count(), driveChildren);
        EXPECT_EQ(f.tree.Selected()->Path(), fixture.Base());
    }
}

// Any other device, or a header too short for a volume's, makes the drives
// folder enumerate its drives again, and touches no drive's folders.
TEST_F(FolderTreeDeviceTest, OtherDevicesRefreshTheDrivesFolder) {
    int enumerated = 0;
    TreeForm f(false, [&](TQvFolderTree& tree) {
        tree.OnAddFolder = [&](TComponent&, const std::wstring&, TQvAttributes, int, bool&) { ++enumerated; };
    });
    f.tree.SetFolder(fixture.Base());
    TQvFolderNode& drives = *f.tree.RootNode();
    TQvFolderNode& drive = *DriveCNode(drives);
    const int driveChildren = drive.Count();

    DEV_BROADCAST_HDR port{};
    port.dbch_size = sizeof port;
    port.dbch_devicetype = DBT_DEVTYP_PORT;
    DEV_BROADCAST_HDR shortVolume = port;
    shortVolume.dbch_devicetype = DBT_DEVTYP_VOLUME;
    for (const DEV_BROADCAST_HDR* header : {&port, &shortVolume}) {
        enumerated = 0;
        EXPECT_EQ(SendMessageW(f.tree.DeviceChangeHandle(), WM_DEVICECHANGE, DBT_DEVICEREMOVECOMPLETE,
                               reinterpret_cast<LPARAM>(header)),
                  TRUE);
        EXPECT_GT(enumerated, 0);
        EXPECT_EQ(DriveCNode(drives), &drive);
        EXPECT_EQ(drive.Count(), driveChildren);
    }
}

// A tree rooted at a drive enumerates its root again for that drive's
// letter only.
TEST_F(FolderTreeDeviceTest, ATreeRootedAtADriveRefreshesForItsOwnLetter) {
    int enumerated = 0;
    TreeForm f(false, [&](TQvFolderTree& tree) {
        tree.SetRootUsePIDL(false);
        tree.SetRootPath(L"C:\\");
        tree.OnAddFolder = [&](TComponent&, const std::wstring&, TQvAttributes, int, bool&) { ++enumerated; };
    });
    ASSERT_EQ(f.tree.RootNode()->Path(), L"C:\\");
    const struct {
        WPARAM event;
        DWORD mask;
        bool refreshed;
    } cases[] = {
        {DBT_DEVICEARRIVAL, DriveBit(L'C'), true},
        {DBT_DEVICEREMOVECOMPLETE, DriveBit(L'C') | DriveBit(L'Q'), true},
        {DBT_DEVICEARRIVAL, DriveBit(L'Z'), false},
        {DBT_DEVICEREMOVECOMPLETE, DriveBit(L'D'), false},
    };
    for (const auto& entry : cases) {
        SCOPED_TRACE(testing::Message() << "event " << entry.event << " mask " << entry.mask);
        enumerated = 0;
        const bool showErrors = f.tree.ShowErrors();
        EXPECT_EQ(SendVolumeChange(f.tree, entry.event, entry.mask), TRUE);
        EXPECT_EQ(enumerated > 0, entry.refreshed);
        EXPECT_EQ(f.tree.ShowErrors(), showErrors);
        EXPECT_EQ(f.tree.RootNode()->Path(), L"C:\\");
    }
}

TEST_F(FolderTreeDeviceTest, ATreeWithoutRootIgnoresBroadcasts) {
    TreeForm f(false, [&](TQvFolderTree& tree) { tree.SetRootPIDL(qvpdNone); });
    ASSERT_EQ(f.tree.RootNode(), nullptr);
    EXPECT_EQ(SendVolumeChange(f.tree, DBT_DEVICEARRIVAL, DriveBit(L'C')), TRUE);
    EXPECT_EQ(f.tree.Items().Count(), 0);
}

}  // namespace
