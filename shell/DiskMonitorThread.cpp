#include "shell/DiskMonitorThread.h"

#include "shell/EventHandle.h"
#include "ui/ExceptionHandling.h"

TDiskMonitorThread::TDiskMonitorThread(IDiskMonitorClient& aShellNode)
    : fShellNode(aShellNode),
      fPath(aShellNode.MonitorPath()),
      fFilters(aShellNode.MonitorFilters()),
      fDestroyEvent(CreateEventOrThrow(false)),
      fChangeEvent(CreateEventOrThrow(false)) {}

// The events live as long as the object rather than the thread: closing them
// when the thread ends would leave SendTerminate or this destructor
// signalling a handle that may already name something else.
TDiskMonitorThread::~TDiskMonitorThread() {
    Terminate();
    SetEvent(fDestroyEvent.Get());
    TerminateAndWait();
}

void TDiskMonitorThread::SendTerminate(std::unique_ptr<TDiskMonitorThread> thread) {
    if (!thread) return;
    // Terminated is read by the synchronised call on the user-interface
    // thread, where this runs too: a change the worker is still waiting to
    // report never reaches a client that may be freed next.
    thread->Terminate();
    // A thread that never ran would never free itself: it goes here.
    if (thread->Suspended()) return;
    SetEvent(thread->fDestroyEvent.Get());
    FreeOnTerminate(std::move(thread));
}

std::wstring TDiskMonitorThread::Path() const {
    std::lock_guard lock(fSettingsMutex);
    return fPath;
}

void TDiskMonitorThread::SetPath(const std::wstring& value) {
    {
        std::lock_guard lock(fSettingsMutex);
        if (value == fPath) return;
        fPath = value;
    }
    SettingsChanged();
}

DWORD TDiskMonitorThread::Filters() const {
    std::lock_guard lock(fSettingsMutex);
    return fFilters;
}

void TDiskMonitorThread::SetFilters(DWORD value) {
    {
        std::lock_guard lock(fSettingsMutex);
        if (value == fFilters) return;
        fFilters = value;
    }
    SettingsChanged();
}

void TDiskMonitorThread::SettingsChanged() {
    // A worker not started yet reads the new values when it starts.
    if (!Suspended()) SetEvent(fChangeEvent.Get());
}

UniqueChangeNotification TDiskMonitorThread::OpenNotification() const {
    std::lock_guard lock(fSettingsMutex);
    return UniqueChangeNotification(FindFirstChangeNotificationW(fPath.c_str(), FALSE, fFilters));
}

void TDiskMonitorThread::Execute() {
    UniqueChangeNotification notification = OpenNotification();
    while (!Terminated()) {
        if (!notification) {
            fInvalid = true;
            return;
        }
        // The destroy event comes first: with several signalled, the wait
        // reports the lowest.
        const HANDLE handles[] = {fDestroyEvent.Get(), fChangeEvent.Get(), notification.Get()};
        switch (WaitForMultipleObjects(3, handles, FALSE, INFINITE)) {
            case WAIT_OBJECT_0:
                return;
            case WAIT_OBJECT_0 + 1:
                notification = OpenNotification();
                break;
            case WAIT_OBJECT_0 + 2:
                // Watching again before the client looks means that a change
                // made while it reads the folder is reported once more
                // instead of being missed.
                notification = OpenNotification();
                Synchronize([this] {
                    if (Terminated()) return;
                    try {
                        fShellNode.MonitorChanged();
                    } catch (...) {
                        // Goes to the application's handler; the monitor
                        // keeps watching.
                        HandleException();
                    }
                });
                break;
            default:
                fInvalid = true;
                return;
        }
    }
}
