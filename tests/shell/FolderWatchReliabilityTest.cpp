#include <gtest/gtest.h>

#include <cstdio>
#include <functional>
#include <memory>
#include <string>

#include "shell/FolderWatch.h"
#include "shell/LiveAllocations.h"
#include "shell/ProcessCounters.h"
#include "shell/WatchRecorder.h"
#include "shell/WatchTestSupport.h"
#include "shell/WorkerThread.h"
#include "ui/MessagePump.h"

namespace {

// Waits until the process's thread count is back at `expected`: an ended
// thread may take a moment to leave the system's list.
int ThreadCountSettlingAt(int expected) {
    PumpMessagesUntil([&] { return LiveThreadCount() == expected; }, 3000);
    return LiveThreadCount();
}

TEST(FolderWatchReliability, StartingAndStoppingAThousandTimesLeavesNoHandlesOrThreads) {
    WatchedFolder folder;
    TQvFolderWatch watch(nullptr);
    // Warm up: Wine makes some threads of its own on first need.
    for (int i = 0; i < 5; ++i) {
        watch.Start(folder.Path());
        watch.Stop();
    }
    PumpFor(200);
    const int handles = OpenHandleCount();
    const int threads = LiveThreadCount();
    ASSERT_GT(handles, 0);

    for (int i = 0; i < 1000; ++i) {
        watch.Start(folder.Path());
        ASSERT_TRUE(watch.Running());
        watch.Stop();
    }
    EXPECT_EQ(ThreadCountSettlingAt(threads), threads);
    EXPECT_EQ(OpenHandleCount(), handles);
}

// Files are made while nobody dispatches messages, so that the worker's
// reports wait in the queue when the watcher stops or is freed.
void QueueReportsThenEnd(const WatchedFolder& folder, bool destroy) {
    auto watch = std::make_unique<TQvFolderWatch>(nullptr);
    WatchRecorder recorder(*watch);
    watch->Start(folder.Path());
    for (int i = 0; i < 20; ++i) ASSERT_TRUE(folder.Write(L"queued-" + std::to_wstring(i) + L".txt"));
    MSG message;
    const ULONGLONG start = GetTickCount64();
    while (!PeekMessageW(&message, nullptr, 0, 0, PM_NOREMOVE) && GetTickCount64() - start < 2000) Sleep(10);
    Sleep(200);
    if (destroy) {
        watch.reset();
    } else {
        watch->Stop();
        PumpFor(200);
        EXPECT_TRUE(recorder.notifications.empty()) << "nothing of a stopped worker arrives after Stop";
    }
    for (int i = 0; i < 20; ++i) ASSERT_TRUE(folder.Remove(L"queued-" + std::to_wstring(i) + L".txt"));
}

TEST(FolderWatchReliability, ReportsStillQueuedAreFreedWhenTheWatcherStopsOrIsFreed) {
    WatchedFolder folder;
    QueueReportsThenEnd(folder, false);
    QueueReportsThenEnd(folder, true);
    PumpFor(100);
    const long baseline = LiveAllocations();
    for (int round = 0; round < 10; ++round) {
        QueueReportsThenEnd(folder, round % 2 == 0);
    }
    PumpFor(100);
    EXPECT_EQ(LiveAllocations(), baseline) << "blocks of queued reports leaked";
}

// A read that keeps failing is reported once, costs next to no processor
// time, and does not hold up Stop.
TEST(FolderWatchReliability, PersistentFailureIsReportedOnceWithoutSpinning) {
    struct Case {
        const char* what;
        std::function<void(TQvFolderWatch&)> prepare;
        std::function<void(const WatchedFolder&)> provoke;
        // Wine keeps a deleted folder that is still open until its last
        // handle closes, and completes no read meanwhile.
        bool wineFailsNoRead;
    };
    const Case cases[] = {
        // ReadDirectoryChangesW refuses an empty filter, every time.
        {"empty WatchOptions", [](TQvFolderWatch& w) { w.SetWatchOptions({}); }, [](const WatchedFolder&) {}, false},
        {"watched folder deleted", [](TQvFolderWatch&) {},
         [](const WatchedFolder& f) { ASSERT_TRUE(RemoveDirectoryW(f.Path().c_str())); }, true},
    };
    for (const Case& entry : cases) {
        SCOPED_TRACE(entry.what);
        WatchedFolder folder;
        TQvFolderWatch watch(nullptr);
        WatchRecorder recorder(watch);
        entry.prepare(watch);
        const UniqueHandle worker = OpenThreadStartedBy([&] { watch.Start(folder.Path()); });
        ASSERT_TRUE(worker) << "exactly one new thread, the worker";
        entry.provoke(folder);
        const double cpuBefore = ThreadCpuSeconds(worker.Get());
        PumpFor(2500);
        const double cpuUsed = ThreadCpuSeconds(worker.Get()) - cpuBefore;
        EXPECT_LT(cpuUsed, 0.25) << "the worker spins";

        if (entry.wineFailsNoRead && WineIsRunningUs()) {
            std::printf("Wine keeps a deleted watched folder until its handle closes and fails no read: no error\n");
            EXPECT_TRUE(recorder.errors.empty());
        } else {
            ASSERT_EQ(recorder.errors.size(), 1u);
            EXPECT_NE(recorder.errors[0].code, 0);
            EXPECT_FALSE(recorder.errors[0].message.empty());
        }

        const ULONGLONG stopStart = GetTickCount64();
        watch.Stop();
        EXPECT_LT(GetTickCount64() - stopStart, 1000u) << "Stop waited for the worker's back-off";
        EXPECT_FALSE(watch.Running());
    }
}

}  // namespace
