// filelist-paint-page: painting one page of the main window's file list
// (321 by 636 pixels, as many rows as fit) with the shell's icons, and with
// thumbnails on a folder of images. Nothing is cached per item, so every
// paint asks the shell again for every row.
// R = milliseconds per page of icon rows; a page within 16 ms scrolls
// smoothly. Text rows without icons are timed as the reference for what the
// list box itself costs.
// Usage: filelist-paint-page ICON_FOLDER IMAGE_FOLDER (tools/bench makes them).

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

const char* IconLabel = "page of icon rows";
const char* ThumbnailLabel = "page of thumbnail rows";
const char* TextLabel = "reference: page of text rows";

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

private:
    TForm fForm{nullptr};
    TQvFileListBox& fList;
    int fRows = 0;
    UniqueMemoryDC fDc;
    UniqueBitmap fBitmap;
    std::optional<SelectedObject> fSelected;
};

int Run(const std::wstring& iconFolder, const std::wstring& imageFolder) {
    // As in the program, whose main thread runs OLE: the rows' own COM
    // initialisations then only count up and down.
    const ComInitializer ole = ComInitializer::Ole();
    PaintedList icons(iconFolder, true, false);
    PaintedList thumbnails(imageFolder, true, true);
    PaintedList text(iconFolder, false, false);
    std::printf("rows per page: %d with icons, %d with thumbnails, %d of text\n", icons.Rows(), thumbnails.Rows(),
                text.Rows());

    AlternatingComparison comparison;
    comparison.Add(IconLabel, 0, [&] { return icons.TimePage(); });
    comparison.Add(ThumbnailLabel, 0, [&] { return thumbnails.TimePage(); });
    comparison.Add(TextLabel, 0, [&] { return text.TimePage(); });
    comparison.Run(Rounds);
    comparison.PrintTable();

    const double iconPage = comparison.Summary(IconLabel).median * 1000;
    const double thumbnailPage = comparison.Summary(ThumbnailLabel).median * 1000;
    const double textPage = comparison.Summary(TextLabel).median * 1000;
    const auto printPage = [](const char* rows, double milliseconds, int count) {
        std::printf("%s rows: %.2f ms per page, %.3f ms per row\n", rows, milliseconds,
                    count > 0 ? milliseconds / count : 0.0);
    };
    printPage("icon", iconPage, icons.Rows());
    printPage("thumbnail", thumbnailPage, thumbnails.Rows());
    printPage("text", textPage, text.Rows());
    std::printf("a page of icon rows %s the 16 ms of one frame\n", iconPage <= 16 ? "fits in" : "takes more than");
    PrintRatioLine(BenchmarkName, iconPage);
    return 0;
}

}  // namespace

int wmain(int argc, wchar_t** argv) {
    return RunBenchmark(BenchmarkName, argc, 2, "ICON_FOLDER IMAGE_FOLDER (tools/bench makes them)",
                        [&] { return Run(argv[1], argv[2]); });
}
