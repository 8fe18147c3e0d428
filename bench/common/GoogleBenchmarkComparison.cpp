#include "bench/common/GoogleBenchmarkComparison.h"

#include <benchmark/benchmark.h>

#include <unistd.h>

#include <cstdio>
#include <map>
#include <vector>

#include "bench/common/BuildCheck.h"
#include "bench/common/RatioLine.h"

namespace {

// The console report, keeping each benchmark's time per iteration in seconds
// on the side: the median over repetitions when there are several, else the
// single run's.
class RecordingReporter final : public benchmark::ConsoleReporter {
public:
    // Colours only on a terminal: logs stay plain text.
    RecordingReporter() : ConsoleReporter(isatty(fileno(stdout)) ? OO_ColorTabular : OO_Tabular) {}

    void ReportRuns(const std::vector<Run>& runs) override {
        for (const Run& run : runs) {
            const std::string& name = run.run_name.function_name;
            if (run.error_occurred) {
                fFailed[name] = run.error_message;
                continue;
            }
            const bool median = run.run_type == Run::RT_Aggregate && run.aggregate_name == "median";
            const bool single = run.run_type == Run::RT_Iteration && run.repetitions <= 1;
            if (median || single) {
                fSeconds[name] = run.GetAdjustedRealTime() / benchmark::GetTimeUnitMultiplier(run.time_unit);
            }
        }
        ConsoleReporter::ReportRuns(runs);
    }

    // Seconds per iteration, or a negative value with a message on stderr.
    double SecondsOf(const std::string& name) const {
        if (const auto failed = fFailed.find(name); failed != fFailed.end()) {
            std::fprintf(stderr, "%s failed: %s\n", name.c_str(), failed->second.c_str());
            return -1;
        }
        const auto found = fSeconds.find(name);
        if (found == fSeconds.end() || found->second <= 0) {
            std::fprintf(stderr, "%s did not run (check --benchmark_filter)\n", name.c_str());
            return -1;
        }
        return found->second;
    }

private:
    std::map<std::string, double> fSeconds;
    std::map<std::string, std::string> fFailed;
};

}  // namespace

int RunGoogleBenchmarkComparison(int argc, char** argv, const std::string& benchmarkName, const BenchmarkRatio& ratio) {
    // Interleaving puts both sides through the same spells of machine noise.
    // The defaults come first so that the command line can override them.
    std::vector<char*> arguments{argv[0]};
    char interleave[] = "--benchmark_enable_random_interleaving=true";
    arguments.push_back(interleave);
    for (int i = 1; i < argc; ++i) arguments.push_back(argv[i]);
    int count = static_cast<int>(arguments.size());
    benchmark::Initialize(&count, arguments.data());
    if (benchmark::ReportUnrecognizedArguments(count, arguments.data())) return 2;

    WarnIfNotBuiltForTiming(benchmarkName.c_str());
    RecordingReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    benchmark::Shutdown();

    const double numerator = reporter.SecondsOf(ratio.numerator);
    const double denominator = reporter.SecondsOf(ratio.denominator);
    if (numerator <= 0 || denominator <= 0) return 1;
    std::printf("\n%s: %.3g us per iteration; %s: %.3g us per iteration (medians)\n", ratio.numerator.c_str(),
                numerator * 1e6, ratio.denominator.c_str(), denominator * 1e6);
    PrintRatioLine(benchmarkName, numerator / denominator);
    return 0;
}
