// filelist-refill-scaling: refilling a file list (mask "*.icc") from a
// folder of 100,000 files against one of 10,000, half of them profiles in
// both. Ten times the files should cost about ten times the time:
// R = refill at 100,000 / refill at 10,000; at most 12 is the goal.
// Usage: filelist-refill-scaling SMALL_FOLDER LARGE_FOLDER (tools/bench
// makes them).

#include <cstdio>
#include <string>

#include "bench/common/AlternatingComparison.h"
#include "bench/common/BenchmarkMain.h"
#include "bench/common/FileListOnForm.h"
#include "bench/common/RatioLine.h"
#include "bench/common/Stopwatch.h"

namespace {

const char* BenchmarkName = "filelist-refill-scaling";
constexpr int SmallProfileCount = 5000;
constexpr int LargeProfileCount = 50000;
constexpr int Rounds = 15;

const char* SmallLabel = "refill, 10,000 files";
const char* LargeLabel = "refill, 100,000 files";
// How the folder walk alone scales, to tell its share from the list's.
const char* SmallWalkLabel = "reference: walk, 10,000 files";
const char* LargeWalkLabel = "reference: walk, 100,000 files";

int Run(const std::wstring& smallFolder, const std::wstring& largeFolder) {
    // A list each, so that switching folders adds no reads to the runs.
    FileListOnForm small;
    FileListOnForm large;
    AlternatingComparison comparison;
    comparison.Add(SmallLabel, 0, [&] { return small.TimeRefill(smallFolder, SmallProfileCount); });
    comparison.Add(LargeLabel, 0, [&] { return large.TimeRefill(largeFolder, LargeProfileCount); });
    comparison.Add(SmallWalkLabel, 0, [&] { return Stopwatch::Time([&] { CountFilesAsTheListWalks(smallFolder); }); });
    comparison.Add(LargeWalkLabel, 0, [&] { return Stopwatch::Time([&] { CountFilesAsTheListWalks(largeFolder); }); });
    comparison.Run(Rounds);

    comparison.PrintTable();
    const TimeSummary smallTimes = comparison.Summary(SmallLabel);
    const TimeSummary largeTimes = comparison.Summary(LargeLabel);
    std::printf("ratio of medians %.3f, of minimums %.3f (100,000 / 10,000 files; 10 is linear)\n",
                largeTimes.median / smallTimes.median, largeTimes.minimum / smallTimes.minimum);
    std::printf("the walk alone: ratio of medians %.3f\n",
                comparison.Summary(LargeWalkLabel).median / comparison.Summary(SmallWalkLabel).median);
    PrintRatioLine(BenchmarkName, largeTimes.median / smallTimes.median);
    return 0;
}

}  // namespace

int wmain(int argc, wchar_t** argv) {
    return RunBenchmark(BenchmarkName, argc, 2, "SMALL_FOLDER LARGE_FOLDER (tools/bench makes them)",
                        [&] { return Run(argv[1], argv[2]); });
}
