/*
 * Tests for TThread that check that Synchronize runs each call on the user-interface thread and
 * hands an exception raised there back to the worker. They also check that WaitFor serves those
 * calls when no message loop runs, that a synchronize request without its event queues nothing,
 * and how FreeOnTerminate frees a thread. SynchronizingThread drives the Synchronize tests by
 * counting its calls in atomic fields, and SelfFreeingThread drives the freeing test by counting
 * live objects while it blocks on an event the test sets.
 */
#include "ui/Thread.h"

#include <gtest/gtest.h>

#include <atomic>
#include <functional>
#include <stdexcept>
#include <thread>

#include "core/QvException.h"
#include "ui/MessagePump.h"

namespace {

// Calls back onto the user-interface thread `calls` times.
class SynchronizingThread : public TThread {
public:
    explicit SynchronizingThread(int calls) : fCalls(calls) {}
    // Stopping the worker here, in the derived destructor, ends it before fRan and the flags it
    // writes are destroyed, because the base destructor runs only after the derived members are
    // gone.
    ~SynchronizingThread() override { TerminateAndWait(); }

    std::atomic<int> fRan{0};
    std::atomic<bool> fAllOnMainThread{true};
    std::atomic<bool> fErrorCameBack{false};
    // A plain bool is enough because it is set before Start and afterwards touched only inside the
    // synchronized call on the main thread.
    bool fThrowOnce = false;

protected:
    void Execute() override {
        // Checking Terminated lets the destructor's TerminateAndWait end the loop after the
        // current call instead of running all of fCalls.
        for (int i = 0; i < fCalls && !Terminated(); ++i) {
            try {
                Synchronize([this] {
                    if (GetCurrentThreadId() != MainThreadID()) fAllOnMainThread = false;
                    ++fRan;
                    // std::exchange clears the flag, so only the first call throws; because ++fRan
                    // comes before the throw, three calls still give fRan == 3.
                    if (std::exchange(fThrowOnce, false)) throw std::runtime_error("raised on the UI thread");
                });
            } catch (const std::runtime_error&) {
                fErrorCameBack = true;
            }
        }
    }

private:
    int fCalls;
};

TEST(Thread, SynchronizeRunsOnTheUserInterfaceThread) {
    SynchronizingThread thread(3);
    thread.fThrowOnce = true;
    thread.Start();
    // The test thread is the user-interface thread here, so it must pump messages for the worker's
    // Synchronize requests to run at all.
    EXPECT_TRUE(PumpMessagesUntil([&] { return thread.Finished(); }));
    EXPECT_EQ(thread.fRan, 3);
    EXPECT_TRUE(thread.fAllOnMainThread);
    EXPECT_TRUE(thread.fErrorCameBack) << "an exception of the synchronised call must reach the worker";
}

TEST(Thread, WaitForServesSynchronizeCalls) {
    // Without a message loop: WaitFor itself must run the worker's calls.
    SynchronizingThread thread(5);
    thread.Start();
    thread.WaitFor();
    EXPECT_EQ(thread.fRan, 5);
}

// A request waits on its event: without one, nothing may be queued that the
// user-interface thread would run after the worker's frame is gone.
TEST(Thread, ASynchronizeWithoutItsEventQueuesNothing) {
    bool ran = false;
    bool raised = false;
    std::thread worker([&] {
        const std::function<void()> method = [&] { ran = true; };
        try {
            // UniqueHandle() holds no event, so the call must raise instead of queueing a request
            // that nobody would wait for.
            SynchronizeThrough(method, UniqueHandle());
        } catch (const EQvException&) {
            raised = true;
        }
    });
    worker.join();
    EXPECT_TRUE(raised);
    // CheckSynchronize returning false shows that the failed request left nothing queued for the
    // user-interface thread to run.
    EXPECT_FALSE(CheckSynchronize());
    EXPECT_FALSE(ran);
}

TEST(Thread, NeverStartedThreadEndsCleanly) {
    SynchronizingThread thread(1);
    // A thread that is never started stays suspended, and its destructor's TerminateAndWait must
    // still return.
    EXPECT_TRUE(thread.Suspended());
}

class SelfFreeingThread : public TThread {
public:
    explicit SelfFreeingThread(std::atomic<int>& alive, HANDLE release) : fAlive(alive), fRelease(release) { ++fAlive; }
    ~SelfFreeingThread() override { --fAlive; }

protected:
    // The wait has a 5000 limit, so the thread ends when the test sets the event, or at the limit
    // if the test fails first.
    void Execute() override { WaitForSingleObject(fRelease, 5000); }

private:
    std::atomic<int>& fAlive;
    HANDLE fRelease;
};

TEST(Thread, FreeOnTerminateFreesAtTheEnd) {
    std::atomic<int> alive{0};
    UniqueHandle release(CreateEventW(nullptr, TRUE, FALSE, nullptr));
    auto running = std::make_unique<SelfFreeingThread>(alive, release.Get());
    running->Start();
    // Ownership passes while the thread is still blocked on the event, so the object must stay
    // alive until Execute returns.
    TThread::FreeOnTerminate(std::move(running));
    EXPECT_EQ(alive, 1);
    SetEvent(release.Get());
    // Once the event releases Execute, pumping messages lets the deferred freeing run until the
    // destructor brings the count back to 0.
    EXPECT_TRUE(PumpMessagesUntil([&] { return alive == 0; }));

    // One that has ended already is freed on the spot.
    auto ended = std::make_unique<SelfFreeingThread>(alive, release.Get());
    ended->Start();
    ended->WaitFor();
    TThread::FreeOnTerminate(std::move(ended));
    // The thread had ended before the hand-over, so FreeOnTerminate deletes it inside the call and
    // the count is 0 at once.
    EXPECT_EQ(alive, 0);
}

}  // namespace
