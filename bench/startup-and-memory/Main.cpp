// startup-and-memory: the program's start-up, as its wWinMain runs it
// (application initialised, main form made and shown), from the process's
// creation to the end of the main form's first WM_PAINT; then the process's
// peak memory once the main form's file list has listed a folder of 100,000
// profiles. R = start-up in milliseconds; the memory figures come above it.
// Usage: startup-and-memory FOLDER (tools/bench makes the folder).

#include <windows.h>
// psapi.h needs windows.h first.
#include <psapi.h>

#include <cstdio>
#include <stdexcept>
#include <string>

#include "app/MainForm.h"
#include "bench/common/BenchmarkMain.h"
#include "bench/common/DispatchUntil.h"
#include "bench/common/ProcessClock.h"
#include "bench/common/RatioLine.h"
#include "bench/common/Stopwatch.h"
#include "bench/common/Win32Failure.h"
#include "filelist/FileListBox.h"
#include "ui/Application.h"

namespace {

const char* BenchmarkName = "startup-and-memory";
constexpr int EntryCount = 100000;
constexpr DWORD PatienceMs = 30000;

// The main form, noting when its first paint is done.
class FirstPaintForm : public TMainForm {
public:
    using TMainForm::TMainForm;

    bool Painted() const { return fPainted; }
    // Seconds of `since` when the first paint was done.
    double PaintedAt() const { return fPaintedAt; }
    void StartClock(const Stopwatch& since) { fSince = &since; }

protected:
    LRESULT WndProc(UINT message, WPARAM wParam, LPARAM lParam) override {
        const LRESULT result = TMainForm::WndProc(message, wParam, lParam);
        if (message == WM_PAINT && !fPainted && fSince) {
            fPaintedAt = fSince->Seconds();
            fPainted = true;
        }
        return result;
    }

private:
    const Stopwatch* fSince = nullptr;
    bool fPainted = false;
    double fPaintedAt = 0;
};

PROCESS_MEMORY_COUNTERS MemoryCounters() {
    PROCESS_MEMORY_COUNTERS counters{};
    counters.cb = sizeof counters;
    if (!GetProcessMemoryInfo(GetCurrentProcess(), &counters, sizeof counters)) {
        RaiseLastWin32Error("cannot read the process's memory counters");
    }
    return counters;
}

double MiB(SIZE_T bytes) { return static_cast<double>(bytes) / (1024.0 * 1024.0); }

void PrintMemory(const char* when) {
    const PROCESS_MEMORY_COUNTERS counters = MemoryCounters();
    std::printf("%s: working set %.1f MiB (peak %.1f MiB), pagefile usage %.1f MiB (peak %.1f MiB)\n", when,
                MiB(counters.WorkingSetSize), MiB(counters.PeakWorkingSetSize), MiB(counters.PagefileUsage),
                MiB(counters.PeakPagefileUsage));
}

int Run(const Stopwatch& sinceMain, double mainAfterCreation, const std::wstring& folder) {
    // wWinMain's steps, less the leak report, which only a debugging run needs.
    TApplication& application = Application();
    application.Initialize();
    application.SetTitle(L"Chromadex Demo");
    FirstPaintForm& form = application.CreateForm<FirstPaintForm>();
    form.StartClock(sinceMain);
    form.Show();
    if (!DispatchUntil([&] { return form.Painted(); }, PatienceMs, 10)) {
        throw std::runtime_error("gave up waiting for the main form's first paint");
    }
    const double startup = mainAfterCreation + form.PaintedAt();
    std::printf("process creation to main: %.1f ms; main to the first paint: %.1f ms\n", mainAfterCreation * 1e3,
                form.PaintedAt() * 1e3);
    PrintMemory("after the first paint");

    TQvFileListBox& list = *form.FileListBox1;
    const Stopwatch listing;
    list.SetFolder(folder);
    Application().ProcessMessages();
    std::printf("listing %d entries: %.1f ms\n", list.Count(), listing.Seconds() * 1e3);
    if (list.Count() != EntryCount) {
        std::fprintf(stderr, "%s: FAILED: the list holds %d entries, not %d\n", BenchmarkName, list.Count(),
                     EntryCount);
        return 1;
    }
    PrintMemory("after listing 100,000 entries");
    std::printf("start-up to the first painted main form: %.1f ms\n", startup * 1e3);
    PrintRatioLine(BenchmarkName, startup * 1e3);
    return 0;
}

}  // namespace

int wmain(int argc, wchar_t** argv) {
    // First of all, so that the clock covers all of the start-up.
    const Stopwatch sinceMain;
    const double mainAfterCreation = SecondsSinceProcessCreation();
    return RunBenchmark(BenchmarkName, argc, 1, "FOLDER (tools/bench makes it)",
                        [&] { return Run(sinceMain, mainAfterCreation, argv[1]); });
}
