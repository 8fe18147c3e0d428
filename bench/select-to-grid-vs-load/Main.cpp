// select-to-grid-vs-load: in the main window, from a click on a 1 MiB
// profile in the file list to the grid holding its values, against
// TQvICC::LoadFromFile of the same file alone. Showing the values has to
// load the file, so the load is the floor: R = click to grid / load; at
// most 1.2 is the goal. The parts below it show where the rest goes.

#include <windows.h>

#include <cstdio>
#include <stdexcept>
#include <string>

#include "app/MainForm.h"
#include "bench/common/AlternatingComparison.h"
#include "bench/common/BenchmarkMain.h"
#include "bench/common/LargeProfileFile.h"
#include "bench/common/ModulePath.h"
#include "bench/common/RatioLine.h"
#include "bench/common/Stopwatch.h"
#include "core/TextConvert.h"
#include "filelist/FileListBox.h"
#include "foldertree/FolderTree.h"
#include "icc/IOParams.h"
#include "icc/QuiveraIO.h"
#include "icc/QvICC.h"
#include "ui/Application.h"
#include "ui/StringGrid.h"

namespace {

const char* BenchmarkName = "select-to-grid-vs-load";
constexpr std::uint32_t FileSize = 1u << 20;
constexpr int Rounds = 101;
constexpr int InvalidationCount = 100;
constexpr double PatienceSeconds = 10;

const char* LoadLabel = "TQvICC::LoadFromFile";
const char* SelectLabel = "click in the list to grid filled";
// Where the click's time goes beyond the load.
const char* RefreshLabel = "  part: TMainForm::RefreshGrid";
const char* BlankLabel = "  part: RefreshGrid, nothing selected (cells only)";
const char* HolderLabel = "  part: load into the window's holder";
const char* InvalidateLabel = "reference: 100 InvalidateRect of the grid";

// The grid row that shows the description.
constexpr int DescriptionRow = 2;

class MainWindow {
public:
    // The application is initialised already.
    explicit MainWindow(const std::wstring& folder) {
        // An exception in the click's handler would show a modal box; keep
        // its text and fail instead.
        Application().SetMessageBoxHook([this](HWND, const std::wstring& text, const std::wstring&, UINT) {
            fFailure = Utf16ToUtf8(text);
            return IDOK;
        });
        fForm.Show();
        // Opened in the tree, as a user would: the window's start-up ends,
        // once messages flow, with the tree telling the attached list its
        // own folder, which would replace a folder given to the list before.
        fForm.QvFolderTree1->SetFolder(folder);
        const Stopwatch stopwatch;
        while (!ShowsTheProfile()) {
            if (stopwatch.Seconds() > PatienceSeconds)
                throw std::runtime_error("the list does not show the one profile");
            Application().ProcessMessages();
            Sleep(1);
        }
    }
    ~MainWindow() { Application().SetMessageBoxHook(nullptr); }
    MainWindow(const MainWindow&) = delete;
    MainWindow& operator=(const MainWindow&) = delete;

    // Seconds from a real click on the profile's row, through the list's
    // mouse handling, to the description in the grid.
    double TimeClickToGrid() {
        TQvFileListBox& list = *fForm.FileListBox1;
        // Leaving the row selected would make the click no change.
        list.SetSelectedFilename(L"");
        Application().ProcessMessages();
        const RECT row = list.ItemRect(0);
        const LPARAM at = MAKELPARAM((row.left + row.right) / 2, (row.top + row.bottom) / 2);
        const Stopwatch stopwatch;
        SendMessageW(list.Handle(), WM_LBUTTONDOWN, MK_LBUTTON, at);
        SendMessageW(list.Handle(), WM_LBUTTONUP, 0, at);
        while (!Filled()) {
            if (!fFailure.empty()) throw std::runtime_error("the click raised: " + fFailure);
            if (stopwatch.Seconds() > PatienceSeconds) throw std::runtime_error("the grid was not filled");
            Application().ProcessMessages();
        }
        return stopwatch.Seconds();
    }

    // Seconds of RefreshGrid alone, the profile selected: the click's
    // handling less the list's part.
    double TimeRefreshGrid() {
        fForm.FileListBox1->SetSelectedFilename(L"");
        fForm.FileListBox1->SetItemIndex(0);
        const double seconds = Stopwatch::Time([&] { fForm.RefreshGrid(); });
        if (!Filled()) throw std::runtime_error("RefreshGrid did not fill the grid");
        return seconds;
    }

    // Seconds of RefreshGrid with nothing selected: labels and blanks only.
    double TimeBlankGrid() {
        fForm.FileListBox1->SetSelectedFilename(L"");
        return Stopwatch::Time([&] { fForm.RefreshGrid(); });
    }

    // Seconds of the load RefreshGrid makes, into the window's holder.
    double TimeLoadIntoWindowHolder(const std::wstring& path) {
        TQvICC& holder = fForm.QuiveraIO1->Params().InputICCProfile();
        return Stopwatch::Time([&] { holder.LoadFromFile(path); });
    }

    // Seconds of InvalidationCount whole-grid invalidations: each cell that
    // RefreshGrid writes (about that many) invalidates the grid.
    double TimeInvalidations() {
        const HWND grid = fForm.StringGrid1->Handle();
        return Stopwatch::Time([&] {
            for (int i = 0; i < InvalidationCount; ++i) InvalidateRect(grid, nullptr, TRUE);
        });
    }

private:
    bool ShowsTheProfile() const {
        const TQvFileListBox& list = *fForm.FileListBox1;
        return list.Count() == 1 && fForm.QvFolderTree1->Folder() == list.Folder();
    }

    bool Filled() const {
        return fForm.StringGrid1->Cells(1, DescriptionRow) == Utf8ToUtf16(LargeProfileFile::Description);
    }

    TMainForm fForm{nullptr};
    std::string fFailure;
};

int Run() {
    Application().Initialize();
    const LargeProfileFile file(FileSize);
    MainWindow window(DirectoryOf(file.Path()));
    // Loading into a holder that has a profile, as the window's does.
    TQvICC holder;

    AlternatingComparison comparison;
    comparison.Add(LoadLabel, FileSize, [&] { return Stopwatch::Time([&] { holder.LoadFromFile(file.Path()); }); });
    comparison.Add(SelectLabel, FileSize, [&] { return window.TimeClickToGrid(); });
    comparison.Add(RefreshLabel, FileSize, [&] { return window.TimeRefreshGrid(); });
    comparison.Add(BlankLabel, 0, [&] { return window.TimeBlankGrid(); });
    comparison.Add(HolderLabel, FileSize, [&] { return window.TimeLoadIntoWindowHolder(file.Path()); });
    comparison.Add(InvalidateLabel, 0, [&] { return window.TimeInvalidations(); });
    comparison.Run(Rounds);

    comparison.PrintTable();
    if (holder.Description() != LargeProfileFile::Description) {
        std::fprintf(stderr, "%s: the load did not give the profile's description\n", BenchmarkName);
        return 1;
    }
    const TimeSummary select = comparison.Summary(SelectLabel);
    const TimeSummary load = comparison.Summary(LoadLabel);
    std::printf("ratio of medians %.3f, of minimums %.3f (click to grid / load)\n", select.median / load.median,
                select.minimum / load.minimum);
    PrintRatioLine(BenchmarkName, select.median / load.median);
    return 0;
}

}  // namespace

int main() { return RunBenchmark(BenchmarkName, Run); }
