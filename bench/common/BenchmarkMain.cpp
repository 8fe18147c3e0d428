/*
 * Wraps a benchmark's main. Stdout goes to binary mode, so "\n" is not widened to CR LF. The build
 * warning comes before the run, and a std::exception becomes a message on stderr and exit code 1.
 */
#include "bench/common/BenchmarkMain.h"

#include <fcntl.h>
#include <io.h>

#include <cstdio>
#include <exception>

#include "bench/common/BuildCheck.h"

int RunBenchmark(const char* name, const std::function<int()>& run) {
    _setmode(_fileno(stdout), _O_BINARY);
    WarnIfNotBuiltForTiming(name);
    try {
        return run();
    } catch (const std::exception& error) {
        std::fprintf(stderr, "%s: %s\n", name, error.what());
        return 1;
    }
}

int RunBenchmark(const char* name, int argc, int argumentCount, const char* usage, const std::function<int()>& run) {
    return RunBenchmark(name, [&] {
        // argc counts the program's name, so N arguments mean argc == N + 1; the check runs inside
        // the wrapper, after the mode switch and warning.
        if (argc != argumentCount + 1) {
            std::fprintf(stderr, "usage: %s %s\n", name, usage);
            return 2;
        }
        return run();
    });
}
