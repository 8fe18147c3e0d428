#pragma once

// The platform bitmap: an object over one GDI bitmap handle.

#include <windows.h>

#include <cstdint>
#include <utility>
#include <vector>

#include "ui/GdiHandles.h"

// A header for GetDIBits, CreateDIBSection and StretchDIBits: a negative
// height asks for the rows top-down whatever the source's own order.
BITMAPINFO TopDownDibInfo(int width, int height, WORD bitsPerPixel) noexcept;

class TBitmap {
public:
    TBitmap() = default;

    // Takes over `bitmap` (deleting the one held before).
    void TakeOver(UniqueBitmap bitmap) noexcept { fBitmap = std::move(bitmap); }
    HBITMAP Handle() const noexcept { return fBitmap.Get(); }

    // The size and colour depth of the held bitmap; 0 while none is held.
    int Width() const noexcept;
    int Height() const noexcept;
    int BitsPerPixel() const noexcept;

    // Replaces the held bitmap with a 24-bit copy of it, dropping any alpha
    // channel; nothing happens while none is held. Raises std::bad_alloc
    // when GDI cannot make the copy.
    void ConvertTo24Bits();

    // The pixels as rows of blue, green, red and a fourth byte (the alpha
    // channel of a 32-bit bitmap, 0 for other depths), the top row first;
    // empty while no bitmap is held or when GDI cannot read it.
    std::vector<std::uint8_t> TopDownBgraRows() const;

private:
    BITMAP Info() const noexcept;

    UniqueBitmap fBitmap;
};
