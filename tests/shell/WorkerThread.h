#pragma once

#include <windows.h>

#include <algorithm>
#include <functional>
#include <vector>

#include "core/WinHandles.h"
#include "shell/ProcessCounters.h"

// Opens the one thread that `start` added to the process (a watcher's
// worker), to suspend it or read its times; none when it added another
// number of threads.
inline UniqueHandle OpenThreadStartedBy(const std::function<void()>& start) {
    const std::vector<DWORD> before = ProcessThreadIds();
    start();
    std::vector<DWORD> added;
    for (const DWORD id : ProcessThreadIds()) {
        if (std::find(before.begin(), before.end(), id) == before.end()) added.push_back(id);
    }
    if (added.size() != 1) return UniqueHandle();
    return UniqueHandle(OpenThread(THREAD_SUSPEND_RESUME | THREAD_QUERY_LIMITED_INFORMATION, FALSE, added[0]));
}
