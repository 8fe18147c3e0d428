#pragma once

#include <windows.h>

// Elapsed wall time from the performance counter, started on construction.
class Stopwatch {
public:
    Stopwatch();
    double Seconds() const;

    // Seconds that one call of `job` takes.
    template <typename Job>
    static double Time(Job&& job) {
        const Stopwatch stopwatch;
        job();
        return stopwatch.Seconds();
    }

private:
    LARGE_INTEGER fStart;
};
