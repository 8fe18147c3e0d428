/*
 * Makes the shell's drag-image helper through COM and, for a drag source, gives it a
 * screen-compatible copy of a file's thumbnail. Every function here is noexcept, so any failure
 * along the way yields an empty pointer rather than an error.
 */
#include "shell/DragImage.h"

#include <commctrl.h>

#include "core/OsVersion.h"
#include "shell/Thumbnail.h"
#include "ui/Bitmap.h"
#include "ui/GdiHandles.h"

namespace {

template <typename Helper>
ComPtr<Helper> CreateHelper() noexcept {
    ComPtr<Helper> helper;
    // Before Vista no object is asked for, and a failed creation is reset so that no partial
    // result is returned.
    if (!IsVistaOrLater(RunningWindowsVersion())) return helper;
    if (FAILED(CoCreateInstance(CLSID_DragDropHelper, nullptr, CLSCTX_INPROC_SERVER, IID_PPV_ARGS(helper.Put())))) {
        helper.Reset();
    }
    return helper;
}

// A device-dependent copy of `bitmap`, as the drag image wants it; null
// when GDI cannot make it.
UniqueBitmap DeviceDependentCopy(const TBitmap& bitmap) noexcept {
    const UniqueScreenDC screen(GetDC(nullptr));
    if (!screen) return {};
    UniqueBitmap copy(CreateCompatibleBitmap(screen.Get(), bitmap.Width(), bitmap.Height()));
    const UniqueMemoryDC source(CreateCompatibleDC(screen.Get()));
    const UniqueMemoryDC target(CreateCompatibleDC(screen.Get()));
    if (!copy || !source || !target) return {};
    const SelectedObject sourceBitmap(source.Get(), bitmap.Handle());
    const SelectedObject targetBitmap(target.Get(), copy.Get());
    // The copy has the bitmap's own size and is filled by a plain SRCCOPY blit from a second
    // memory context.
    if (!BitBlt(target.Get(), 0, 0, bitmap.Width(), bitmap.Height(), source.Get(), 0, 0, SRCCOPY)) return {};
    return copy;
}

}  // namespace

ComPtr<IDropTargetHelper> CreateDropTargetHelper() noexcept { return CreateHelper<IDropTargetHelper>(); }

ComPtr<IDragSourceHelper> CreateDragSourceImage(IDataObject& data, const std::wstring& name, int width,
                                                int height) noexcept {
    ComPtr<IDragSourceHelper> helper = CreateHelper<IDragSourceHelper>();
    if (!helper) return helper;
    TBitmap thumbnail;
    if (!ShellThumbnail(name, thumbnail, width, height, true)) return {};
    UniqueBitmap image = DeviceDependentCopy(thumbnail);
    if (!image) return {};

    SHDRAGIMAGE dragImage{};
    dragImage.sizeDragImage = {thumbnail.Width(), thumbnail.Height()};
    // The cursor sits at half the width and three quarters of the way down: a 96 × 96 thumbnail
    // gives an offset of (48, 72).
    dragImage.ptOffset = {thumbnail.Width() / 2, MulDiv(thumbnail.Height(), 3, 4)};
    dragImage.hbmpDragImage = image.Get();
    // The thumbnail keeps its alpha channel, so no colour is keyed out.
    dragImage.crColorKey = CLR_NONE;
    // On failure `image` still owns the bitmap and releases it.
    if (FAILED(helper->InitializeFromBitmap(&dragImage, &data))) return {};
    // The image object owns the bitmap from here on.
    static_cast<void>(image.Detach());
    return helper;
}
