#pragma once

#include <windows.h>

#include <atomic>
#include <functional>
#include <memory>
#include <mutex>

#include "core/WinHandles.h"

// A worker thread. It is made suspended and runs Execute once Start is
// called. A derived class whose Execute uses its own members must end the
// thread in its own destructor (TerminateAndWait), because by the time this
// base destructor runs those members are gone.
class TThread {
public:
    TThread();
    virtual ~TThread();
    TThread(const TThread&) = delete;
    TThread& operator=(const TThread&) = delete;

    void Start();
    // Asks Execute to end; it looks at Terminated().
    void Terminate() { fTerminated = true; }
    bool Terminated() const { return fTerminated; }
    bool Suspended() const { return !fStarted; }
    bool Finished() const;
    HANDLE Handle() const { return fHandle.Get(); }
    DWORD ThreadID() const { return fThreadId; }

    // Waits until the thread has ended and returns its exit code. On the
    // user-interface thread it keeps serving Synchronize calls meanwhile, so
    // a worker that is synchronising cannot dead-lock with it.
    DWORD WaitFor();

    // Hands a thread over to itself: it frees itself when Execute ends (at
    // once, if it has ended already). The caller must not touch it again.
    static void FreeOnTerminate(std::unique_ptr<TThread> thread);

protected:
    virtual void Execute() = 0;

    // Runs `method` on the user-interface thread while this thread waits.
    // An exception the method raises is raised again here.
    void Synchronize(const std::function<void()>& method);

    // Asks the thread to end and waits for it; called on the thread itself
    // (one freeing itself at its end) it does not wait.
    void TerminateAndWait();

private:
    static unsigned __stdcall ThreadProc(void* self);

    UniqueHandle fHandle;
    DWORD fThreadId = 0;
    std::atomic<bool> fTerminated{false};
    bool fStarted = false;
    mutable std::mutex fLifetimeMutex;
    bool fFinished = false;
    bool fFreesItself = false;
};

// The thread that runs the user interface: the one that started the program.
DWORD MainThreadID();

// What Synchronize does on a worker once it has made the event `done` that
// the user-interface thread signals when the call has run. Without an event
// nothing is queued (a queued request would outlive this frame) and
// EQvException is raised with the system's message.
void SynchronizeThrough(const std::function<void()>& method, UniqueHandle done);

// Runs the Synchronize calls waiting for the user-interface thread; the
// message loop calls it when the synchronisation window is signalled, and
// waits on the user-interface thread call it too. Returns whether any ran.
bool CheckSynchronize();
