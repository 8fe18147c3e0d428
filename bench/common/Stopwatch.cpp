/*
 * Measures elapsed seconds as performance-counter ticks divided by the counter's frequency, which
 * is queried once and then cached.
 */
#include "bench/common/Stopwatch.h"

namespace {

double CounterFrequency() {
    static const double frequency = [] {
        LARGE_INTEGER value;
        QueryPerformanceFrequency(&value);
        return static_cast<double>(value.QuadPart);
    }();
    return frequency;
}

}  // namespace

Stopwatch::Stopwatch() {
    // Runs the one-time frequency query before the start is read.
    CounterFrequency();
    QueryPerformanceCounter(&fStart);
}

double Stopwatch::Seconds() const {
    LARGE_INTEGER now;
    QueryPerformanceCounter(&now);
    return static_cast<double>(now.QuadPart - fStart.QuadPart) / CounterFrequency();
}
