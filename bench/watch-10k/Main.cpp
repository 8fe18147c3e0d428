// watch-10k: a folder watcher on a folder in which another thread creates
// 10,000 files as fast as it can. Every creation must reach OnNotify, or the
// watcher must report the loss as an overflow (error 1022): nothing may be
// lost silently. R = the number of creations lost without an overflow report
// (0 is the goal). Also prints how long each creation took to arrive on the
// user-interface thread.

#include <windows.h>

#include <algorithm>
#include <atomic>
#include <cstdio>
#include <exception>
#include <string>
#include <thread>
#include <vector>

#include "bench/common/BenchmarkMain.h"
#include "bench/common/RatioLine.h"
#include "bench/common/Stopwatch.h"
#include "bench/common/TemporaryFolder.h"
#include "bench/common/Win32Failure.h"
#include "core/TextConvert.h"
#include "core/WinHandles.h"
#include "shell/FolderWatch.h"

namespace {

const char* BenchmarkName = "watch-10k";
constexpr int FileCount = 10000;
// The loop below ends once the creator has finished and neither callback has fired for 2,000 ms.
constexpr ULONGLONG QuietMs = 2000;
// A hard cap of 300,000 ms (five minutes) on the message loop, reached even while notifications
// keep coming.
constexpr ULONGLONG LongestRunMs = 300000;

// Five zero-padded digits, so 42 gives "w00042.dat": ten characters plus the terminator, within
// the buffer of 16.
std::wstring FileName(int index) {
    wchar_t name[16];
    swprintf(name, 16, L"w%05d.dat", index);
    return name;
}

// The index of a name made by FileName, or -1.
int IndexOf(const std::wstring& fileName) {
    // Accepts a bare name or a full path, keeping only what follows the last backslash.
    const std::size_t slash = fileName.find_last_of(L'\\');
    const std::wstring name = slash == std::wstring::npos ? fileName : fileName.substr(slash + 1);
    int index = -1;
    wchar_t tail = 0;
    // The tail must be read as one character and compared, because a literal at the end of a scanf
    // pattern is not counted. So "w00042.dat" yields 2 matches and 't', while "w00042.da" yields 1
    // and is rejected.
    if (swscanf(name.c_str(), L"w%5d.da%lc", &index, &tail) != 2 || tail != L't') return -1;
    // Rebuilding the name rejects what the scan lets through: "w42.dat" scans as 42 but differs
    // from "w00042.dat", and "w00042.data" differs by its trailing text.
    return index >= 0 && index < FileCount && name == FileName(index) ? index : -1;
}

void CreateFiles(const std::wstring& folder, const Stopwatch& clock, std::vector<double>& createdAt) {
    for (int i = 0; i < FileCount; ++i) {
        const std::wstring path = folder + L'\\' + FileName(i);
        // CREATE_NEW fails if the file exists. The handle closes at the end of each pass, before
        // the next file is made.
        const UniqueFileHandle file(
            CreateFileW(path.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_NEW, FILE_ATTRIBUTE_NORMAL, nullptr));
        // Stamped before the failure check, so the latency runs from the moment CreateFileW
        // returned.
        createdAt[i] = clock.Seconds();
        if (!file) RaiseLastWin32Error("cannot create " + Utf16ToUtf8(path));
    }
}

double Percentile(std::vector<double> values, double fraction) {
    if (values.empty()) return 0;
    std::sort(values.begin(), values.end());
    return values[static_cast<std::size_t>(fraction * static_cast<double>(values.size() - 1))];
}

int Run() {
    const TemporaryFolder folder(L"chromadex-watch-10k-");
    const Stopwatch clock;
    std::vector<double> createdAt(FileCount, 0);
    // -1 means not arrived yet. Any value of zero or more is the arrival time on the shared clock.
    std::vector<double> arrivedAt(FileCount, -1);
    int overflowReports = 0;
    int otherErrors = 0;
    int arrived = 0;
    int duplicates = 0;
    ULONGLONG lastNews = GetTickCount64();

    TQvFolderWatch watch(nullptr);
    watch.SetOnNotify([&](TQvFolderWatch&, TWatchAction action, const std::wstring& fileName) {
        lastNews = GetTickCount64();
        // Every action, and every error, resets the quiet timer, but only additions count as
        // arrivals.
        if (action != TWatchAction::waAdded) return;
        const int index = IndexOf(fileName);
        if (index < 0) return;
        // A repeat addition is counted, and the first arrival time is kept.
        if (arrivedAt[index] >= 0) {
            ++duplicates;
            return;
        }
        arrivedAt[index] = clock.Seconds();
        ++arrived;
    });
    watch.SetOnError([&](TQvFolderWatch&, std::int32_t code, const std::wstring& message) {
        lastNews = GetTickCount64();
        // ERROR_NOTIFY_ENUM_DIR is error 1022, the watcher's overflow report.
        if (code == ERROR_NOTIFY_ENUM_DIR) {
            ++overflowReports;
        } else {
            ++otherErrors;
            std::fprintf(stderr, "%s: error %d: %s\n", BenchmarkName, code, Utf16ToUtf8(message).c_str());
        }
    });
    watch.Start(folder.Path());
    if (!watch.Running()) throw std::runtime_error("the watcher did not start");

    std::exception_ptr creatorError;
    std::atomic<bool> creatorDone{false};
    double creationSeconds = 0;
    // The creator's exception is held until after the join, the Stop and the deletions, and
    // rethrown only then. creatorDone is set on both paths so the loop can end.
    std::thread creator([&] {
        try {
            const Stopwatch creation;
            CreateFiles(folder.Path(), clock, createdAt);
            creationSeconds = creation.Seconds();
        } catch (...) {
            creatorError = std::current_exception();
        }
        creatorDone = true;
    });

    // The user-interface thread's message loop, until every creation has
    // arrived, or nothing has come for a while after the creator ended.
    const ULONGLONG start = GetTickCount64();
    while (arrived < FileCount) {
        MSG message;
        // Pending messages are drained before any time-out is checked.
        if (PeekMessageW(&message, nullptr, 0, 0, PM_REMOVE)) {
            DispatchMessageW(&message);
            continue;
        }
        const ULONGLONG now = GetTickCount64();
        // The quiet time-out applies only after the creator is done, so a slow creator cannot end
        // the loop early.
        if (creatorDone && now - lastNews > QuietMs) break;
        if (now - start > LongestRunMs) break;
        // Waits up to 10 ms, or until new input arrives.
        MsgWaitForMultipleObjects(0, nullptr, FALSE, 10, QS_ALLINPUT);
    }
    creator.join();
    watch.Stop();
    // Tries every name, including any never created, and ignores failures.
    for (int i = 0; i < FileCount; ++i) DeleteFileW((folder.Path() + L'\\' + FileName(i)).c_str());
    if (creatorError) std::rethrow_exception(creatorError);

    std::vector<double> latencies;
    for (int i = 0; i < FileCount; ++i) {
        if (arrivedAt[i] >= 0) latencies.push_back((arrivedAt[i] - createdAt[i]) * 1000);
    }
    const int lost = FileCount - arrived;
    // One overflow report excuses every loss. With 9,990 arrivals and one report this is 0; with
    // no report it is 10.
    const int lostSilently = overflowReports > 0 ? 0 : lost;
    std::printf("files created: %d in %.2f s\n", FileCount, creationSeconds);
    std::printf("creations reported to OnNotify: %d (reported twice: %d)\n", arrived, duplicates);
    std::printf("creations lost: %d; overflow reports (1022): %d; other errors: %d\n", lost, overflowReports,
                otherErrors);
    std::printf("delivery latency: median %.2f ms, 90th percentile %.2f ms, worst %.2f ms\n",
                Percentile(latencies, 0.5), Percentile(latencies, 0.9), Percentile(latencies, 1.0));
    std::printf("lost without an overflow report: %d\n", lostSilently);
    // R is a count here, not a ratio: 0 is the goal.
    PrintRatioLine(BenchmarkName, lostSilently);
    return 0;
}

}  // namespace

int main() { return RunBenchmark(BenchmarkName, Run); }
