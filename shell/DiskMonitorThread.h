#pragma once

#include <windows.h>

#include <atomic>
#include <memory>
#include <mutex>
#include <string>

#include "core/WinHandles.h"
#include "shell/DiskMonitorClient.h"
#include "ui/Thread.h"

// Watches one folder (not its subtree) with a change notification and tells
// its client, on the user-interface thread, each time the folder changes.
// Made suspended; the client's owner starts it. Freeing it ends its thread
// and waits for the end; SendTerminate ends it without waiting.
class TDiskMonitorThread : public TThread {
public:
    // Takes the client's path and filters; raises EQvException when its
    // events cannot be made.
    explicit TDiskMonitorThread(IDiskMonitorClient& aShellNode);
    ~TDiskMonitorThread() override;

    // Tells the thread to end and hands it over to itself: it frees itself
    // when it ends (at once, if it never ran or has ended). From here on
    // the client hears nothing more of it.
    static void SendTerminate(std::unique_ptr<TDiskMonitorThread> thread);

    // No change notification could be had (the path is missing or is no
    // file-system folder), or waiting failed: the thread has ended.
    bool Invalid() const { return fInvalid; }

    std::wstring Path() const;
    void SetPath(const std::wstring& value);
    DWORD Filters() const;
    void SetFilters(DWORD value);

protected:
    void Execute() override;

private:
    UniqueChangeNotification OpenNotification() const;
    // Makes a running worker watch again with the current path and filters.
    void SettingsChanged();

    IDiskMonitorClient& fShellNode;
    // Path and filters may be changed from the user-interface thread while
    // the worker reads them.
    mutable std::mutex fSettingsMutex;
    std::wstring fPath;
    DWORD fFilters;
    UniqueHandle fDestroyEvent;
    UniqueHandle fChangeEvent;
    std::atomic<bool> fInvalid{false};
};
