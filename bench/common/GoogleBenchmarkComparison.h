#pragma once

#include <benchmark/benchmark.h>

#include <string>

// Two registered Google Benchmark functions whose times make the ratio:
// R = median time of `numerator` / median time of `denominator`.
struct BenchmarkRatio {
    std::string numerator;
    std::string denominator;
};

// Runs the registered benchmarks with the console report (flags on the
// command line work as usual; repetitions run interleaved in random order
// unless the command line says otherwise), then prints the ratio line for
// `benchmarkName`. Returns the exit code: non-zero when a side failed or did
// not run.
int RunGoogleBenchmarkComparison(int argc, char** argv, const std::string& benchmarkName, const BenchmarkRatio& ratio);

// Registers one side of a comparison over `data`: nine repetitions of a
// quarter of a second each, reported in microseconds as their aggregates.
template <typename Data>
void RegisterComparisonSide(const char* name, void (*side)(benchmark::State&, Data*), Data& data) {
    benchmark::RegisterBenchmark(name, side, &data)
        ->Unit(benchmark::kMicrosecond)
        ->MinTime(0.25)
        ->Repetitions(9)
        ->DisplayAggregatesOnly();
}
