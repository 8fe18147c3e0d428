/*
 * Wraps the calls on one HIMAGELIST so that each query answers a neutral value (CLR_NONE, a 0
 * size) while no list is held.
 */
#include "ui/ImageList.h"

#include <utility>

void TImageList::SetHandle(HIMAGELIST handle) noexcept {
    if (handle == fHandle) return;
    Release();
    fHandle = handle;
}

COLORREF TImageList::BkColor() const noexcept { return fHandle ? ImageList_GetBkColor(fHandle) : CLR_NONE; }

void TImageList::SetBkColor(COLORREF color) noexcept {
    if (fHandle) ImageList_SetBkColor(fHandle, color);
}

SIZE TImageList::ImageSize() const noexcept {
    int width = 0;
    int height = 0;
    if (fHandle) ImageList_GetIconSize(fHandle, &width, &height);
    return SIZE{width, height};
}

void TImageList::Release() noexcept {
    // The handle is cleared before the destroy, so the object never keeps a destroyed list.
    const HIMAGELIST old = std::exchange(fHandle, nullptr);
    if (old && !fShareImages) ImageList_Destroy(old);
}
