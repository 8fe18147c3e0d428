/*
 * Measures the wall time since the process started, taking its creation FILETIME from the current
 * system time in 100-nanosecond ticks.
 */
#include "bench/common/ProcessClock.h"

#include <windows.h>

#include <cstdint>

#include "bench/common/Win32Failure.h"

namespace {

// Joins the two 32-bit halves into one tick count.
std::int64_t Ticks(const FILETIME& time) {
    return (static_cast<std::int64_t>(time.dwHighDateTime) << 32) | time.dwLowDateTime;
}

}  // namespace

double SecondsSinceProcessCreation() {
    FILETIME creation, exit, kernel, user, now;
    if (!GetProcessTimes(GetCurrentProcess(), &creation, &exit, &kernel, &user)) {
        RaiseLastWin32Error("cannot read the process's times");
    }
    GetSystemTimeAsFileTime(&now);
    // Example: 25,000,000 ticks × 1e-7 = 2.5 s.
    return static_cast<double>(Ticks(now) - Ticks(creation)) * 1e-7;
}
