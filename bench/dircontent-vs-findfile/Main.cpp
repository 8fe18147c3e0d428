// dircontent-vs-findfile: TQvDirContent over a folder of 100,000 files
// against a bare FindFirstFileW/FindNextFileW loop over the same folder.
// The bare loop is the floor: R = our time / the loop's (1 is the best).
// Usage: dircontent-vs-findfile [FOLDER]; without a folder of files made
// beforehand (tools/bench makes one), it makes its own.

#include <windows.h>

#include <cstdio>
#include <stdexcept>
#include <string>

#include "bench/common/AlternatingComparison.h"
#include "bench/common/BenchmarkMain.h"
#include "bench/common/RatioLine.h"
#include "bench/common/Stopwatch.h"
#include "bench/common/TemporaryFolder.h"
#include "core/WinHandles.h"
#include "filelist/DirContent.h"

namespace {

const char* BenchmarkName = "dircontent-vs-findfile";
constexpr int FileCount = 100000;
constexpr int Rounds = 9;

const char* BareLabel = "bare FindFirstFileW/FindNextFileW loop";
const char* OursLabel = "TQvDirContent::GetItem";

// The folder's files, made empty and removed again at the end.
class ManyFiles {
public:
    explicit ManyFiles(const std::wstring& folder) : fFolder(folder) {
        for (int i = 0; i < FileCount; ++i) {
            const UniqueFileHandle file(CreateFileW(NameOf(i).c_str(), GENERIC_WRITE, 0, nullptr, CREATE_NEW,
                                                    FILE_ATTRIBUTE_NORMAL, nullptr));
            if (!file) throw std::runtime_error("cannot make the benchmark's files");
        }
    }
    ~ManyFiles() {
        for (int i = 0; i < FileCount; ++i) DeleteFileW(NameOf(i).c_str());
    }
    ManyFiles(const ManyFiles&) = delete;
    ManyFiles& operator=(const ManyFiles&) = delete;

private:
    std::wstring NameOf(int i) const { return fFolder + L"\\profile-" + std::to_wstring(i) + L".icc"; }
    std::wstring fFolder;
};

// The files a search of `pattern` finds, with nothing else done per entry.
int CountWithBareLoop(const std::wstring& pattern) {
    WIN32_FIND_DATAW data;
    const UniqueFindHandle search(FindFirstFileW(pattern.c_str(), &data));
    if (!search) return 0;
    int files = 0;
    do {
        if (!(data.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY)) ++files;
    } while (FindNextFileW(search.Get(), &data));
    return files;
}

int CountWithDirContent(const std::wstring& pattern) {
    TQvDirContent content(pattern, false);
    std::wstring name;
    int files = 0;
    while (content.GetItem(name, true, false, false)) ++files;
    return files;
}

int Measure(const std::wstring& folder) {
    const std::wstring pattern = folder + L"\\*.*";

    int bareCount = 0;
    int ourCount = 0;
    AlternatingComparison comparison;
    comparison.Add(BareLabel, 0, [&] { return Stopwatch::Time([&] { bareCount = CountWithBareLoop(pattern); }); });
    comparison.Add(OursLabel, 0, [&] { return Stopwatch::Time([&] { ourCount = CountWithDirContent(pattern); }); });
    comparison.Run(Rounds);

    comparison.PrintTable();
    if (bareCount != FileCount || ourCount != FileCount) {
        std::fprintf(stderr, "%s: FAILED: found %d and %d files of %d\n", BenchmarkName, bareCount, ourCount,
                     FileCount);
        return 1;
    }
    const TimeSummary ours = comparison.Summary(OursLabel);
    const TimeSummary bare = comparison.Summary(BareLabel);
    std::printf("ratio of medians %.3f, of minimums %.3f (TQvDirContent / bare loop)\n", ours.median / bare.median,
                ours.minimum / bare.minimum);
    PrintRatioLine(BenchmarkName, ours.median / bare.median);
    return 0;
}

int MeasureInOwnFolder() {
    const TemporaryFolder folder(L"chromadex-dircontent-");
    std::printf("making %d files...\n", FileCount);
    const ManyFiles files(folder.Path());
    return Measure(folder.Path());
}

}  // namespace

int wmain(int argc, wchar_t** argv) {
    return RunBenchmark(BenchmarkName, [&] { return argc > 1 ? Measure(argv[1]) : MeasureInOwnFolder(); });
}
