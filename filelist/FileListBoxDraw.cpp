// How the file list's rows look: the image list and row height, and the
// icon, thumbnail and text layouts of a row.

#include <windows.h>

#include <commctrl.h>
#include <shellapi.h>

#include <algorithm>

#include "core/ComPtr.h"
#include "core/GlobalSettings.h"
#include "core/QvException.h"
#include "core/SystemFileFormats.h"
#include "filelist/FileExtension.h"
#include "filelist/FileListBox.h"
#include "filelist/FileListPaths.h"
#include "filelist/ShortenText.h"
#include "ui/BitmapRender.h"
#include "ui/GdiHandles.h"

namespace {

constexpr int NoSizeClass = -1;
// The thumbnail size asked of the shell, with its alpha channel kept.
constexpr int ThumbnailSize = 98;

// The name without its extension, unless the extension is the whole name.
std::wstring WithoutExtension(const std::wstring& name) {
    const std::size_t dot = name.rfind(L'.');
    return dot == std::wstring::npos || dot == 0 ? name : name.substr(0, dot);
}

int TextHeight(HDC dc) {
    TEXTMETRICW metrics{};
    GetTextMetricsW(dc, &metrics);
    return metrics.tmHeight;
}

int TextWidth(HDC dc, const std::wstring& text) {
    SIZE size{};
    GetTextExtentPoint32W(dc, text.c_str(), static_cast<int>(text.size()), &size);
    return size.cx;
}

void WriteText(HDC dc, int x, int y, const std::wstring& text) {
    TextOutW(dc, x, y, text.c_str(), static_cast<int>(text.size()));
}

bool IsImageFormat(const std::wstring& path) {
    return SystemFileFormats().FindByExtension(ExtensionWithDot(path)) != nullptr;
}

}  // namespace

int TQvFileListBox::WantedSizeClass() const {
    if (!fShowIcons && !fShowThumbs) return NoSizeClass;
    if (fIconSize == TQvIconSize::icoExtraLarge) return SHIL_EXTRALARGE;
    if (fIconSize == TQvIconSize::icoSmall) return SizeClassForDpiScale(DpiScale(fPixelsPerInch));
    return SHIL_LARGE;
}

void TQvFileListBox::UpdateImageList(bool ForceHeight) {
    const int sizeClass = WantedSizeClass();
    const bool changed = sizeClass != fImageListSize;
    // The type icons are indexes of the list they were asked with.
    if (changed) ForgetTypeIcons();
    if (changed && sizeClass != NoSizeClass) {
        // Without a list of the new class the rows are drawn as text; the
        // class stays unrecorded, so the next refresh asks again.
        fImageList.reset();
        if (SystemImageList(fImageList, sizeClass)) fImageListSize = sizeClass;
    }
    if (changed || ForceHeight) ApplyRowHeight();
}

void TQvFileListBox::ApplyRowHeight() {
    TEXTMETRICW metrics{};
    {
        const UniqueScreenDC screen(GetDC(nullptr));
        const SelectedObject font(screen.Get(), Font().Handle());
        GetTextMetricsW(screen.Get(), &metrics);
    }
    int height = metrics.tmAscent + metrics.tmDescent;
    if ((fShowIcons || fShowThumbs) && fImageList) height = std::max(height, fImageList->Height() + 1);
    height += fSpacing;
    // Setting the height repaints the list, and rows ask for an update as
    // they are drawn: only a real change may do so.
    if (height != ItemHeight()) SetItemHeight(height);
}

void TQvFileListBox::DrawItem(int Index, const RECT& Rect, UINT State, const TListBoxCanvas& Canvas) {
    // Balanced on every path; on a thread that already runs COM this only
    // counts up and down.
    const ComInitializer com = ComInitializer::Apartment();
    std::wstring text;
    try {
        if (fShowIcons) UpdateImageList(false);
        text = Items(Index);
        const std::wstring full = WithTrailingSeparator(fFolder) + text;
        if (!fShowFileExtensions) text = WithoutExtension(text);
        if (!DrawImageRow(full, text, Rect, Canvas)) DrawTextRow(text, Rect, Canvas);
    } catch (...) {
        // Deliberately quiet: a row that cannot be drawn in full shows its
        // text, as far as it was reached.
        DrawTextRow(text, Rect, Canvas);
    }
    // The list box draws the same exclusive-or rectangle after this, so the
    // two cancel: a focus rectangle shows only in a multiple selection of
    // other than one item.
    if ((State & ODS_FOCUS) && (!MultiSelect() || SelCount() == 1)) DrawFocusRect(Canvas.DC, &Rect);
}

void TQvFileListBox::StartRow(const RECT& Rect, const TListBoxCanvas& Canvas) const {
    FillRect(Canvas.DC, &Rect, Canvas.Brush);
    if (!IsWindowEnabled(WindowHandle())) SetTextColor(Canvas.DC, GetSysColor(COLOR_GRAYTEXT));
}

bool TQvFileListBox::DrawImageRow(const std::wstring& full, const std::wstring& text, const RECT& Rect,
                                  const TListBoxCanvas& Canvas) {
    if (!fShowIcons || !fImageList) return false;
    const int width = fImageList->Width();
    const int height = fImageList->Height();
    const int rowHeight = Rect.bottom - Rect.top;

    if (fShowThumbs && IsImageFormat(full)) {
        QvBitmap thumbnail;
        if (QueryThumbnail(full, thumbnail, ThumbnailSize, true, ThumbnailSize)) {
            StartRow(Rect, Canvas);
            DrawImageText(text, Rect, Canvas);
            const int left = Rect.left + 2;
            const int top = Rect.top + (rowHeight - width) / 2;
            DrawFitted(Canvas.DC, {left, top, left + width, top + height}, thumbnail);
            return true;
        }
    }

    const int index = RowIconIndex(full);
    if (index < 0) return false;
    StartRow(Rect, Canvas);
    DrawImageText(text, Rect, Canvas);
    IMAGELISTDRAWPARAMS params{};
    params.cbSize = sizeof params;
    params.himl = fImageList->Handle();
    params.i = index;
    params.hdcDst = Canvas.DC;
    params.x = Rect.left + 2;
    params.y = Rect.top + (rowHeight - height) / 2;
    params.rgbBk = CLR_DEFAULT;
    params.rgbFg = CLR_DEFAULT;
    params.fStyle = ILD_NORMAL;
    // Greyed by desaturation rather than blended with the highlight colour.
    if (!IsWindowEnabled(WindowHandle())) params.fState = ILS_SATURATE;
    if (!ImageList_DrawIndirect(&params)) throw EQvException(L"The icon cannot be drawn");
    return true;
}

int TQvFileListBox::RowIconIndex(const std::wstring& full) {
    // Folders are asked one by one: their icon is not their name's type.
    const DWORD attributes = GetFileAttributesW(full.c_str());
    if (attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_DIRECTORY) == 0) {
        const std::optional<int> shared =
            fTypeIcons.IndexOf(ExtensionWithDot(full), [&] { return QueryTypeIcon(full); });
        if (shared) return *shared;
    }
    // Zeroed first: a file the shell has no icon for is drawn with icon 0.
    // The icon handle is destroyed here; only its index is drawn.
    FileIcon icon;
    if (std::optional<FileIcon> found = QueryFileIcon(full)) icon = std::move(*found);
    return icon.Index;
}

void TQvFileListBox::DrawImageText(const std::wstring& text, const RECT& Rect, const TListBoxCanvas& Canvas) const {
    const HDC dc = Canvas.DC;
    const int imageWidth = fImageList->Width();
    const std::wstring shown = ShortenText(text, Rect.right - Rect.left - imageWidth - 9,
                                           [dc](const std::wstring& candidate) { return TextWidth(dc, candidate); });
    WriteText(dc, Rect.left + imageWidth + 5, Rect.top + (Rect.bottom - Rect.top - TextHeight(dc)) / 2, shown);
}

void TQvFileListBox::DrawTextRow(const std::wstring& text, const RECT& Rect, const TListBoxCanvas& Canvas) const {
    StartRow(Rect, Canvas);
    WriteText(Canvas.DC, Rect.left + 4, Rect.top + (Rect.bottom - Rect.top - TextHeight(Canvas.DC)) / 2, text);
}
