/*
 * Checks the folder tree for leaked resources and for recovery from a folder that vanished after
 * it was listed. The first test warms up with twenty open-and-close cycles and takes a baseline of
 * open handles, GDI and USER objects and live heap blocks. It then runs a thousand more cycles and
 * expects every counter to be unchanged and Alpha to still be the same node with its two children.
 * The second test collects reported exceptions through a temporary handler, deletes Beta behind
 * the tree's back and selects it. It expects exactly one report while the tree keeps working, and
 * restores the previous handler afterwards.
 */
#include <windows.h>

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "foldertree/FolderTree.h"
#include "foldertree/FolderTreeFixture.h"
#include "shell/LiveAllocations.h"
#include "shell/ProcessCounters.h"
#include "ui/ExceptionHandling.h"

namespace {

class FolderTreeReliabilityTest : public ComTest {};

// Each member is read by its default initializer when a Counters is made, so two instances taken
// around a workload can be compared field by field.
struct Counters {
    int handles = OpenHandleCount();
    DWORD gdiObjects = GetGuiResources(GetCurrentProcess(), GR_GDIOBJECTS);
    DWORD userObjects = GetGuiResources(GetCurrentProcess(), GR_USEROBJECTS);
    long blocks = LiveAllocations();
};

TEST_F(FolderTreeReliabilityTest, AThousandOpeningsAndClosingsLeaveNothingBehind) {
    FixtureFolders fixture;
    TreeForm f;
    f.tree.SetFolder(fixture.Base());
    TQvFolderNode& base = f.Selected();
    TQvFolderNode& alpha = *TreeForm::ChildNamed(base, L"Alpha");
    // Each opening enumerates the folder again and refreshes its nodes in place.
    const auto cycle = [&] { OpenAndCloseTwoLevels(base, alpha); };
    // The warm-up lets allocations made only on first use happen before the baseline, so they are
    // not counted as leaks.
    for (int i = 0; i < 20; ++i) cycle();
    Settle();
    const Counters before;
    // A count of zero would mean the counter itself failed, which would make the equality checks
    // below prove nothing.
    ASSERT_GT(before.handles, 0);

    for (int i = 0; i < 1000; ++i) cycle();
    Settle();
    const Counters after;
    EXPECT_EQ(after.handles, before.handles);
    EXPECT_EQ(after.gdiObjects, before.gdiObjects);
    EXPECT_EQ(after.userObjects, before.userObjects);
    EXPECT_EQ(after.blocks, before.blocks);
    // Refreshing in place means Alpha is the very same node object after all 1020 cycles, not a
    // rebuilt one.
    EXPECT_EQ(TreeForm::ChildNamed(base, L"Alpha"), &alpha);
    EXPECT_EQ(alpha.Count(), 2);
}

// A folder deleted after the tree listed it: selecting it makes the list
// refuse the push, which is reported once, and the tree goes on.
TEST_F(FolderTreeReliabilityTest, AFolderTheListRejectsIsReportedOnceAndTheTreeStaysUsable) {
    FixtureFolders fixture;
    std::vector<std::wstring> reported;
    // The handler in place is kept so that it can be put back once the form is gone.
    const TExceptionHandler previous =
        SetExceptionHandler([&](const std::exception_ptr& error) { reported.push_back(ExceptionMessage(error)); });
    {
        // The inner scope destroys the form before the old handler returns, so anything reported
        // during teardown still lands in reported. With true the form carries an attached file
        // list, and that list is what refuses Beta.
        TreeForm f(true);
        f.tree.SetFolder(fixture.Base());
        TQvFolderNode* beta = TreeForm::ChildNamed(f.Selected(), L"Beta");
        ASSERT_TRUE(RemoveDirectoryW(fixture.Path(L"Beta").c_str()));
        // As a click selects it.
        f.tree.SetSelected(beta);
        EXPECT_EQ(reported, std::vector<std::wstring>{L"Invalid Folder: " + fixture.Path(L"Beta")});
        // The tree keeps Beta selected while the list stays on the base folder it showed before.
        EXPECT_EQ(f.tree.Selected(), beta);
        EXPECT_EQ(f.list->Folder(), fixture.Base());

        f.tree.SetFolder(fixture.Path(L"Alpha"));
        EXPECT_EQ(f.list->Folder(), fixture.Path(L"Alpha"));
        // Enumerating again drops the vanished Beta from the tree without a second report, as the
        // size check below shows.
        f.tree.UpdateTree();
        EXPECT_EQ(TreeForm::ChildNamed(*f.tree.Selected()->Parent(), L"Beta"), nullptr);
        EXPECT_EQ(reported.size(), 1u);
    }
    SetExceptionHandler(previous);
}

}  // namespace
