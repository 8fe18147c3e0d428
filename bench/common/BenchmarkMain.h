#pragma once

#include <functional>

// The body of a Windows benchmark's main: plain line feeds on stdout (the
// ratio line is read by tools/bench), a warning for a build unfit for
// timing, and any exception reported with the benchmark's name. Returns the
// process's exit code.
int RunBenchmark(const char* name, const std::function<int()>& run);

// RunBenchmark for a benchmark that takes `argumentCount` arguments: with
// any other number, prints "usage: NAME USAGE" and returns 2.
int RunBenchmark(const char* name, int argc, int argumentCount, const char* usage, const std::function<int()>& run);
