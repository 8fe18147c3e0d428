/*
 * Gives the monitor a fixed path and filters and records its reports: changes counts every
 * MonitorChanged call, allOnUserInterfaceThread turns false for good once a call comes from a
 * thread other than MainThreadID, and failNext makes the next call throw once.
 */
#pragma once

#include <windows.h>

#include <stdexcept>
#include <string>

#include "shell/DiskMonitorClient.h"
#include "ui/Thread.h"

// Stands for a folder tree node: counts the monitor's reports and notes
// whether each came on the user-interface thread.
class FakeDiskMonitorClient : public IDiskMonitorClient {
public:
    explicit FakeDiskMonitorClient(std::wstring path,
                                   DWORD filters = FILE_NOTIFY_CHANGE_DIR_NAME | FILE_NOTIFY_CHANGE_ATTRIBUTES)
        : fPath(std::move(path)), fFilters(filters) {}

    std::wstring MonitorPath() const override { return fPath; }
    DWORD MonitorFilters() const override { return fFilters; }
    void MonitorChanged() override {
        ++changes;
        if (GetCurrentThreadId() != MainThreadID()) allOnUserInterfaceThread = false;
        if (failNext) {
            // Cleared before throwing, so only one report fails.
            failNext = false;
            throw std::runtime_error("the node could not refresh");
        }
    }

    int changes = 0;
    bool allOnUserInterfaceThread = true;
    bool failNext = false;

private:
    std::wstring fPath;
    DWORD fFilters;
};
