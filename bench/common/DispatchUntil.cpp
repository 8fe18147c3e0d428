#include "bench/common/DispatchUntil.h"

#include <algorithm>

#include "ui/Application.h"

bool DispatchUntil(const std::function<bool()>& done, DWORD patienceMs, DWORD pollMs) {
    const ULONGLONG end = GetTickCount64() + patienceMs;
    while (!done()) {
        const ULONGLONG now = GetTickCount64();
        if (now >= end) return false;
        // A message wakes the wait at once; the cap lets `done` see the clock.
        MsgWaitForMultipleObjects(0, nullptr, FALSE, static_cast<DWORD>(std::min<ULONGLONG>(end - now, pollMs)),
                                  QS_ALLINPUT);
        Application().ProcessMessages();
    }
    return true;
}
