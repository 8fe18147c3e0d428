#pragma once

#include <windows.h>

#include <string>

// What a disk monitor needs of the folder it serves: a node of the folder
// tree implements it.
class IDiskMonitorClient {
public:
    // The folder to watch: the node's file-system path.
    virtual std::wstring MonitorPath() const = 0;
    // The FILE_NOTIFY_CHANGE_ bits to watch for: the tree's monitor filter.
    virtual DWORD MonitorFilters() const = 0;
    // The folder changed. Runs on the user-interface thread; not called
    // once the monitor has been told to end.
    virtual void MonitorChanged() = 0;

protected:
    ~IDiskMonitorClient() = default;
};
