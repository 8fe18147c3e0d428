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
