#include <windows.h>

#include <gtest/gtest.h>

#include <functional>
#include <optional>
#include <string>

#include "foldertree/FolderTree.h"
#include "foldertree/FolderTreeFixture.h"
#include "shell/LiveAllocations.h"
#include "shell/ProcessCounters.h"

namespace {

// The fixtures live in a temporary folder of this test's own. The tree opens
// and watches every folder on the way to them, and in the shared temporary
// folder the tests running beside this one make and remove folders: its
// nodes, and so the counts, would come and go with them.
class FolderTreeAutoRefreshReliabilityTest : public ComTest {
protected:
    FolderTreeAutoRefreshReliabilityTest()
        : fTemp(L"C:\\chromadex-reliability-" + std::to_wstring(GetCurrentProcessId())) {
        CreateDirectoryW(fTemp.c_str(), nullptr);
        SetEnvironmentVariableW(L"TMP", fTemp.c_str());
        SetEnvironmentVariableW(L"TEMP", fTemp.c_str());
    }
    ~FolderTreeAutoRefreshReliabilityTest() override { RemoveDirectoryW(fTemp.c_str()); }

private:
    std::wstring fTemp;
};

struct Counters {
    int handles = OpenHandleCount();
    int threads = LiveThreadCount();
    long blocks = LiveAllocations();
};

// Stopped monitors end on their own time: wait until the threads are back.
bool ThreadsBackTo(int threads) {
    return PumpMessagesUntil([&] { return LiveThreadCount() <= threads; }, 10000);
}

// The counters once the work that is still ending has ended: monitors that
// were stopped end on their own time, and one that was just started makes
// its buffers after it runs. The counters must stay the same for a quiet
// while; nothing when they never settle. A leak settles too, only higher.
std::optional<Counters> SettledCounters() {
    constexpr DWORD kQuietMs = 500;
    Counters last;
    DWORD since = GetTickCount();
    const bool settled = PumpMessagesUntil(
        [&] {
            const Counters now;
            if (now.handles != last.handles || now.threads != last.threads || now.blocks != last.blocks) {
                last = now;
                since = GetTickCount();
            }
            return GetTickCount() - since >= kQuietMs;
        },
        10000);
    if (!settled) return std::nullopt;
    return last;
}

TEST_F(FolderTreeAutoRefreshReliabilityTest, AThousandOpeningsAndClosingsLeaveNoThreadsOrHandles) {
    FixtureFolders fixture;
    TreeForm f;
    f.tree.SetAutoRefresh(true);
    f.tree.SetFolder(fixture.Base());
    TQvFolderNode& base = f.Selected();
    TQvFolderNode& alpha = *TreeForm::ChildNamed(base, L"Alpha");
    // Each closing stops the monitors below; each opening starts them again.
    const auto cycle = [&] { OpenAndCloseTwoLevels(base, alpha); };
    for (int i = 0; i < 20; ++i) cycle();
    const std::optional<Counters> before = SettledCounters();
    ASSERT_TRUE(before) << "the monitors stopped by the warm-up never ended";
    ASSERT_GT(before->handles, 0);

    for (int i = 0; i < 1000; ++i) cycle();
    EXPECT_TRUE(ThreadsBackTo(before->threads)) << LiveThreadCount() << " threads, " << before->threads << " before";
    const std::optional<Counters> after = SettledCounters();
    ASSERT_TRUE(after) << "the monitors stopped by the cycles never ended";
    EXPECT_EQ(after->threads, before->threads);
    EXPECT_EQ(after->handles, before->handles);
    EXPECT_EQ(after->blocks, before->blocks);
    EXPECT_NE(base.MonitorThread(), nullptr);
    EXPECT_EQ(alpha.Count(), 2);
}

// Watched folders taken away from under their nodes, as deleting to the
// recycle bin does, with a watched folder inside taken out first: the
// reports of the folder and of its parent cross, and the refresh of one
// frees nodes whose monitors the other is reporting through.
// (Wine completes a plain deletion of a watched folder only once the watch
// ends; a move it makes at once.)
TEST_F(FolderTreeAutoRefreshReliabilityTest, WatchedFoldersTakenAwayFromUnderTheirNodes) {
    FixtureFolders fixture;
    ShellTempFolder bin;
    int round = 0;
    const auto session = [&](int rounds) {
        TreeForm f;
        f.tree.SetAutoRefresh(true);
        f.tree.SetFolder(fixture.Base());
        TQvFolderNode& base = f.Selected();
        // A change made before a monitor's thread watches is not seen.
        PumpMessagesUntil([] { return false; }, 200);
        for (const int last = round + rounds; round < last; ++round) {
            SCOPED_TRACE(round);
            fixture.MakeFolder(L"Doomed");
            fixture.MakeFolder(L"Doomed\\Inner");
            fixture.MakeFolder(L"Doomed\\Inner\\Leaf");
            ASSERT_TRUE(PumpMessagesUntil([&] { return TreeForm::ChildNamed(base, L"Doomed") != nullptr; }));
            TQvFolderNode& doomed = *TreeForm::ChildNamed(base, L"Doomed");
            doomed.Expand(false);
            TQvFolderNode& inner = *TreeForm::ChildNamed(doomed, L"Inner");
            inner.Expand(false);
            ASSERT_NE(doomed.MonitorThread(), nullptr);
            ASSERT_NE(inner.MonitorThread(), nullptr);
            PumpMessagesUntil([] { return false; }, 100);

            const std::wstring away = bin.PathOf(L"Doomed" + std::to_wstring(round));
            ASSERT_TRUE(MoveFileW(fixture.Path(L"Doomed\\Inner").c_str(), (away + L"Inner").c_str()));
            ASSERT_TRUE(MoveFileW(fixture.Path(L"Doomed").c_str(), away.c_str()));
            EXPECT_TRUE(PumpMessagesUntil([&] { return TreeForm::ChildNamed(base, L"Doomed") == nullptr; }));
        }
        EXPECT_EQ(TreeForm::ChildTexts(base),
                  (std::vector<std::wstring>{L"Alpha", L"backup.zip.old", L"Beta", L"Only"}));
    };
    // Warm up: Wine makes some threads and objects of its own on first need.
    session(1);
    const std::optional<Counters> before = SettledCounters();
    ASSERT_TRUE(before) << "the monitors stopped by the warm-up never ended";
    session(20);
    // The form and its tree are gone: every monitor has been told to end,
    // and the stopped ones end on their own time.
    EXPECT_TRUE(ThreadsBackTo(before->threads)) << LiveThreadCount() << " threads, " << before->threads << " before";
    const std::optional<Counters> after = SettledCounters();
    ASSERT_TRUE(after) << "the monitors stopped by the session never ended";
    EXPECT_EQ(after->threads, before->threads);
    EXPECT_EQ(after->handles, before->handles);
    EXPECT_EQ(after->blocks, before->blocks);
}

}  // namespace
