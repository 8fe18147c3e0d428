/*
 * Tests TDiskMonitorThread against a real temporary folder and a FakeDiskMonitorClient, which
 * gives the monitor its path and filters and counts its change reports. Each test starts a monitor
 * through StartedMonitor, makes subfolders in the watched folder, then pumps the message queue so
 * that reports can arrive; the client notes whether each one came on the main thread. Other tests
 * cover a path that cannot be watched, a path changed after start, a client that throws, ending a
 * monitor while a report is pending, and a thousand short-lived monitors whose threads and handles
 * must all be gone afterwards.
 */
#include "shell/DiskMonitorThread.h"

#include <gtest/gtest.h>

#include <exception>
#include <functional>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "shell/FakeDiskMonitorClient.h"
#include "shell/ProcessCounters.h"
#include "shell/WatchTestSupport.h"
#include "ui/ExceptionHandling.h"
#include "ui/MessagePump.h"

namespace {

// Builds the monitor on the heap and starts it; returning a unique_ptr lets a test end it either
// by destroying it or by handing it to SendTerminate.
std::unique_ptr<TDiskMonitorThread> StartedMonitor(IDiskMonitorClient& client) {
    auto monitor = std::make_unique<TDiskMonitorThread>(client);
    monitor->Start();
    return monitor;
}

TEST(DiskMonitorThread, ReportsEachChangeOnTheUserInterfaceThread) {
    WatchedFolder folder;
    FakeDiskMonitorClient client(folder.Path());
    const auto monitor = StartedMonitor(client);
    EXPECT_EQ(monitor->Path(), folder.Path());
    // Path and filters come from the client; the expected filters are FakeDiskMonitorClient's
    // default value.
    EXPECT_EQ(monitor->Filters(), static_cast<DWORD>(FILE_NOTIFY_CHANGE_DIR_NAME | FILE_NOTIFY_CHANGE_ATTRIBUTES));
    // A change notification is asked for only once the thread runs.
    PumpFor(200);

    ASSERT_TRUE(folder.MakeFolder(L"first"));
    EXPECT_TRUE(PumpMessagesUntil([&] { return client.changes >= 1; }));
    // The extra pumping lets any further reports for the first change arrive, so afterFirst counts
    // all of them before the second folder is made.
    PumpFor(300);
    const int afterFirst = client.changes;
    // It watches again after each report.
    ASSERT_TRUE(folder.MakeFolder(L"second"));
    EXPECT_TRUE(PumpMessagesUntil([&] { return client.changes > afterFirst; }));
    EXPECT_TRUE(client.allOnUserInterfaceThread);
    EXPECT_FALSE(monitor->Invalid());
}

TEST(DiskMonitorThread, FolderThatCannotBeWatchedEndsItInvalid) {
    WatchedFolder folder;
    // Runs once with a subfolder that was never created and once with an empty path; each must
    // leave the thread finished and invalid without a single report.
    for (const std::wstring& path : {folder.PathOf(L"missing"), std::wstring()}) {
        FakeDiskMonitorClient client(path);
        const auto monitor = StartedMonitor(client);
        EXPECT_TRUE(PumpMessagesUntil([&] { return monitor->Finished(); }));
        EXPECT_TRUE(monitor->Invalid());
        EXPECT_EQ(client.changes, 0);
    }
}

TEST(DiskMonitorThread, NewPathIsWatchedAtOnce) {
    WatchedFolder first;
    WatchedFolder second;
    FakeDiskMonitorClient client(first.Path());
    const auto monitor = StartedMonitor(client);
    // SetPath comes straight after Start with no pumping in between, so the change in the second
    // folder is only reported if the new path takes over at once.
    monitor->SetPath(second.Path());
    PumpFor(200);
    ASSERT_TRUE(second.MakeFolder(L"sub"));
    EXPECT_TRUE(PumpMessagesUntil([&] { return client.changes >= 1; }));
    EXPECT_EQ(monitor->Path(), second.Path());
}

TEST(DiskMonitorThread, ErrorOfTheClientGoesToTheHandlerAndWatchingGoesOn) {
    std::vector<std::string> reported;
    // The handler records the message of each std::exception it is given; the previous handler is
    // put back before the final check.
    const TExceptionHandler previous = SetExceptionHandler([&](const std::exception_ptr& error) {
        try {
            std::rethrow_exception(error);
        } catch (const std::exception& failure) {
            reported.push_back(failure.what());
        }
    });
    WatchedFolder folder;
    FakeDiskMonitorClient client(folder.Path());
    // failNext makes only the first MonitorChanged throw, so exactly one message is expected in
    // reported.
    client.failNext = true;
    const auto monitor = StartedMonitor(client);
    PumpFor(200);
    ASSERT_TRUE(folder.MakeFolder(L"first"));
    EXPECT_TRUE(PumpMessagesUntil([&] { return !reported.empty(); }));
    PumpFor(300);
    const int afterFirst = client.changes;
    ASSERT_TRUE(folder.MakeFolder(L"second"));
    // A report after the throw shows that the client's error did not end the watch.
    EXPECT_TRUE(PumpMessagesUntil([&] { return client.changes > afterFirst; })) << "the monitor stopped watching";
    SetExceptionHandler(previous);
    EXPECT_EQ(reported, std::vector<std::string>{"the node could not refresh"});
}

// A change the worker is waiting to report when the monitor is ended must
// never reach the client: the node may be freed right after.
TEST(DiskMonitorThread, EndedMonitorReportsNothingMore) {
    // Each case ends the monitor one way: SendTerminate takes ownership of it, the other case
    // destroys it directly.
    const struct {
        const char* how;
        std::function<void(std::unique_ptr<TDiskMonitorThread>)> end;
    } cases[] = {
        {"SendTerminate",
         [](std::unique_ptr<TDiskMonitorThread> m) { TDiskMonitorThread::SendTerminate(std::move(m)); }},
        {"freed", [](std::unique_ptr<TDiskMonitorThread> m) { m.reset(); }},
    };
    for (const auto& entry : cases) {
        SCOPED_TRACE(entry.how);
        WatchedFolder folder;
        FakeDiskMonitorClient client(folder.Path());
        // Counted before the monitor starts, so the last check shows the worker thread has exited.
        const int threads = LiveThreadCount();
        auto monitor = StartedMonitor(client);
        PumpFor(200);
        ASSERT_TRUE(folder.MakeFolder(L"sub"));
        // No messages dispatched: the worker waits for the user-interface
        // thread with its report.
        Sleep(500);
        entry.end(std::move(monitor));
        // Pumping after the end would dispatch any report still queued; changes staying at 0 shows
        // that none got through.
        PumpFor(300);
        EXPECT_EQ(client.changes, 0);
        EXPECT_TRUE(PumpMessagesUntil([&] { return LiveThreadCount() == threads; }, 3000)) << "the thread lives on";
    }
}

TEST(DiskMonitorThread, AThousandMonitorsLeaveNoHandlesOrThreads) {
    WatchedFolder folder;
    FakeDiskMonitorClient client(folder.Path());
    // Warm up: Wine makes some threads of its own on first need.
    for (int i = 0; i < 5; ++i) StartedMonitor(client).reset();
    PumpFor(200);
    // Handles and threads are counted after the warm-up, so only what the loop leaves behind is
    // measured.
    const int handles = OpenHandleCount();
    const int threads = LiveThreadCount();
    ASSERT_GT(handles, 0);

    for (int i = 0; i < 1000; ++i) {
        auto monitor = StartedMonitor(client);
        // Even iterations destroy the monitor and odd ones hand it to SendTerminate, so each way
        // of ending runs 500 times; i = 0, 100, ..., 900 also add ten monitors that are never
        // started.
        if (i % 2 == 0) {
            monitor.reset();
        } else {
            TDiskMonitorThread::SendTerminate(std::move(monitor));
        }
        // A few never started at all.
        if (i % 100 == 0) TDiskMonitorThread::SendTerminate(std::make_unique<TDiskMonitorThread>(client));
    }
    // Threads may still be ending after their monitor is gone, so the count is polled with a
    // longer limit than the other waits.
    EXPECT_TRUE(PumpMessagesUntil([&] { return LiveThreadCount() == threads; }, 10000))
        << LiveThreadCount() << " threads, " << threads << " before";
    EXPECT_EQ(OpenHandleCount(), handles);
    // Nothing in the folder changes during the loop, so no report is expected.
    EXPECT_EQ(client.changes, 0);
}

}  // namespace
