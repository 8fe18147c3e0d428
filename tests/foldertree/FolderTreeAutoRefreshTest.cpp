#include <windows.h>

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "foldertree/FolderTree.h"
#include "foldertree/FolderTreeFixture.h"

namespace {

using Texts = std::vector<std::wstring>;

// Changes on disk reach the tree through a worker thread and the
// synchronisation with this thread: give them this long.
constexpr DWORD kBoundedWaitMs = 5000;

class FolderTreeAutoRefreshTest : public ComTest {
protected:
    // A tree with AutoRefresh on, opened at the fixture's base folder; the
    // monitors are given a moment to start watching.
    void OpenBase(TreeForm& f) {
        f.tree.SetAutoRefresh(true);
        f.tree.SetFolder(fixture.Base());
        PumpMessagesUntil([] { return false; }, 200);
    }

    FixtureFolders fixture;
};

bool WaitFor(const std::function<bool()>& done) { return PumpMessagesUntil(done, kBoundedWaitMs); }

TEST_F(FolderTreeAutoRefreshTest, ChangesInAnOpenFolderAreShownWithinABoundedWait) {
    const struct {
        const char* change;
        std::function<bool(const FixtureFolders&)> act;
        Texts expected;
    } cases[] = {
        {"created", [](const FixtureFolders& x) { return CreateDirectoryW(x.Path(L"Gamma").c_str(), nullptr) != 0; },
         Texts{L"Alpha", L"backup.zip.old", L"Beta", L"Gamma", L"Only"}},
        {"renamed",
         [](const FixtureFolders& x) { return MoveFileW(x.Path(L"Beta").c_str(), x.Path(L"Delta").c_str()) != 0; },
         Texts{L"Alpha", L"backup.zip.old", L"Delta", L"Only"}},
        {"deleted", [](const FixtureFolders& x) { return RemoveDirectoryW(x.Path(L"Beta").c_str()) != 0; },
         Texts{L"Alpha", L"backup.zip.old", L"Only"}},
    };
    for (const auto& entry : cases) {
        SCOPED_TRACE(entry.change);
        FixtureFolders folders;
        TreeForm f;
        f.tree.SetAutoRefresh(true);
        f.tree.SetFolder(folders.Base());
        PumpMessagesUntil([] { return false; }, 200);
        TQvFolderNode& base = f.Selected();
        TQvFolderNode* alpha = TreeForm::ChildNamed(base, L"Alpha");
        ASSERT_TRUE(entry.act(folders));
        EXPECT_TRUE(WaitFor([&] { return TreeForm::ChildTexts(base) == entry.expected; }))
            << "shown: " << ::testing::PrintToString(TreeForm::ChildTexts(base));
        // Refreshed in place: the other nodes stay, and so does the selection.
        EXPECT_EQ(TreeForm::ChildNamed(base, L"Alpha"), alpha);
        EXPECT_EQ(f.tree.Selected(), &base);
    }
}

// Monitors watch by path: after a rename they watch the new paths, of the
// renamed folder and of the open folders below it, and see every change.
TEST_F(FolderTreeAutoRefreshTest, ARenamedFolderAndItsOpenSubtreeAreWatchedUnderTheNewPaths) {
    TreeForm f;
    OpenBase(f);
    TQvFolderNode& base = f.Selected();
    TQvFolderNode& alpha = *TreeForm::ChildNamed(base, L"Alpha");
    alpha.Expand(false);
    TQvFolderNode& inner = *TreeForm::ChildNamed(alpha, L"Inner1");
    inner.Expand(false);
    PumpMessagesUntil([] { return false; }, 200);

    ASSERT_TRUE(alpha.SetDisplayName(L"Renamed"));
    ASSERT_NE(alpha.MonitorThread(), nullptr);
    ASSERT_NE(inner.MonitorThread(), nullptr);
    EXPECT_EQ(alpha.MonitorThread()->Path(), fixture.Path(L"Renamed"));
    EXPECT_EQ(inner.MonitorThread()->Path(), fixture.Path(L"Renamed\\Inner1"));
    PumpMessagesUntil([] { return false; }, 200);

    for (const std::wstring name : {L"New1", L"New2"}) {
        SCOPED_TRACE(testing::PrintToString(name));
        ASSERT_TRUE(CreateDirectoryW(fixture.Path(L"Renamed\\" + name).c_str(), nullptr));
        EXPECT_TRUE(WaitFor([&] { return TreeForm::ChildNamed(alpha, name) != nullptr; }))
            << "shown: " << ::testing::PrintToString(TreeForm::ChildTexts(alpha));
    }
    ASSERT_TRUE(CreateDirectoryW(fixture.Path(L"Renamed\\Inner1\\Deep").c_str(), nullptr));
    EXPECT_TRUE(WaitFor([&] { return inner.HasChildren(); }));
    EXPECT_FALSE(alpha.MonitorThread()->Invalid());
    EXPECT_EQ(TreeForm::ChildNamed(base, L"Renamed"), &alpha);
}

TEST_F(FolderTreeAutoRefreshTest, WithAutoRefreshOffANewFolderWaitsForTheNextEnumeration) {
    TreeForm f;
    f.tree.SetFolder(fixture.Base());
    TQvFolderNode& base = f.Selected();
    EXPECT_FALSE(base.HasMonitorThread());
    fixture.MakeFolder(L"Gamma");
    PumpMessagesUntil([] { return false; }, 500);
    EXPECT_EQ(TreeForm::ChildNamed(base, L"Gamma"), nullptr);
    f.tree.UpdateTree();
    EXPECT_NE(TreeForm::ChildNamed(base, L"Gamma"), nullptr);
}

// Switching it off leaves the monitors running, but what they report is
// ignored; switched on again, the refresh of every open folder catches up.
TEST_F(FolderTreeAutoRefreshTest, SwitchedOffTheMonitorsStayButTheirReportsAreIgnored) {
    TreeForm f;
    OpenBase(f);
    TQvFolderNode& base = f.Selected();
    f.tree.SetAutoRefresh(false);
    EXPECT_NE(base.MonitorThread(), nullptr);
    fixture.MakeFolder(L"Gamma");
    PumpMessagesUntil([] { return false; }, 500);
    EXPECT_EQ(TreeForm::ChildNamed(base, L"Gamma"), nullptr);
    f.tree.SetAutoRefresh(true);
    EXPECT_NE(TreeForm::ChildNamed(base, L"Gamma"), nullptr);
}

TEST_F(FolderTreeAutoRefreshTest, AFolderWithoutSubFoldersGetsItsButtonWhenOneAppears) {
    TreeForm f;
    OpenBase(f);
    TQvFolderNode& base = f.Selected();
    TQvFolderNode& beta = *TreeForm::ChildNamed(base, L"Beta");
    // Opened and found empty, it loses its button and is watched itself.
    beta.Expand(false);
    ASSERT_FALSE(beta.HasChildren());
    PumpMessagesUntil([] { return false; }, 200);

    fixture.MakeFolder(L"Beta\\Sub");
    EXPECT_TRUE(WaitFor([&] { return beta.HasChildren(); }));
    EXPECT_EQ(TreeForm::ChildTexts(beta), Texts{L"Sub"});
}

TEST_F(FolderTreeAutoRefreshTest, CollapsingStopsTheMonitorsBelowButNotItsOwn) {
    TreeForm f;
    OpenBase(f);
    TQvFolderNode& base = f.Selected();
    TQvFolderNode& alpha = *TreeForm::ChildNamed(base, L"Alpha");
    alpha.Expand(false);
    TQvFolderNode& inner = *TreeForm::ChildNamed(alpha, L"Inner1");
    inner.Expand(false);
    ASSERT_NE(base.MonitorThread(), nullptr);
    ASSERT_NE(alpha.MonitorThread(), nullptr);
    ASSERT_NE(inner.MonitorThread(), nullptr);

    base.Collapse(false);
    EXPECT_NE(base.MonitorThread(), nullptr);
    for (TQvFolderNode* node : {&alpha, &inner}) {
        SCOPED_TRACE(::testing::PrintToString(node->Text()));
        EXPECT_FALSE(node->HasMonitorThread());
        EXPECT_EQ(node->MonitorThread(), nullptr);
    }
    // The stopped ones see nothing more; the closed folder still does.
    fixture.MakeFolder(L"Alpha\\Inner3");
    fixture.MakeFolder(L"Gamma");
    EXPECT_TRUE(WaitFor([&] { return TreeForm::ChildNamed(base, L"Gamma") != nullptr; }));
    PumpMessagesUntil([] { return false; }, 300);
    EXPECT_EQ(TreeForm::ChildNamed(alpha, L"Inner3"), nullptr);

    // Opened again, it shows the folder that stayed open inside it as it is
    // now, and watches it again.
    base.Expand(false);
    ASSERT_TRUE(alpha.Expanded());
    EXPECT_NE(TreeForm::ChildNamed(alpha, L"Inner3"), nullptr);
    EXPECT_NE(alpha.MonitorThread(), nullptr);
}

TEST_F(FolderTreeAutoRefreshTest, NodesWithoutAPathAreNotWatched) {
    TreeForm f;
    f.tree.SetAutoRefresh(true);
    // The root is the drives folder, which has no file-system path.
    TQvFolderNode& root = *f.tree.RootNode();
    EXPECT_TRUE(root.HasMonitorThread());
    EXPECT_EQ(root.MonitorThread(), nullptr);
}

// The shell shows no error windows during a refresh nobody asked for.
TEST_F(FolderTreeAutoRefreshTest, TheAutomaticRefreshRunsWithoutAnOwnerWindow) {
    std::vector<HWND> ownerDuringRefresh;
    TreeForm f;
    OpenBase(f);
    const HWND owner = f.tree.ShellOwnerWindow();
    ASSERT_NE(owner, nullptr);
    f.tree.OnAddFolder = [&](TComponent&, const std::wstring&, TQvAttributes, int, bool&) {
        ownerDuringRefresh.push_back(f.tree.ShellOwnerWindow());
    };
    fixture.MakeFolder(L"Gamma");
    EXPECT_TRUE(WaitFor([&] { return TreeForm::ChildNamed(f.Selected(), L"Gamma") != nullptr; }));
    ASSERT_FALSE(ownerDuringRefresh.empty());
    EXPECT_EQ(ownerDuringRefresh.front(), nullptr);
    EXPECT_EQ(f.tree.ShellOwnerWindow(), owner);
}

}  // namespace
