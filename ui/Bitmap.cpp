/*
 * Wraps one owned GDI bitmap. Info reads its BITMAP description, which the size getters and both
 * conversions start from. ConvertTo24Bits and TopDownBgraRows both read the pixels with GetDIBits
 * under a top-down header from TopDownDibInfo. The first copies them into a new DIB section that
 * then replaces the held bitmap; the second copies them into a byte vector.
 */
#include "ui/Bitmap.h"

#include <new>

BITMAPINFO TopDownDibInfo(int width, int height, WORD bitsPerPixel) noexcept {
    BITMAPINFO info{};
    info.bmiHeader.biSize = sizeof info.bmiHeader;
    info.bmiHeader.biWidth = width;
    // A negative height selects top-down row order.
    info.bmiHeader.biHeight = -height;
    info.bmiHeader.biPlanes = 1;
    info.bmiHeader.biBitCount = bitsPerPixel;
    info.bmiHeader.biCompression = BI_RGB;
    return info;
}

BITMAP TBitmap::Info() const noexcept {
    BITMAP info{};
    // With no bitmap the zeroed structure is returned, so every size reads as 0.
    if (fBitmap) GetObjectW(fBitmap.Get(), sizeof info, &info);
    return info;
}

int TBitmap::Width() const noexcept { return Info().bmWidth; }

int TBitmap::Height() const noexcept { return Info().bmHeight; }

int TBitmap::BitsPerPixel() const noexcept { return Info().bmBitsPixel; }

void TBitmap::ConvertTo24Bits() {
    const BITMAP source = Info();
    if (!fBitmap || source.bmBitsPixel == 24) return;
    BITMAPINFO info = TopDownDibInfo(source.bmWidth, source.bmHeight, 24);
    void* bits = nullptr;
    UniqueBitmap converted(CreateDIBSection(nullptr, &info, DIB_RGB_COLORS, &bits, nullptr, 0));
    if (!converted) throw std::bad_alloc();
    const UniqueScreenDC screen(GetDC(nullptr));
    // GetDIBits returns the number of lines copied; anything short of the full height counts as
    // failure, and the held bitmap is still untouched then.
    if (!screen || GetDIBits(screen.Get(), fBitmap.Get(), 0, static_cast<UINT>(source.bmHeight), bits, &info,
                             DIB_RGB_COLORS) != source.bmHeight) {
        throw std::bad_alloc();
    }
    fBitmap = std::move(converted);
}

std::vector<std::uint8_t> TBitmap::TopDownBgraRows() const {
    const BITMAP source = Info();
    if (!fBitmap || source.bmWidth < 1 || source.bmHeight < 1) return {};
    // Four bytes per pixel need no row padding: a 3 by 2 bitmap takes 24 bytes.
    std::vector<std::uint8_t> rows(static_cast<std::size_t>(source.bmWidth) * source.bmHeight * 4);
    BITMAPINFO info = TopDownDibInfo(source.bmWidth, source.bmHeight, 32);
    const UniqueScreenDC screen(GetDC(nullptr));
    if (!screen || GetDIBits(screen.Get(), fBitmap.Get(), 0, static_cast<UINT>(source.bmHeight), rows.data(), &info,
                             DIB_RGB_COLORS) != source.bmHeight) {
        return {};
    }
    return rows;
}
