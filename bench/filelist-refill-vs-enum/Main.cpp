// filelist-refill-vs-enum: refilling a file list (mask "*.icc") from a
// folder of 100,000 files, half of them profiles, against TQvDirContent
// alone walking the same folder: the walk is the part of a refill that
// cannot go. R = refill / walk; at most 2 is the goal.
// Usage: filelist-refill-vs-enum FOLDER (tools/bench makes the folder).

#include <cstdio>
#include <string>

#include "bench/common/AlternatingComparison.h"
#include "bench/common/BenchmarkMain.h"
#include "bench/common/FileListOnForm.h"
#include "bench/common/RatioLine.h"
#include "bench/common/Stopwatch.h"

namespace {

const char* BenchmarkName = "filelist-refill-vs-enum";
constexpr int FileCount = 100000;
constexpr int ProfileCount = 50000;
constexpr int Rounds = 11;

const char* WalkLabel = "TQvDirContent walk";
const char* RefillLabel = "TQvFileListBox refill";

int Run(const std::wstring& folder) {
    FileListOnForm form;
    int walked = 0;
    AlternatingComparison comparison;
    comparison.Add(WalkLabel, 0, [&] { return Stopwatch::Time([&] { walked = CountFilesAsTheListWalks(folder); }); });
    comparison.Add(RefillLabel, 0, [&] { return form.TimeRefill(folder, ProfileCount); });
    comparison.Run(Rounds);

    comparison.PrintTable();
    if (walked != FileCount) {
        std::fprintf(stderr, "%s: FAILED: the walk found %d files of %d\n", BenchmarkName, walked, FileCount);
        return 1;
    }
    const TimeSummary refill = comparison.Summary(RefillLabel);
    const TimeSummary walk = comparison.Summary(WalkLabel);
    std::printf("%d files, %d listed; ratio of medians %.3f, of minimums %.3f (refill / walk)\n", FileCount,
                ProfileCount, refill.median / walk.median, refill.minimum / walk.minimum);
    PrintRatioLine(BenchmarkName, refill.median / walk.median);
    return 0;
}

}  // namespace

int wmain(int argc, wchar_t** argv) {
    return RunBenchmark(BenchmarkName, argc, 1, "FOLDER (tools/bench makes it)", [&] { return Run(argv[1]); });
}
