#pragma once

// An image list object over a platform image list handle.

#include <windows.h>

#include <commctrl.h>

// Holds one HIMAGELIST. The list is destroyed with the object, or when the
// object is given another handle, unless ShareImages is on: a shared list
// (the shell's system image list) belongs to somebody else and is only used.
class TImageList {
public:
    TImageList() = default;
    TImageList(const TImageList&) = delete;
    TImageList& operator=(const TImageList&) = delete;
    ~TImageList() { Release(); }

    HIMAGELIST Handle() const noexcept { return fHandle; }
    // Lets go of the current list (destroying it unless shared) and takes
    // `handle` under the current ShareImages rule. Giving back the handle
    // already held changes nothing.
    void SetHandle(HIMAGELIST handle) noexcept;

    bool ShareImages() const noexcept { return fShareImages; }
    void SetShareImages(bool share) noexcept { fShareImages = share; }

    // The colour drawn behind the images; CLR_NONE draws them transparently.
    // It belongs to the list: CLR_NONE and not settable while none is held.
    COLORREF BkColor() const noexcept;
    void SetBkColor(COLORREF color) noexcept;

    // The size of one image; 0 while no list is held.
    int Width() const noexcept { return ImageSize().cx; }
    int Height() const noexcept { return ImageSize().cy; }

private:
    SIZE ImageSize() const noexcept;
    void Release() noexcept;

    HIMAGELIST fHandle = nullptr;
    bool fShareImages = false;
};
