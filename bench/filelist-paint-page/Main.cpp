// filelist-paint-page: painting one page of the main window's file list
// (321 by 636 pixels, as many rows as fit) with the shell's icons, in a
// folder of 1,000 and in one of 10,000 files, and with thumbnails on a
// folder of images. The list asks the shell for each file type's icon once
// per refill (and file by file for programs and the like), so the first
// page after a refill, which asks again, is timed on its own.
// R = milliseconds per page of icon rows, the worse of the two folders; a
// page within 16 ms scrolls smoothly. Text rows without icons are timed as
// the reference for what the list box itself costs.
// Usage: filelist-paint-page ICONS_1000 ICONS_10000 IMAGE_FOLDER
// (tools/bench makes them).

#include <windows.h>

#include <algorithm>
#include <cstdio>
#include <optional>
#include <string>

#include "bench/common/AlternatingComparison.h"
#include "bench/common/BenchmarkMain.h"
#include "bench/common/RatioLine.h"
#include "bench/common/Stopwatch.h"
#include "core/ComPtr.h"
#include "filelist/FileListBox.h"
#include "ui/Form.h"
#include "ui/GdiHandles.h"

namespace {

const char* BenchmarkName = "filelist-paint-page";
constexpr int ListWidth = 321;
constexpr int ListHeight = 636;
constexpr int Rounds = 20;

const char* IconLabel1000 = "page of icon rows, 1,000 files";
const char* IconLabel10000 = "page of icon rows, 10,000 files";
const char* FirstPageLabel1000 = "first page after a refill, 1,000 files";
const char* FirstPageLabel10000 = "first page after a refill, 10,000 files";
const char* ThumbnailLabel = "page of thumbnail rows";
const char* TextLabel = "reference: page of text rows, 10,000 files";

// A list of the main window's size on a form of its own, painted into a
// bitmap as the list box paints its client area.
class PaintedList {
public:
    PaintedList(const std::wstring& folder, bool icons, bool thumbnails)
        : fList(TComponent::MakeOwned<TQvFileListBox>(fForm)) {
        fForm.SetClientSize(ListWidth, ListHeight);
        fList.SetParent(&fForm);
        fList.SetBounds(0, 0, ListWidth, ListHeight);
        fList.SetShowIcons(icons);
        fList.SetShowThumbnails(thumbnails);
        fForm.HandleNeeded();
        fList.SetFolder(folder);
        RECT client;
        GetClientRect(fList.Handle(), &client);
        fRows =
            std::min(fList.Count(), (static_cast<int>(client.bottom) + fList.ItemHeight() - 1) / fList.ItemHeight());
        const UniqueScreenDC screen(GetDC(nullptr));
        fDc.Reset(CreateCompatibleDC(screen.Get()));
        fBitmap.Reset(CreateCompatibleBitmap(screen.Get(), client.right, client.bottom));
        fSelected.emplace(fDc.Get(), fBitmap.Get());
    }

    int Rows() const { return fRows; }

    double TimePage() {
        return Stopwatch::Time([&] {
            SendMessageW(fList.Handle(), WM_PRINTCLIENT, reinterpret_cast<WPARAM>(fDc.Get()), PRF_CLIENT);
            GdiFlush();
        });
    }

    // The paint right after a refill, which forgets what the list learnt
    // about file types; the refill itself is not timed.
    double TimeFirstPage() {
        fList.Update();
        return TimePage();
    }

private:
    TForm fForm{nullptr};
    TQvFileListBox& fList;
    int fRows = 0;
    UniqueMemoryDC fDc;
    UniqueBitmap fBitmap;
    std::optional<SelectedObject> fSelected;
};

void PrintPage(const char* rows, double milliseconds, int count) {
    std::printf("%s: %.2f ms per page, %.3f ms per row\n", rows, milliseconds, count > 0 ? milliseconds / count : 0.0);
}

int Run(const std::wstring& icons1000, const std::wstring& icons10000, const std::wstring& imageFolder) {
    // As in the program, whose main thread runs OLE: the rows' own COM
    // initialisations then only count up and down.
    const ComInitializer ole = ComInitializer::Ole();
    PaintedList small(icons1000, true, false);
    PaintedList large(icons10000, true, false);
    PaintedList thumbnails(imageFolder, true, true);
    PaintedList text(icons10000, false, false);
    std::printf("rows per page: %d and %d with icons, %d with thumbnails, %d of text\n", small.Rows(), large.Rows(),
                thumbnails.Rows(), text.Rows());

    AlternatingComparison comparison;
    comparison.Add(IconLabel1000, 0, [&] { return small.TimePage(); });
    comparison.Add(IconLabel10000, 0, [&] { return large.TimePage(); });
    comparison.Add(FirstPageLabel1000, 0, [&] { return small.TimeFirstPage(); });
    comparison.Add(FirstPageLabel10000, 0, [&] { return large.TimeFirstPage(); });
    comparison.Add(ThumbnailLabel, 0, [&] { return thumbnails.TimePage(); });
    comparison.Add(TextLabel, 0, [&] { return text.TimePage(); });
    comparison.Run(Rounds);
    comparison.PrintTable();

    const auto milliseconds = [&](const char* label) { return comparison.Summary(label).median * 1000; };
    const double page1000 = milliseconds(IconLabel1000);
    const double page10000 = milliseconds(IconLabel10000);
    PrintPage("icon rows, 1,000 files", page1000, small.Rows());
    PrintPage("icon rows, 10,000 files", page10000, large.Rows());
    PrintPage("first icon page after a refill, 1,000 files", milliseconds(FirstPageLabel1000), small.Rows());
    PrintPage("first icon page after a refill, 10,000 files", milliseconds(FirstPageLabel10000), large.Rows());
    PrintPage("thumbnail rows", milliseconds(ThumbnailLabel), thumbnails.Rows());
    PrintPage("text rows", milliseconds(TextLabel), text.Rows());
    const double worse = std::max(page1000, page10000);
    std::printf("a page of icon rows %s the 16 ms of one frame in both folders\n",
                worse <= 16 ? "fits in" : "does not always fit in");
    PrintRatioLine(BenchmarkName, worse);
    return 0;
}

}  // namespace

int wmain(int argc, wchar_t** argv) {
    return RunBenchmark(BenchmarkName, argc, 3, "ICONS_1000 ICONS_10000 IMAGE_FOLDER (tools/bench makes them)",
                        [&] { return Run(argv[1], argv[2], argv[3]); });
}
