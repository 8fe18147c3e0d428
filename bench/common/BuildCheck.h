#pragma once

// Says on stderr when this executable was not built for timing (sanitizers,
// or assertions on): such a build compiles and runs, but its figures mean
// nothing. tools/bench runs the optimised builds only.
void WarnIfNotBuiltForTiming(const char* benchmarkName);
