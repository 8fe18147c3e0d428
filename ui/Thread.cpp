#include "ui/Thread.h"

#include <process.h>

#include <deque>
#include <exception>

#include "core/QvException.h"
#include "core/SystemError.h"
#include "ui/HiddenWindow.h"

namespace {

const DWORD gMainThreadId = GetCurrentThreadId();

// A call a worker waits on: run on the user-interface thread, then `done`
// is signalled.
struct SyncRequest {
    const std::function<void()>* method;
    UniqueHandle done;
    std::exception_ptr error;
};

// The queue of Synchronize calls and the means of waking the user-interface
// thread for them: an event for waits that serve the queue, and a posted
// message for the message loop.
class SyncQueue {
public:
    SyncQueue() : fSignal(CreateEventW(nullptr, FALSE, FALSE, nullptr)) {}

    // Made on the user-interface thread, on first need there, so that its
    // messages arrive in that thread's loop.
    void EnsureWindow() {
        if (GetCurrentThreadId() != gMainThreadId || fWindow) return;
        fWindow = std::make_unique<THiddenWindow>([](UINT message, WPARAM, LPARAM) -> std::optional<LRESULT> {
            if (message != SyncMessage) return std::nullopt;
            CheckSynchronize();
            return 0;
        });
    }

    void Push(SyncRequest& request) {
        {
            std::lock_guard lock(fMutex);
            fRequests.push_back(&request);
        }
        SetEvent(fSignal.Get());
        if (fWindow) PostMessageW(fWindow->Handle(), SyncMessage, 0, 0);
    }

    bool RunPending() {
        bool ran = false;
        for (;;) {
            SyncRequest* request = nullptr;
            {
                std::lock_guard lock(fMutex);
                if (fRequests.empty()) return ran;
                request = fRequests.front();
                fRequests.pop_front();
            }
            try {
                (*request->method)();
            } catch (...) {
                request->error = std::current_exception();
            }
            ran = true;
            SetEvent(request->done.Get());
        }
    }

    HANDLE Signal() const { return fSignal.Get(); }

private:
    static constexpr UINT SyncMessage = WM_APP + 0x3F00;

    std::mutex fMutex;
    std::deque<SyncRequest*> fRequests;
    UniqueHandle fSignal;
    std::unique_ptr<THiddenWindow> fWindow;
};

SyncQueue& Queue() {
    static SyncQueue queue;
    return queue;
}

}  // namespace

DWORD MainThreadID() { return gMainThreadId; }

bool CheckSynchronize() { return Queue().RunPending(); }

TThread::TThread() {
    Queue().EnsureWindow();
    unsigned threadId = 0;
    const auto handle = _beginthreadex(nullptr, 0, &TThread::ThreadProc, this, CREATE_SUSPENDED, &threadId);
    fHandle.Reset(reinterpret_cast<HANDLE>(handle));
    fThreadId = threadId;
}

TThread::~TThread() {
    if (!fHandle) return;
    if (GetCurrentThreadId() == fThreadId) return;  // freeing itself at its end
    if (!fStarted) {
        // Never started: let it run to its end without calling Execute.
        fTerminated = true;
        Start();
    }
    TerminateAndWait();
}

void TThread::Start() {
    if (fStarted || !fHandle) return;
    fStarted = true;
    ResumeThread(fHandle.Get());
}

bool TThread::Finished() const {
    std::lock_guard lock(fLifetimeMutex);
    return fFinished;
}

DWORD TThread::WaitFor() {
    if (!fStarted) return 0;
    if (GetCurrentThreadId() == gMainThreadId) {
        const HANDLE handles[] = {fHandle.Get(), Queue().Signal()};
        while (WaitForMultipleObjects(2, handles, FALSE, INFINITE) == WAIT_OBJECT_0 + 1) CheckSynchronize();
    } else {
        WaitForSingleObject(fHandle.Get(), INFINITE);
    }
    DWORD exitCode = 0;
    GetExitCodeThread(fHandle.Get(), &exitCode);
    return exitCode;
}

void TThread::TerminateAndWait() {
    Terminate();
    // A thread freeing itself at its end (FreeOnTerminate) runs its own
    // destructor: waiting for itself would never return.
    if (GetCurrentThreadId() == fThreadId) return;
    WaitFor();
}

void TThread::FreeOnTerminate(std::unique_ptr<TThread> thread) {
    std::unique_lock lock(thread->fLifetimeMutex);
    if (thread->fFinished) return;  // already ended: the owner frees it now
    thread->fFreesItself = true;
    lock.unlock();
    thread.release();  // NOLINT: from here on the thread frees itself
}

void TThread::Synchronize(const std::function<void()>& method) {
    if (GetCurrentThreadId() == gMainThreadId) {
        method();
        return;
    }
    SynchronizeThrough(method, UniqueHandle(CreateEventW(nullptr, FALSE, FALSE, nullptr)));
}

void SynchronizeThrough(const std::function<void()>& method, UniqueHandle done) {
    if (!done) throw EQvException(L"Cannot wait for the user interface: " + SystemErrorMessage(LastSystemError()));
    SyncRequest request{&method, std::move(done), nullptr};
    Queue().Push(request);
    WaitForSingleObject(request.done.Get(), INFINITE);
    if (request.error) std::rethrow_exception(request.error);
}

unsigned __stdcall TThread::ThreadProc(void* self) {
    auto* thread = static_cast<TThread*>(self);
    if (!thread->fTerminated) {
        try {
            thread->Execute();
        } catch (...) {
            // A worker has no one to report to; it ends quietly, like one
            // that returned.
        }
    }
    bool freesItself;
    {
        std::lock_guard lock(thread->fLifetimeMutex);
        thread->fFinished = true;
        freesItself = thread->fFreesItself;
    }
    if (freesItself) delete thread;  // NOLINT: handed over by FreeOnTerminate
    return 0;
}
