// icc-load-vs-read: TQvICC::LoadFromFile of a 64 MiB profile file against a
// plain read of the same file into one buffer. Loading has to read the file,
// so the read is the floor: R = our time / the plain read's (1 is the best).
// Also checks that a load allocates room for the raw bytes only once. The
// colour system opens the profile only when it is first needed (IsValid, a
// transform), so that opening is timed apart from the load.

#include <fcntl.h>
#include <io.h>
#include <windows.h>

#include <cstdio>
#include <cstring>
#include <exception>
#include <memory>

#include "PlainFileRead.h"
#include "bench/common/AllocationCounter.h"
#include "bench/common/AlternatingComparison.h"
#include "bench/common/BenchmarkMain.h"
#include "bench/common/LargeProfileFile.h"
#include "bench/common/RatioLine.h"
#include "bench/common/Stopwatch.h"
#include "core/ColorSystem.h"
#include "core/TextConvert.h"
#include "icc/ProfileParser.h"
#include "icc/QvICC.h"

namespace {

const char* BenchmarkName = "icc-load-vs-read";
constexpr std::uint32_t FileSize = 64u << 20;
constexpr int Rounds = 15;

const char* PlainReadLabel = "plain read (CreateFileW + ReadFile)";
const char* LoadLabel = "TQvICC::LoadFromFile";
// The parse is part of a load; opening in the colour system comes later,
// on first need.
const char* ParseLabel = "  part: ParseProfileTexts";
const char* OpenLabel = "later, on first need: OpenPlatformProfileFromMemory";
// What one more pass over the bytes costs, to compare the parts with.
const char* CopyLabel = "reference: copy into a new buffer";

// One load, outside the timing: that it reads the whole file and the texts,
// and how many allocations of the file's size it makes.
bool LoadsOnceWithOneAllocation(const LargeProfileFile& file) {
    TQvICC holder;
    const AllocationCounter counter(FileSize);
    holder.LoadFromFile(file.Path());
    const long allocations = counter.Count();
    std::printf("one load: %d bytes, description \"%s\", accepted by the colour system: %s\n", holder.RawLength(),
                holder.Description().c_str(), holder.IsValid() ? "yes" : "no");
    std::printf("allocations of %u bytes or more by one load: %ld\n", FileSize, allocations);
    if (holder.RawLength() != static_cast<std::int32_t>(FileSize) ||
        holder.Description() != LargeProfileFile::Description) {
        std::fprintf(stderr, "%s: the load did not give the file's bytes and description\n", BenchmarkName);
        return false;
    }
    if (allocations != 1) {
        // None means the replaced operator new saw nothing: the check itself is broken.
        std::fprintf(stderr, "%s: FAILED: LoadFromFile should allocate the raw bytes once, not %ld times\n",
                     BenchmarkName, allocations);
        return false;
    }
    return true;
}

int Run() {
    const LargeProfileFile file(FileSize);
    std::printf("file: %s (%u bytes)\n", Utf16ToUtf8(file.Path()).c_str(), file.Size());
    if (!LoadsOnceWithOneAllocation(file)) return 1;

    const FileBytes loaded = ReadWholeFile(file.Path());
    const auto length = static_cast<std::int32_t>(loaded.length);
    int loadsWithOtherAllocations = 0;

    AlternatingComparison comparison;
    comparison.Add(PlainReadLabel, FileSize, [&] {
        FileBytes bytes;
        return Stopwatch::Time([&] { bytes = ReadWholeFile(file.Path()); });
    });
    comparison.Add(LoadLabel, FileSize, [&] {
        TQvICC holder;
        const AllocationCounter counter(FileSize);
        const double seconds = Stopwatch::Time([&] { holder.LoadFromFile(file.Path()); });
        if (counter.Count() != 1) ++loadsWithOtherAllocations;
        return seconds;
    });
    comparison.Add(OpenLabel, FileSize, [&] {
        PlatformProfileHandle profile;
        return Stopwatch::Time([&] { profile = OpenPlatformProfileFromMemory(loaded.bytes.get(), length); });
    });
    comparison.Add(ParseLabel, 0, [&] {
        TProfileTexts texts;
        return Stopwatch::Time([&] { texts = ParseProfileTexts(loaded.bytes.get(), length); });
    });
    comparison.Add(CopyLabel, FileSize, [&] {
        std::unique_ptr<std::uint8_t[]> copy;
        return Stopwatch::Time([&] {
            copy = std::make_unique_for_overwrite<std::uint8_t[]>(loaded.length);
            std::memcpy(copy.get(), loaded.bytes.get(), loaded.length);
            // Else the compiler drops a copy that nothing reads.
            asm volatile("" : : "g"(copy.get()) : "memory");
        });
    });
    comparison.Run(Rounds);

    std::printf("\n");
    comparison.PrintTable();
    if (loadsWithOtherAllocations > 0) {
        std::fprintf(stderr, "%s: FAILED: %d timed loads did not allocate the raw bytes exactly once\n", BenchmarkName,
                     loadsWithOtherAllocations);
        return 1;
    }
    const TimeSummary ours = comparison.Summary(LoadLabel);
    const TimeSummary plain = comparison.Summary(PlainReadLabel);
    std::printf("\nevery timed load allocated the raw bytes once\n");
    std::printf("ratio of medians %.3f, of minimums %.3f (LoadFromFile / plain read)\n", ours.median / plain.median,
                ours.minimum / plain.minimum);
    PrintRatioLine(BenchmarkName, ours.median / plain.median);
    return 0;
}

}  // namespace

int main() { return RunBenchmark(BenchmarkName, Run); }
